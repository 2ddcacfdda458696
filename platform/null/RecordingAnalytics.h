// Analytics that keep every event in memory, for tests and shop-sim reports.
#pragma once

#include <string>
#include <vector>

#include "platform/Analytics.h"

namespace sf {

struct RecordedEvent {
    std::string name;
    std::vector<AnalyticsParam> params;
    const AnalyticsValue* Find(std::string_view key) const;  // null when absent
};

class RecordingAnalytics : public AnalyticsService {
public:
    const std::vector<RecordedEvent>& Events() const { return events_; }
    int Count(std::string_view name) const;
    const RecordedEvent* Last(std::string_view name) const;  // null when never sent
    int FlushCount() const { return flushes_; }
    void Clear() { events_.clear(); }

    void Flush() override { ++flushes_; }

protected:
    void OnStart(std::string_view service) override;
    void OnLogEvent(std::string_view name, std::span<const AnalyticsParam> params) override;

private:
    std::vector<RecordedEvent> events_;
    int flushes_ = 0;
};

}  // namespace sf
