/*
 * Keeps one store's values in the browser's local storage, with small JavaScript functions doing
 * the access and the class turning their answers into results, log lines and a trouble state.
 * Loading fetches all the store's entries in one block of memory; writes and deletes go straight
 * through, one key at a time.
 */
#include "platform/web/LocalStorageBackend.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/Log.h"
#include "platform/StoreText.h"

namespace sf {

namespace {

// Local storage may be missing or throw (quota, privacy settings): every call answers a plain
// status instead.
EM_JS(int, sf_storage_available, (), {
    try {
        const k = "shopfloor/probe";
        // A real write is tried because storage can be present and still refuse to store.
        window.localStorage.setItem(k, "1");
        window.localStorage.removeItem(k);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, sf_storage_put, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, sf_storage_delete, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});

// All entries under the prefix as "key\0value\0…", in memory the caller frees.
EM_JS(char*, sf_storage_dump, (const char* prefix), {
    try {
        const p = UTF8ToString(prefix);
        const parts = [];
        for (let i = 0; i < window.localStorage.length; ++i) {
            const k = window.localStorage.key(i);
            if (k.startsWith(p)) parts.push(k.substring(p.length), window.localStorage.getItem(k));
        }
        const text = parts.join("\u0000") + "\u0000";
        // lengthBytesUTF8 leaves out the closing NUL, hence the extra byte.
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

}  // namespace

// The closing slash keeps stores apart: the prefix for "save" does not match keys of a store named
// "save2".
LocalStorageBackend::LocalStorageBackend(std::string store) : prefix_("shopfloor/" + store + "/") {}

bool LocalStorageBackend::Available() {
    return sf_storage_available() == 1;
}

bool LocalStorageBackend::LoadAll(std::vector<StoreEntry>& out) {
    char* dump = sf_storage_dump(prefix_.c_str());
    if (!dump) {
        LogLine("save", "cannot read the browser's local storage; starting from nothing");
        return false;
    }
    // stringToUTF8 ends the text at its first NUL, so split by the separators JS wrote.
    const char* at = dump;
    // Each key and value ends in a NUL and the block in one more, so an empty key position marks
    // the end. Key "a" with value "v" takes five bytes: a, NUL, v, NUL, NUL. With no entries the
    // first byte is already NUL and the load succeeds with nothing added.
    while (*at) {
        const std::string key(at);
        at += key.size() + 1;
        const std::string value(at);
        at += value.size() + 1;
        if (auto v = DecodeStoreValue(value))
            out.push_back({key, std::move(*v)});
        else
            LogLine("save", "local storage entry '" + key + "' is not a saved value; left alone");
    }
    std::free(dump);
    return true;
}

bool LocalStorageBackend::Put(std::string_view key, const StoreValue& value) {
    const std::string k = prefix_ + std::string(key);
    const bool ok = sf_storage_put(k.c_str(), EncodeStoreValue(value).c_str()) == 1;
    // Only the first failure in a row is logged; a write that works arms the message again.
    if (!ok && !failing_)
        LogLine("save", "the browser refused to store '" + std::string(key) + "' (storage full?)");
    failing_ = !ok;
    trouble_ = ok ? nullptr : store_trouble::StorageFull;
    return ok;
}

// Removing a key that is not there counts as success, since removeItem does not throw for it.
bool LocalStorageBackend::Delete(std::string_view key) {
    const std::string k = prefix_ + std::string(key);
    const bool ok = sf_storage_delete(k.c_str()) == 1;
    trouble_ = ok ? nullptr : store_trouble::StorageFull;
    return ok;
}

}  // namespace sf
