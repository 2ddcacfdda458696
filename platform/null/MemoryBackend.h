// A store backend that keeps its values in memory: what tests and shop-sim use, and the
// fallback when the data directory cannot be used. Several backends may share one storage,
// which is how tests "reopen" a memory store.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/SpareNodes.h"
#include "platform/Store.h"

namespace sf {

using MemoryStorage = std::map<std::string, StoreValue, std::less<>>;

class MemoryBackend : public StoreBackend {
public:
    explicit MemoryBackend(std::shared_ptr<MemoryStorage> storage = nullptr);

    bool LoadAll(std::vector<StoreEntry>& out) override;
    bool Put(std::string_view key, const StoreValue& value) override;
    bool Delete(std::string_view key) override;

    const char* Trouble() const override { return trouble; }

    const std::shared_ptr<MemoryStorage>& Storage() const { return storage_; }
    int putCount = 0;  // writes that reached this backend, for tests of write-through
    // Set when this backend stands in for storage that could not be used (a store_trouble
    // word): writes are kept for this run but report that they do not last, and deletes fail.
    const char* trouble = nullptr;

private:
    std::shared_ptr<MemoryStorage> storage_;
    SpareNodes<MemoryStorage> spareNodes_;
};

}  // namespace sf
