// Reading the services' settings, value by value, so one bad value costs only itself.
#include "platform/ServiceSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace sf {

namespace {

using Json = nlohmann::json;

// Empty text passes here, as it does in IsHex; ReadText turns it away itself. The cast matters
// because isalnum is undefined for negative values, which a plain char can hold for bytes outside
// ASCII.
bool IsKeyText(std::string_view s) {
    for (const char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

bool IsHex(std::string_view s) {
    for (const char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

void Bad(std::string_view key, std::string_view why) {
    LogLine("settings", std::string(key) + ": " + std::string(why) + "; keeping the default");
}

// Writes `out` only after every check has passed, so a refused value leaves the earlier one in
// place. A length of 0 and a null `valid` each skip their check, which leaves the test for empty
// text as the only limit on the attribution settings. A bannerAdUnitId of 15 hexadecimal digits
// fails on its length before IsHex is asked.
void ReadText(const Json& j, const char* key, std::string& out, bool (*valid)(std::string_view),
              size_t length, const char* form) {
    if (!j.is_string()) return Bad(key, "not a string");
    // get_ref throws on another type, so the string check above has to come first.
    const auto& s = j.get_ref<const std::string&>();
    if ((length && s.size() != length) || (valid && !valid(s)) || s.empty())
        return Bad(key, std::string("not ") + form);
    out = s;
}

// Both bounds are inclusive: for fillRate, 0 and 1 are taken and 1.5 is refused. The comparison is
// made on the double, before narrowing, so a number too large for a float is refused and never
// converted.
void ReadNumber(const Json& j, const char* key, float& out, float min, float max) {
    if (!j.is_number()) return Bad(key, "not a number");
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < min || v > max)
        return Bad(key, "out of range " + std::to_string(min) + " … " + std::to_string(max));
    out = static_cast<float>(v);
}

// The names a setting of a few values is written with, in the order they are listed.
template <typename E>
struct Choice {
    E value;
    const char* name;
};
constexpr Choice<ConsentDialogState> kConsentDialogs[] = {
    {ConsentDialogState::Applies, "applies"},
    {ConsentDialogState::DoesNotApply, "does_not_apply"},
    {ConsentDialogState::Unknown, "unknown"}};
constexpr Choice<Reachability> kReachabilities[] = {{Reachability::NotReachable, "none"},
                                                    {Reachability::ViaCarrierData, "carrier"},
                                                    {Reachability::ViaLocalAreaNetwork, "wifi"}};

// The reverse of ReadChoice, over the same table. The fallback covers an enumerator that has no
// row.
template <typename E, size_t N>
const char* NameIn(const Choice<E> (&table)[N], E value, const char* fallback) {
    for (const Choice<E>& c : table)
        if (c.value == value) return c.name;
    return fallback;
}

template <typename E, size_t N>
void ReadChoice(const Json& j, const char* key, E& out, const Choice<E> (&table)[N]) {
    const std::string v = j.is_string() ? j.get<std::string>() : "";
    // Gathers the names passed over, so when no row matches it holds the full list for the
    // message. A reachability of "lan" is reported as "not one of none, carrier, wifi".
    std::string names;
    for (const Choice<E>& c : table) {
        if (v == c.name) {
            out = c.value;
            return;
        }
        names += (names.empty() ? "" : ", ") + std::string(c.name);
    }
    Bad(key, "not one of " + names);
}

// The settings of text and of numbers: each one's name and where it goes, and what it may be.
struct TextSetting {
    const char* name;
    // A pointer to member lets one row serve both ways: ReadServiceSettings writes through it and
    // ServiceSettingsJson reads through it. A new text or number setting therefore needs only its
    // field and a row.
    std::string ServiceSettings::*field;
    bool (*valid)(std::string_view);  // null: any text
    size_t length;                    // 0: any length
    const char* form;
};
constexpr TextSetting kTextSettings[] = {
    {"sdkKey", &ServiceSettings::sdkKey, IsKeyText, 86, "86 letters, digits, '-' or '_'"},
    {"bannerAdUnitId", &ServiceSettings::bannerAdUnitId, IsHex, 16, "16 hexadecimal digits"},
    {"interstitialAdUnitId", &ServiceSettings::interstitialAdUnitId, IsHex, 16,
     "16 hexadecimal digits"},
    {"rewardedAdUnitId", &ServiceSettings::rewardedAdUnitId, IsHex, 16, "16 hexadecimal digits"},
    {"attributionDevKey", &ServiceSettings::attributionDevKey, nullptr, 0, "a non-empty string"},
    {"attributionAppId", &ServiceSettings::attributionAppId, nullptr, 0, "a non-empty string"},
};
struct NumberSetting {
    const char* name;
    float ServiceSettings::*field;
    float lowest, highest;
};
// The start delay reaches below zero because a negative value means that the ad service never
// starts.
constexpr NumberSetting kNumberSettings[] = {
    {"startDelaySeconds", &ServiceSettings::startDelaySeconds, -1.0f, 600.0f},
    {"loadDelaySeconds", &ServiceSettings::loadDelaySeconds, 0.0f, 600.0f},
    {"fillRate", &ServiceSettings::fillRate, 0.0f, 1.0f},
};

// Compares the text of the names, not their addresses. The result points into the table itself,
// and null tells the caller to try the next kind of setting.
template <typename T, size_t N>
const T* Find(const T (&table)[N], std::string_view name) {
    for (const T& t : table)
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace

const char* ConsentDialogName(ConsentDialogState state) {
    return NameIn(kConsentDialogs, state, "unknown");
}

const char* ReachabilityName(Reachability reachability) {
    return NameIn(kReachabilities, reachability, "none");
}

// True means only that the text was a JSON object; it is returned even if each value in it was
// refused. Keys that are absent leave their fields alone, so a file may hold just the settings it
// changes.
bool ReadServiceSettings(std::string_view json, ServiceSettings& s) {
    // The final false turns parse exceptions off, so malformed text comes back as a discarded
    // value, which the next test catches.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        LogLine("settings", "not a JSON object; using the defaults");
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        const char* k = key.c_str();
        // In `s.*t->field` the arrow binds first: the row gives the member pointer, which is then
        // applied to `s`.
        if (const TextSetting* t = Find(kTextSettings, key))
            ReadText(value, k, s.*t->field, t->valid, t->length, t->form);
        else if (const NumberSetting* n = Find(kNumberSettings, key))
            ReadNumber(value, k, s.*n->field, n->lowest, n->highest);
        else if (key == "consentDialog")
            ReadChoice(value, k, s.consentDialog, kConsentDialogs);
        else if (key == "reachability")
            ReadChoice(value, k, s.reachability, kReachabilities);
        else
            LogLine("settings", "unknown setting '" + key + "' ignored");
    }
    return true;
}

ServiceSettings LoadServiceSettings(const std::string& path) {
    ServiceSettings settings;
    std::ifstream f(path);
    if (!f) return settings;
    std::ostringstream text;
    text << f.rdbuf();
    // The settings still hold their defaults when this fails, because ReadServiceSettings checks
    // for an object before it writes any field.
    if (!ReadServiceSettings(text.str(), settings))
        LogLine("settings", "'" + path + "' could not be read as settings");
    return settings;
}

std::string ServiceSettingsJson(const ServiceSettings& s) {
    Json j = Json::object();
    for (const TextSetting& t : kTextSettings) j[t.name] = s.*t.field;
    // Floats are widened to double here, so 0.6f is written as 0.6000000238418579; reading that
    // back narrows it to the same float.
    for (const NumberSetting& n : kNumberSettings) j[n.name] = s.*n.field;
    j["consentDialog"] = ConsentDialogName(s.consentDialog);
    j["reachability"] = ReachabilityName(s.reachability);
    return j.dump(2);
}

}  // namespace sf
