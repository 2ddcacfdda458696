// The settings of the outside services in one place: the ad service's key and unit ids, the
// attribution keys, and how the local ad service behaves (start and load delays, fill rate,
// the consent-dialog state it reports) and the reachability the device reports. Every value
// has a default; a front end may read a JSON file over them. A value of the wrong type or
// out of range keeps its default with one line on stderr.
#pragma once

#include <string>
#include <string_view>

#include "platform/Ads.h"
#include "platform/Device.h"

namespace sf {

struct ServiceSettings {
    // The ad service's key: 86 characters of letters, digits, '-' and '_'.
    std::string sdkKey =
        "sfLocalHouseAds-0123456789abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ-shop01";
    // Ad unit ids: 16 hexadecimal digits each.
    std::string bannerAdUnitId = "5f3a9c1d2b7e4a60";
    std::string interstitialAdUnitId = "8c2e7b4f1a9d3e05";
    std::string rewardedAdUnitId = "c41d8e2a7f3b9061";
    // Attribution.
    std::string attributionDevKey = "shopfloor-local-dev-key";
    std::string attributionAppId = "shopfloor.local";

    // The local ad service.
    float startDelaySeconds = 0.6f;  // from start-up to its started callback; < 0: never starts
    float loadDelaySeconds = 1.5f;   // from a load request to its answer
    float fillRate = 1.0f;           // share of loads that find an ad, 0 … 1
    ConsentDialogState consentDialog = ConsentDialogState::Applies;  // what it reports

    // The device.
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
};

// Reads `json` (an object; keys as in ServiceSettingsJson) over `settings`. Unknown keys and
// bad values are reported, one line each, and leave the value as it was. False when the text
// is not a JSON object at all (everything then stays as it was).
bool ReadServiceSettings(std::string_view json, ServiceSettings& settings);

// Reads the file at `path` over the defaults; a missing file is no fault and says nothing.
ServiceSettings LoadServiceSettings(const std::string& path);

// The settings as JSON, in the form ReadServiceSettings reads.
std::string ServiceSettingsJson(const ServiceSettings& settings);

// Names of the enumerations as the settings file spells them.
const char* ConsentDialogName(ConsentDialogState state);  // "unknown", "applies", "does_not_apply"
const char* ReachabilityName(Reachability reachability);  // "none", "carrier", "wifi"

}  // namespace sf
