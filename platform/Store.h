// The game's two persistent key-value stores: the typed save store (int, float, bool, string,
// int array) and the preference store (int, float, string). Both read from an in-memory copy
// loaded once from a backend and write every change through to it at once, so reads never
// touch the disk and a killed app loses nothing it wrote. Backends: platform/null (memory),
// platform/sqlite (one database file); the browser's local storage plugs in the same way.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/SpareNodes.h"

namespace sf {

// The type tag each stored value carries; the numbers are written to disk, never renumber.
enum class StoreType : uint8_t { Int = 0, Float = 1, Bool = 2, String = 3, IntArray = 4 };

// Alternatives in StoreType order, so index() is the tag.
using StoreValue = std::variant<int32_t, float, bool, std::string, std::vector<int32_t>>;

inline StoreType TypeOf(const StoreValue& value) {
    return static_cast<StoreType>(value.index());
}
const char* StoreTypeName(StoreType type);  // "int", "float", "bool", "string", "int array"

struct StoreEntry {
    std::string key;
    StoreValue value;
};

// Where one store's values live. Calls come from the main thread only. A failing call logs
// its own line and returns false; the store keeps running on its in-memory copy.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    virtual bool LoadAll(std::vector<StoreEntry>& out) = 0;  // appends every stored value
    virtual bool Put(std::string_view key, const StoreValue& value) = 0;  // lasting on return
    virtual bool Delete(std::string_view key) = 0;  // deleting a missing key succeeds
    // Why writes do not last now, in a word for the player ("read-only", "disk full"); null
    // while they do. Known before any write for a save opened read-only or kept in memory.
    virtual const char* Trouble() const { return nullptr; }
    // At a save point, before failed writes are tried again: a chance to get out of trouble
    // that no write alone can end (a file opened read-only).
    virtual void Recover() {}
};

// The words a backend gives for its trouble; one array each in the whole program, so a
// pointer compare tells a change.
namespace store_trouble {
inline constexpr char ReadOnly[] = "read-only";
inline constexpr char DiskFull[] = "disk full";
inline constexpr char Locked[] = "locked";
inline constexpr char NoAccess[] = "no access";
inline constexpr char DiskError[] = "disk error";
inline constexpr char NoFolder[] = "no folder";
inline constexpr char Damaged[] = "damaged";
inline constexpr char StorageFull[] = "storage full";
inline constexpr char NoStorage[] = "no storage";
inline constexpr char WriteFailed[] = "write failed";
inline constexpr char Unreadable[] = "unreadable";  // the stored values could not be read
}  // namespace store_trouble

// The valid values of a stored number. A value outside them is read as the nearest valid one,
// or as `fallback` when it has none (NaN, an infinity), with one line naming the key, the value
// and what is used instead. Int arrays are checked element by element.
struct ValueRange {
    double lowest = 0;
    double highest = 0;
    double fallback = 0;
    // False: a value outside is read as `fallback` rather than the nearest valid one (a
    // choice among a few, where the nearest is no more right than any other).
    bool nearest = true;
};
// Fills `out` with the range of `key` and returns true; false for a key without one. The game
// installs its table of keys (core/Keys.h) this way: the platform knows no key names.
using RangeLookup = bool (*)(std::string_view key, ValueRange& out);

// The cache and write-through shared by both stores; `tag` starts their log lines.
class KeyValueStore {
public:
    KeyValueStore(const char* tag, std::unique_ptr<StoreBackend> backend);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Replaces the backend and reloads every value from it; null means a fresh memory backend.
    void UseBackend(std::unique_ptr<StoreBackend> backend);
    StoreBackend& Backend() { return *backend_; }

    // Saving: a value whose write failed stays here and is written again at the next write of
    // any key, and at each Retry (the game's save points), until it lasts.
    // Why values do not last now (the backend's word); null when every value is lasting.
    const char* Trouble() const { return trouble_; }
    size_t UnsavedCount() const { return unsaved_.size(); }
    // Writes every value that did not last yet; true when all of them last now.
    bool Retry();

    // Validation: every value this store holds is checked against `lookup` at once, again
    // whenever a backend loads, and at each typed read; one outside its range is put right here
    // and, when loading, on disk too.
    void UseRanges(RangeLookup lookup);

    bool HasKey(std::string_view key) const;
    // The value under `key` whatever its type, or null; for tools that print stored values.
    const StoreValue* Lookup(std::string_view key) const;
    void DeleteKey(std::string_view key);
    size_t KeyCount() const { return values_.size(); }

protected:
    // The value under `key` if it holds `type`; null when missing or of another type (the
    // latter logged once per key).
    const StoreValue* Find(std::string_view key, StoreType type) const;
    // Like Find, but a missing key is logged too (once per key): the caller needs it.
    const StoreValue* Require(std::string_view key, StoreType type) const;
    void Put(std::string_view key, StoreValue value);
    // The same for an int array, copied into the held one where it fits.
    void PutIntArray(std::string_view key, std::span<const int32_t> value);

private:
    using Values = std::map<std::string, StoreValue, std::less<>>;
    void Written(std::string_view key);  // the tail of every write: through to the backend
    bool CheckKey(std::string_view key, const char* what) const;
    void WarnOnce(std::string_view key, const std::string& message) const;
    bool WriteThrough(std::string_view key);  // the cached value (or its absence) to the backend
    void UpdateTrouble();
    bool PutInRange(std::string_view key, StoreValue& value) const;  // true when it changed
    void CheckAll();  // every value held, the changed ones written through

    const char* tag_;
    std::unique_ptr<StoreBackend> backend_;
    // Mutable: a read puts a value outside its range right where it is held.
    mutable Values values_;
    SpareNodes<Values> spareNodes_;  // for keys first written while the game runs
    RangeLookup ranges_ = nullptr;
    bool readable_ = true;  // the backend's values were read; else nothing is written to it
    mutable std::set<std::string, std::less<>> warned_;  // keys already reported
    std::set<std::string, std::less<>> unsaved_;         // written here, not yet lasting
    const char* trouble_ = nullptr;
};

// The save store: progress under string keys, five value types kept apart.
class SaveStore : public KeyValueStore {
public:
    explicit SaveStore(std::unique_ptr<StoreBackend> backend = nullptr);

    // Reads with a default return it when the key is missing or holds another type.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    std::vector<int32_t> GetIntArray(std::string_view key,
                                     std::span<const int32_t> defaultValue) const;

    // Reads without a default need the key: when missing they log once and return 0.
    int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    std::vector<int32_t> GetIntArray(std::string_view key) const;

    // Writes replace the value and its type; they reach the backend before returning.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);  // NaN is refused
    void SetBool(std::string_view key, bool value);
    void SetString(std::string_view key, std::string_view value);
    void SetIntArray(std::string_view key, std::span<const int32_t> value);
};

// The preference store: settings and small counters.
class PrefStore : public KeyValueStore {
public:
    explicit PrefStore(std::unique_ptr<StoreBackend> backend = nullptr);

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);  // NaN is refused
    void SetString(std::string_view key, std::string_view value);
};

}  // namespace sf
