// The recording analytics sink.
#include "platform/null/RecordingAnalytics.h"

namespace sf {

const AnalyticsValue* RecordedEvent::Find(std::string_view key) const {
    // With a repeated key the first match wins; the pointer leads into params and is good only
    // while this event stays in place.
    for (const AnalyticsParam& p : params)
        if (p.key == key) return &p.value;
    return nullptr;
}

int RecordingAnalytics::Count(std::string_view name) const {
    int n = 0;
    for (const RecordedEvent& e : events_) n += e.name == name;
    return n;
}

const RecordedEvent* RecordingAnalytics::Last(std::string_view name) const {
    // Searching from the back finds the newest match first. The result points into events_, so
    // logging another event or calling Clear() can invalidate it.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void RecordingAnalytics::OnStart(std::string_view service) {
    (void)service;  // the base keeps the names
}

void RecordingAnalytics::OnLogEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    events_.push_back(
        {std::string(name), std::vector<AnalyticsParam>(params.begin(), params.end())});
}

}  // namespace sf
