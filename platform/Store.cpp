// The typed stores over their backends: reads from the cache, writes through at once.
#include "platform/Store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/Log.h"
#include "platform/null/MemoryBackend.h"

namespace sf {

namespace {

// Keeps a typed map in memory in step with a backend. Getters go through Find or Require, which
// correct a number outside its range before handing it out; setters go through Put or PutIntArray,
// which drop unchanged values and end in Written. WriteThrough sends one key and notes a failure
// in unsaved_, which Retry works off and UpdateTrouble turns into the word the player sees.
// UseBackend fills the map, and CheckAll applies the ranges after a load or a new lookup.
const char* WithArticle(StoreType type) {
    switch (type) {
        case StoreType::Int:
            return "an int";
        case StoreType::Float:
            return "a float";
        case StoreType::Bool:
            return "a bool";
        case StoreType::String:
            return "a string";
        case StoreType::IntArray:
            return "an int array";
    }
    return "a value";
}

// A number as people write it: -1000, 2147483647, 0.5, inf.
std::string Number(double v) {
    char buf[64];
    // Whole numbers need %.0f because %g keeps six significant digits and would print 2147483647
    // as 2.14748e+09. NaN and the infinities fall through to %g.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Quoted(std::string_view key) {
    std::string s = "'";
    s += key;
    s += "'";
    return s;
}

}  // namespace

const char* StoreTypeName(StoreType type) {
    switch (type) {
        case StoreType::Int:
            return "int";
        case StoreType::Float:
            return "float";
        case StoreType::Bool:
            return "bool";
        case StoreType::String:
            return "string";
        case StoreType::IntArray:
            return "int array";
    }
    return "unknown";
}

KeyValueStore::KeyValueStore(const char* tag, std::unique_ptr<StoreBackend> backend) : tag_(tag) {
    // Room for the keys a first run writes only when the player first buys or changes things.
    spareNodes_.Make(64);
    // No ranges are installed yet, so the values loaded here stay unchecked until UseRanges is
    // called.
    UseBackend(std::move(backend));
}

KeyValueStore::~KeyValueStore() = default;

// Values still waiting in unsaved_ are dropped with the old backend, so a caller that needs them
// has to get a true from Retry first. Keys already warned about stay quiet after the change.
void KeyValueStore::UseBackend(std::unique_ptr<StoreBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<MemoryBackend>();
    values_.clear();
    std::vector<StoreEntry> entries;
    // What could not be read may still be there: writing now could put fresh values over
    // the player's saved ones, so nothing is written to this backend for the run.
    readable_ = backend_->LoadAll(entries);
    if (!readable_)
        LogLine(tag_,
                "cannot read the stored values; playing on what could be read, and "
                "writing nothing over the rest");
    // Later entries win, as a backend that appends would have it.
    for (auto& e : entries) values_.insert_or_assign(std::move(e.key), std::move(e.value));
    // Cleared before CheckAll, which may add keys whose corrected value could not be written.
    // UpdateTrouble comes last so that it sees those too.
    unsaved_.clear();
    CheckAll();
    UpdateTrouble();
}

// A null lookup turns checking off; values corrected earlier keep their corrected form.
void KeyValueStore::UseRanges(RangeLookup lookup) {
    ranges_ = lookup;
    CheckAll();
    UpdateTrouble();
}

// WriteThrough changes unsaved_ but never values_, so calling it inside this loop leaves the
// iteration valid.
void KeyValueStore::CheckAll() {
    if (!ranges_) return;
    for (auto& [key, value] : values_)
        if (PutInRange(key, value)) WriteThrough(key);
}

// Returns false both for a key without a range and for a value already inside it. Bools and
// strings match none of the branches and pass unchanged.
bool KeyValueStore::PutInRange(std::string_view key, StoreValue& value) const {
    ValueRange range;
    if (!ranges_ || !ranges_(key, range)) return false;
    // The value to use for `v`, or none when `v` is valid.
    auto valid = [&range](double v) {
        return std::isfinite(v) && v >= range.lowest && v <= range.highest;
    };
    // With a range of 0 to 10 and a fallback of 3, 12 becomes 10 when nearest is set and 3 when it
    // is not. NaN and the infinities become 3 either way, since they have no nearest value.
    auto use = [&range](double v) {
        return std::isfinite(v) && range.nearest ? std::clamp(v, range.lowest, range.highest)
                                                 : range.fallback;
    };
    auto report = [&](double v, double used, std::string_view where) {
        LogLine(tag_, "key " + Quoted(key) + " holds " + Number(v) + std::string(where) +
                          ", outside " + Number(range.lowest) + " to " + Number(range.highest) +
                          "; using " + Number(used));
    };
    if (auto* i = std::get_if<int32_t>(&value); i && !valid(*i)) {
        const double used = use(*i);
        report(*i, used, "");
        *i = static_cast<int32_t>(used);
        return true;
    }
    if (auto* f = std::get_if<float>(&value); f && !valid(*f)) {
        const double used = use(*f);
        report(*f, used, "");
        *f = static_cast<float>(used);
        return true;
    }
    if (auto* list = std::get_if<std::vector<int32_t>>(&value)) {
        bool changed = false;
        for (size_t k = 0; k < list->size(); ++k) {
            int32_t& e = (*list)[k];
            if (valid(e)) continue;
            const double used = use(e);
            // Only the first bad element is logged, though all are corrected: with 0 to 9 and
            // nearest set, 4, 12, -1 becomes 4, 9, 0 and the line names 12 at index 1.
            if (!changed) report(e, used, " at " + std::to_string(k));
            e = static_cast<int32_t>(used);
            changed = true;
        }
        return changed;
    }
    return false;
}

// The cache decides what is sent: a key it holds is put, a key it lacks is deleted. A failed
// delete can therefore wait in unsaved_ and be retried like a failed write. When the backend was
// unreadable it is not called at all, and the key counts as unsaved.
bool KeyValueStore::WriteThrough(std::string_view key) {
    const auto it = values_.find(key);
    const bool lasting =
        readable_ && (it != values_.end() ? backend_->Put(key, it->second) : backend_->Delete(key));
    if (lasting) {
        if (const auto u = unsaved_.find(key); u != unsaved_.end()) unsaved_.erase(u);
    } else if (unsaved_.find(key) == unsaved_.end()) {
        unsaved_.emplace(key);
    }
    return lasting;
}

// True means that nothing is waiting, not that the backend is well: one opened read-only with no
// pending keys gives true while Trouble still reports it.
bool KeyValueStore::Retry() {
    if (trouble_) backend_->Recover();
    // Copied first: each write changes the set. Only while failing, so the copy is rare.
    const std::vector<std::string> keys(unsaved_.begin(), unsaved_.end());
    // Keys written before the first failure have already left unsaved_, so the next attempt starts
    // with those that remain.
    for (const std::string& key : keys)
        if (!WriteThrough(key)) break;  // the trouble goes on; the next save point tries again
    UpdateTrouble();
    return unsaved_.empty();
}

// An unreadable backend outranks its own word for the trouble, and WriteFailed is used only when
// keys are waiting and the backend gives no reason.
void KeyValueStore::UpdateTrouble() {
    const char* now = readable_ ? backend_->Trouble() : store_trouble::Unreadable;
    if (!now && !unsaved_.empty()) now = store_trouble::WriteFailed;
    if (now == trouble_) return;
    // Reached only on the change from trouble to none, so a store that starts out well logs
    // nothing. By then unsaved_ is empty, or the word would be WriteFailed.
    if (!now) LogLine(tag_, "writes last again; every value is saved");
    trouble_ = now;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Gives the value as held, without a range check. The pointer stays good while other keys are
// added, since map nodes do not move, but not after this key is deleted or the backend replaced.
const StoreValue* KeyValueStore::Lookup(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    // Erased before WriteThrough, which takes the key's absence as the order to delete it from the
    // backend.
    values_.erase(it);
    if (WriteThrough(key) && !unsaved_.empty()) Retry();
    UpdateTrouble();
}

// Types are never converted: an int read as a float gives null. A correction made here changes the
// held value only; CheckAll is what writes corrections to the backend.
const StoreValue* KeyValueStore::Find(std::string_view key, StoreType type) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    const StoreType held = TypeOf(it->second);
    if (held == type) {
        // Held values were checked when loaded; this catches what was written since (tools,
        // scenarios, a wallet that went below 0).
        PutInRange(key, it->second);
        return &it->second;
    }
    // Require shares this set, so a key gets one line in all, whether it was first found missing
    // or of the wrong type.
    if (warned_.find(key) == warned_.end()) {
        warned_.emplace(key);
        LogLine(tag_, "key " + Quoted(key) + " holds " + WithArticle(held) + ", read as " +
                          StoreTypeName(type) + "; using the default");
    }
    return nullptr;
}

const StoreValue* KeyValueStore::Require(std::string_view key, StoreType type) const {
    const StoreValue* value = Find(key, type);
    // HasKey separates a missing key from one of the wrong type, which Find has already reported.
    if (!value && !HasKey(key) && warned_.find(key) == warned_.end()) {
        warned_.emplace(key);
        LogLine(tag_, "required key " + Quoted(key) + " is missing");
    }
    return value;
}

bool KeyValueStore::CheckKey(std::string_view key, const char* what) const {
    if (!key.empty()) return true;
    LogLine(tag_, std::string("refusing to write ") + what + " under an empty key");
    return false;
}

// Ranges are not applied on writing: the value goes to the backend as given, and a later typed
// read corrects it.
void KeyValueStore::Put(std::string_view key, StoreValue value) {
    if (!CheckKey(key, WithArticle(TypeOf(value)))) return;
    if (const float* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        LogLine(tag_, "refusing NaN for " + Quoted(key) + "; the old value stays");
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        // Insert needs a key the map does not hold, which the search above has established.
        spareNodes_.Insert(values_, key, std::move(value));
    } else {
        // Saving code rewrites whole sets of keys; unchanged ones need no disk write, unless
        // their last write did not last.
        if (it->second == value && (unsaved_.empty() || unsaved_.find(key) == unsaved_.end()))
            return;
        // Variants of different types never compare equal, so int 1 over float 1.0 gets here and
        // replaces the type as well.
        it->second = std::move(value);
    }
    Written(key);
}

// A missing key or one of another type goes through Put, which builds a new vector. An array
// already held is compared and overwritten in place. The span must not point into that held array,
// since a vector cannot be assigned from its own elements.
void KeyValueStore::PutIntArray(std::string_view key, std::span<const int32_t> value) {
    const auto it = values_.find(key);
    auto* held = it == values_.end() ? nullptr : std::get_if<std::vector<int32_t>>(&it->second);
    if (!held) {
        Put(key, StoreValue(std::in_place_type<std::vector<int32_t>>, value.begin(), value.end()));
        return;
    }
    if (!CheckKey(key, WithArticle(StoreType::IntArray))) return;
    if (std::equal(held->begin(), held->end(), value.begin(), value.end()) &&
        (unsaved_.empty() || unsaved_.find(key) == unsaved_.end()))
        return;
    // Keeps the vector's buffer when the new values fit its capacity, so saving an array of the
    // same length again allocates nothing here.
    held->assign(value.begin(), value.end());
    Written(key);
}

void KeyValueStore::Written(std::string_view key) {
    // A write that lasts after failures carries the values that did not last with it.
    if (WriteThrough(key) && !unsaved_.empty()) Retry();
    // After a lasting write with no earlier trouble there is nothing new to report, so the usual
    // path does not ask the backend. A failed write has left its key in unsaved_ and does get
    // here.
    if (trouble_ || !unsaved_.empty()) UpdateTrouble();
}

// --- SaveStore ---

SaveStore::SaveStore(std::unique_ptr<StoreBackend> backend)
    : KeyValueStore("save", std::move(backend)) {}

// Find returns only a value of the asked type, so std::get cannot throw here or in the other
// getters. The default is returned as given, without a range check.
int32_t SaveStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const StoreValue* v = Find(key, StoreType::Int);
    return v ? std::get<int32_t>(*v) : defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
    const StoreValue* v = Find(key, StoreType::Float);
    return v ? std::get<float>(*v) : defaultValue;
}

bool SaveStore::GetBool(std::string_view key, bool defaultValue) const {
    const StoreValue* v = Find(key, StoreType::Bool);
    return v ? std::get<bool>(*v) : defaultValue;
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoreValue* v = Find(key, StoreType::String);
    return v ? std::get<std::string>(*v) : std::string(defaultValue);
}

// The result is a copy; changing it does nothing to the store until SetIntArray is called.
std::vector<int32_t> SaveStore::GetIntArray(std::string_view key,
                                            std::span<const int32_t> defaultValue) const {
    const StoreValue* v = Find(key, StoreType::IntArray);
    if (v) return std::get<std::vector<int32_t>>(*v);
    return std::vector<int32_t>(defaultValue.begin(), defaultValue.end());
}

// A key of another type gives 0 as well, with the line about the type instead of the one about a
// missing key.
int32_t SaveStore::GetInt(std::string_view key) const {
    const StoreValue* v = Require(key, StoreType::Int);
    return v ? std::get<int32_t>(*v) : 0;
}

float SaveStore::GetFloat(std::string_view key) const {
    const StoreValue* v = Require(key, StoreType::Float);
    return v ? std::get<float>(*v) : 0.0f;
}

bool SaveStore::GetBool(std::string_view key) const {
    const StoreValue* v = Require(key, StoreType::Bool);
    return v ? std::get<bool>(*v) : false;
}

std::string SaveStore::GetString(std::string_view key) const {
    const StoreValue* v = Require(key, StoreType::String);
    return v ? std::get<std::string>(*v) : std::string();
}

std::vector<int32_t> SaveStore::GetIntArray(std::string_view key) const {
    const StoreValue* v = Require(key, StoreType::IntArray);
    return v ? std::get<std::vector<int32_t>>(*v) : std::vector<int32_t>();
}

void SaveStore::SetInt(std::string_view key, int32_t value) {
    Put(key, StoreValue(value));
}
void SaveStore::SetFloat(std::string_view key, float value) {
    Put(key, StoreValue(value));
}
void SaveStore::SetBool(std::string_view key, bool value) {
    Put(key, StoreValue(value));
}

void SaveStore::SetString(std::string_view key, std::string_view value) {
    // The type is named because a string_view does not convert to std::string implicitly, so the
    // variant could not choose it by itself.
    Put(key, StoreValue(std::in_place_type<std::string>, value));
}

void SaveStore::SetIntArray(std::string_view key, std::span<const int32_t> value) {
    PutIntArray(key, value);
}

// --- PrefStore ---

PrefStore::PrefStore(std::unique_ptr<StoreBackend> backend)
    : KeyValueStore("prefs", std::move(backend)) {}

// A missing preference gives the default without a log line, since the getters here use Find and
// not Require.
int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const StoreValue* v = Find(key, StoreType::Int);
    return v ? std::get<int32_t>(*v) : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const StoreValue* v = Find(key, StoreType::Float);
    return v ? std::get<float>(*v) : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoreValue* v = Find(key, StoreType::String);
    return v ? std::get<std::string>(*v) : std::string(defaultValue);
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    Put(key, StoreValue(value));
}
// An infinity is stored, unlike NaN; if the key has a range, the next read replaces it with the
// fallback.
void PrefStore::SetFloat(std::string_view key, float value) {
    Put(key, StoreValue(value));
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, StoreValue(std::in_place_type<std::string>, value));
}

}  // namespace sf
