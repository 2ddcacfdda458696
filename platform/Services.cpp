// The services with their null backends by default.
#include "platform/Services.h"

#include <utility>

#include "platform/Log.h"
#include "platform/null/MemoryBackend.h"
#include "platform/null/NullAudio.h"
#include "platform/null/NullHaptics.h"
#include "platform/null/RecordingAnalytics.h"
#include "platform/null/ScriptedAdService.h"

namespace sf {

namespace {

// The old backend is destroyed by the assignment, so a reference taken earlier from a getter such
// as Audio() or Ads() dangles after a swap. Fetch it again afterwards. A null `with` changes
// nothing, which keeps the pointers non-null for the getters that dereference them.
template <typename T>
void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> with, const char* what) {
    if (!with) {
        LogLine("services", std::string("no ") + what + " given; keeping the current one");
        return;
    }
    slot = std::move(with);
}

}  // namespace

Services::Services()
    : device_(std::make_unique<Device>()),
      audio_(std::make_unique<NullAudio>()),
      haptics_(std::make_unique<NullHaptics>()),
      ads_(std::make_unique<ScriptedAdService>()),
      analytics_(std::make_unique<RecordingAnalytics>()) {}

Services::~Services() = default;

void Services::UseStoreBackends(std::unique_ptr<StoreBackend> save,
                                std::unique_ptr<StoreBackend> prefs) {
    // Both are checked before either is moved, so a refused call leaves both stores as they were
    // and never swaps just one.
    if (!save || !prefs) {
        LogLine("services", "store backends must come as a pair; keeping the current ones");
        return;
    }
    saves_.UseBackend(std::move(save));
    prefs_.UseBackend(std::move(prefs));
}

void Services::UseSettings(const ServiceSettings& settings) {
    settings_ = settings;
    // This reaches the device installed at this moment; one put in later by UseDevice keeps its
    // own value until settings are applied again.
    device_->internetReachability = settings.reachability;
}

void Services::UseDevice(std::unique_ptr<Device> device) {
    Replace(device_, std::move(device), "device");
}
void Services::UseAudio(std::unique_ptr<AudioOutput> audio) {
    Replace(audio_, std::move(audio), "audio output");
}
void Services::UseHaptics(std::unique_ptr<HapticsOutput> haptics) {
    Replace(haptics_, std::move(haptics), "haptics output");
}
void Services::UseAds(std::unique_ptr<AdService> ads) {
    Replace(ads_, std::move(ads), "ad service");
}
void Services::UseAnalytics(std::unique_ptr<AnalyticsService> analytics) {
    Replace(analytics_, std::move(analytics), "analytics service");
}

void Services::Pump() {
    // The ad service is the only one pumped, so another service whose backend queues callbacks
    // would need its own call here.
    ads_->Pump();
}

}  // namespace sf
