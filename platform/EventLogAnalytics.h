// The analytics service that ships: every event (and the start of each outside service) as
// one JSON line, {"seq":1,"time":12.5,"event":"shelf_unlock","params":{…}}. Lines are
// buffered in memory and appended to the log file when the app pauses or quits (and when the
// buffer grows long), so sending costs a frame nothing but the line itself. The last lines
// are also kept in memory, for the page (which has no file) and for tests.
//
// A log that cannot be written (a read-only folder, a full disk) is reported once; the game
// plays on and the lines stay only in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Function.h"

namespace sf {

class EventLogAnalytics : public AnalyticsService {
public:
    static constexpr size_t kFlushAt = 100;  // buffered lines that trigger an append

    // `path` empty: memory only. `keep`: how many recent lines stay readable.
    explicit EventLogAnalytics(std::string path, size_t keep = 200);
    ~EventLogAnalytics() override;

    // Seconds written as "time"; none given: 0.
    void SetClock(Callback<double()> clock) { clock_ = std::move(clock); }

    void Flush() override;

    const std::string& Path() const { return path_; }
    const std::deque<std::string>& Recent() const { return recent_; }
    // The recent lines as one JSON array, oldest first.
    std::string RecentJson() const;
    size_t Buffered() const { return buffer_.size(); }
    bool WriteFailed() const { return failed_; }

protected:
    void OnStart(std::string_view service) override;
    void OnLogEvent(std::string_view name, std::span<const AnalyticsParam> params) override;

private:
    void Add(std::string line);

    std::string path_;
    size_t keep_;
    Callback<double()> clock_;
    uint64_t seq_ = 0;
    std::vector<std::string> buffer_;
    std::deque<std::string> recent_;
    bool failed_ = false;
};

}  // namespace sf
