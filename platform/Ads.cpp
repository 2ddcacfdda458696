// The callback queue shared by every ad backend.
#include "platform/Ads.h"

#include <utility>

namespace sf {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Count:
            break;
    }
    return "unknown";
}

void AdService::Post(AdEvent event) {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(event));
}

void AdService::Pump() {
    Advance();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        delivering_.swap(queue_);
    }
    // Callbacks that post (a reload after a failure) land in queue_ for the next Pump.
    for (const AdEvent& e : delivering_) callbacks.Invoke(e);
    delivering_.clear();
}

}  // namespace sf
