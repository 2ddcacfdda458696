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

void ReadText(const Json& j, const char* key, std::string& out, bool (*valid)(std::string_view),
              size_t length, const char* form) {
    if (!j.is_string()) return Bad(key, "not a string");
    const auto& s = j.get_ref<const std::string&>();
    if ((length && s.size() != length) || (valid && !valid(s)) || s.empty())
        return Bad(key, std::string("not ") + form);
    out = s;
}

void ReadNumber(const Json& j, const char* key, float& out, float min, float max) {
    if (!j.is_number()) return Bad(key, "not a number");
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < min || v > max)
        return Bad(key, "out of range " + std::to_string(min) + " … " + std::to_string(max));
    out = static_cast<float>(v);
}

}  // namespace

const char* ConsentDialogName(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Applies:
            return "applies";
        case ConsentDialogState::DoesNotApply:
            return "does_not_apply";
        case ConsentDialogState::Unknown:
            break;
    }
    return "unknown";
}

const char* ReachabilityName(Reachability reachability) {
    switch (reachability) {
        case Reachability::ViaCarrierData:
            return "carrier";
        case Reachability::ViaLocalAreaNetwork:
            return "wifi";
        case Reachability::NotReachable:
            break;
    }
    return "none";
}

bool ReadServiceSettings(std::string_view json, ServiceSettings& s) {
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        LogLine("settings", "not a JSON object; using the defaults");
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        const char* k = key.c_str();
        if (key == "sdkKey")
            ReadText(value, k, s.sdkKey, IsKeyText, 86, "86 letters, digits, '-' or '_'");
        else if (key == "bannerAdUnitId")
            ReadText(value, k, s.bannerAdUnitId, IsHex, 16, "16 hexadecimal digits");
        else if (key == "interstitialAdUnitId")
            ReadText(value, k, s.interstitialAdUnitId, IsHex, 16, "16 hexadecimal digits");
        else if (key == "rewardedAdUnitId")
            ReadText(value, k, s.rewardedAdUnitId, IsHex, 16, "16 hexadecimal digits");
        else if (key == "attributionDevKey")
            ReadText(value, k, s.attributionDevKey, nullptr, 0, "a non-empty string");
        else if (key == "attributionAppId")
            ReadText(value, k, s.attributionAppId, nullptr, 0, "a non-empty string");
        else if (key == "startDelaySeconds")
            ReadNumber(value, k, s.startDelaySeconds, -1.0f, 600.0f);
        else if (key == "loadDelaySeconds")
            ReadNumber(value, k, s.loadDelaySeconds, 0.0f, 600.0f);
        else if (key == "fillRate")
            ReadNumber(value, k, s.fillRate, 0.0f, 1.0f);
        else if (key == "consentDialog") {
            const std::string v = value.is_string() ? value.get<std::string>() : "";
            if (v == "applies")
                s.consentDialog = ConsentDialogState::Applies;
            else if (v == "does_not_apply")
                s.consentDialog = ConsentDialogState::DoesNotApply;
            else if (v == "unknown")
                s.consentDialog = ConsentDialogState::Unknown;
            else
                Bad(key, "not one of applies, does_not_apply, unknown");
        } else if (key == "reachability") {
            const std::string v = value.is_string() ? value.get<std::string>() : "";
            if (v == "none")
                s.reachability = Reachability::NotReachable;
            else if (v == "carrier")
                s.reachability = Reachability::ViaCarrierData;
            else if (v == "wifi")
                s.reachability = Reachability::ViaLocalAreaNetwork;
            else
                Bad(key, "not one of none, carrier, wifi");
        } else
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
    if (!ReadServiceSettings(text.str(), settings))
        LogLine("settings", "'" + path + "' could not be read as settings");
    return settings;
}

std::string ServiceSettingsJson(const ServiceSettings& s) {
    const Json j = {{"sdkKey", s.sdkKey},
                    {"bannerAdUnitId", s.bannerAdUnitId},
                    {"interstitialAdUnitId", s.interstitialAdUnitId},
                    {"rewardedAdUnitId", s.rewardedAdUnitId},
                    {"attributionDevKey", s.attributionDevKey},
                    {"attributionAppId", s.attributionAppId},
                    {"startDelaySeconds", s.startDelaySeconds},
                    {"loadDelaySeconds", s.loadDelaySeconds},
                    {"fillRate", s.fillRate},
                    {"consentDialog", ConsentDialogName(s.consentDialog)},
                    {"reachability", ReachabilityName(s.reachability)}};
    return j.dump(2);
}

}  // namespace sf
