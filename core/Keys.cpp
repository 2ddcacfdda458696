/*
 * Looks up the valid range and fallback of a stored key by scanning the key table for an entry of
 * the same store.
 */
#include "core/Keys.h"

#include <algorithm>

namespace sf {

namespace {

// For the per-area stem "Type01", "Type012" matches; "Type014" and the bare stem do not.
bool Matches(const KeySpec& spec, std::string_view key) {
    if (!spec.perArea) return key == spec.stem;
    return key.size() == spec.stem.size() + 1 && key.substr(0, spec.stem.size()) == spec.stem &&
           key.back() >= '1' && key.back() <= '3';
}

// When no entry matches, out is left untouched.
bool RangeIn(KeyStore store, std::string_view key, ValueRange& out) {
    for (const KeySpec* spec : kAllKeys) {
        if (spec->store != store || !Matches(*spec, key)) continue;
        out.lowest = spec->lowest;
        out.highest = spec->highest;
        out.fallback = std::clamp(spec->fallback, spec->lowest, spec->highest);
        out.nearest = spec->nearest;
        return true;
    }
    return false;
}

}  // namespace

bool SavedRange(std::string_view key, ValueRange& out) {
    return RangeIn(KeyStore::Save, key, out);
}

bool PreferenceRange(std::string_view key, ValueRange& out) {
    return RangeIn(KeyStore::Prefs, key, out);
}

}  // namespace sf
