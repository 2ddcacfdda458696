// The browser's store backend: each value is one entry of the page's local storage, under
// "shopfloor/<store>/<key>", written when it is made, so a reload or a closed tab keeps it.
// Values are tagged text (platform/StoreText.h). Only in the browser build.
#pragma once

#include <string>

#include "platform/Store.h"

namespace sf {

class LocalStorageBackend : public StoreBackend {
public:
    explicit LocalStorageBackend(std::string store);  // "save" or "prefs"

    bool LoadAll(std::vector<StoreEntry>& out) override;
    bool Put(std::string_view key, const StoreValue& value) override;
    bool Delete(std::string_view key) override;
    const char* Trouble() const override { return trouble_; }

    // False when the browser keeps no local storage (private windows of some browsers).
    static bool Available();

private:
    std::string prefix_;
    bool failing_ = false;  // a write failed and was reported; quiet until one works
    const char* trouble_ = nullptr;
};

}  // namespace sf
