// Everything outside the game that it talks to: the save and preference stores, the device,
// sound, haptics, ads and analytics. A default-made Services works at once with in-memory
// stores and null backends (tests, shop-sim); front ends swap in real backends before the
// first scene loads, since subscribers of a replaced service are not carried over.
#pragma once

#include <memory>

#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Haptics.h"
#include "platform/ServiceSettings.h"
#include "platform/Store.h"

namespace sf {

class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    SaveStore& Saves() { return saves_; }
    PrefStore& Prefs() { return prefs_; }
    Device& GetDevice() { return *device_; }
    AudioOutput& Audio() { return *audio_; }
    HapticsOutput& Haptics() { return *haptics_; }
    AdService& Ads() { return *ads_; }
    AnalyticsService& Analytics() { return *analytics_; }
    // The services' settings; UseSettings also hands the device its reachability. Set them
    // before a backend that reads them is made.
    const ServiceSettings& Settings() const { return settings_; }
    void UseSettings(const ServiceSettings& settings);

    // Replacing a backend; a null one is refused with a line and the current one kept. The
    // stores reload everything from their new backends.
    void UseStoreBackends(std::unique_ptr<StoreBackend> save, std::unique_ptr<StoreBackend> prefs);
    void UseDevice(std::unique_ptr<Device> device);
    void UseAudio(std::unique_ptr<AudioOutput> audio);
    void UseHaptics(std::unique_ptr<HapticsOutput> haptics);
    void UseAds(std::unique_ptr<AdService> ads);
    void UseAnalytics(std::unique_ptr<AnalyticsService> analytics);

    // Delivers the outside services' queued callbacks; the frame loop calls it once a frame.
    void Pump();

private:
    ServiceSettings settings_;
    SaveStore saves_;
    PrefStore prefs_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<HapticsOutput> haptics_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<AnalyticsService> analytics_;
};

}  // namespace sf
