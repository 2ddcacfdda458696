// The checks in front of every analytics backend.
#include "platform/Analytics.h"

#include "platform/Log.h"

namespace sf {

// The name is remembered once, before the backend hears of it, so IsStarted is already true inside
// OnStart. The hook itself runs on every call, repeated names included.
void AnalyticsService::Start(std::string_view service) {
    if (service.empty()) {
        LogLine("analytics", "cannot start a service without a name");
        return;
    }
    if (!IsStarted(service)) started_.emplace_back(service);
    OnStart(service);
}

bool AnalyticsService::IsStarted(std::string_view service) const {
    for (const std::string& s : started_)
        if (s == service) return true;
    return false;
}

// Only the name is checked: events pass through whether or not any service was started.
void AnalyticsService::LogEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    if (name.empty()) {
        LogLine("analytics", "dropping an event without a name");
        return;
    }
    OnLogEvent(name, params);
}

}  // namespace sf
