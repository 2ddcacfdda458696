// The services' level data: the long-lived managers of the start-up scene with their screens
// (the consent panel, the interstitial countdown, the frame-rate readout) and the shop's
// settings panel behind its gear button.
#pragma once

#include "platform/Scene.h"

namespace sf {

// Where the consent panel's link buttons lead.
inline constexpr const char* kPrivacyAddress = "https://shopfloor.example/privacy";
inline constexpr const char* kTermsAddress = "https://shopfloor.example/terms";

// The ads wrapper, its timer and countdown, analytics, attribution, consent and the readout.
void BuildServiceManagers(Scene& scene);
// The gear button and the settings panel of a shop area (after its player is built).
void BuildSettingsPanel(Scene& scene);
// A cash burst of eight bill pictures, as the cash reward pays it.
Prefab CashBurstPrefab();

}  // namespace sf
