// In-memory store backend.
#include "platform/null/MemoryBackend.h"

#include <utility>

namespace sf {

// A null storage gets a fresh map of its own, so storage_ is never null and the methods below use
// it unchecked.
MemoryBackend::MemoryBackend(std::shared_ptr<MemoryStorage> storage)
    : storage_(storage ? std::move(storage) : std::make_shared<MemoryStorage>()) {
    spareNodes_.Make(64);  // as the store does: a first write while playing allocates nothing
}

// Appends in key order and keeps what out already holds: 2 entries plus 3 stored reserves room for
// 5.
bool MemoryBackend::LoadAll(std::vector<StoreEntry>& out) {
    out.reserve(out.size() + storage_->size());
    for (const auto& [key, value] : *storage_) out.push_back({key, value});
    return true;
}

// With trouble set, the value is still stored and readable through LoadAll, though the result is
// false.
bool MemoryBackend::Put(std::string_view key, const StoreValue& value) {
    ++putCount;
    const auto it = storage_->find(key);
    if (it != storage_->end())
        it->second = value;
    else
        spareNodes_.Insert(*storage_, key, value);
    return trouble == nullptr;
}

bool MemoryBackend::Delete(std::string_view key) {
    const auto it = storage_->find(key);
    if (it != storage_->end()) storage_->erase(it);
    return trouble == nullptr;
}

}  // namespace sf
