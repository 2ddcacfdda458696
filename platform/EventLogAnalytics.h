// The analytics service that ships: every event (and the start of each outside service) as
// one JSON line, {"seq":1,"time":12.5,"event":"shelf_unlock","params":{…}}. Lines are
// buffered in memory and appended to the log file when the app pauses or quits (and when the
// buffer fills), so sending costs a frame nothing but writing the line into memory that was
// set aside at start: a running game allocates nothing for its events. The last lines are
// also kept in memory, for the page (which has no file) and for tests.
//
// A log that cannot be written (a read-only folder, a full disk) is reported once; the game
// plays on and the lines stay only in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Function.h"

namespace sf {

class EventLogAnalytics : public AnalyticsService {
public:
    static constexpr size_t kBufferBytes = 64 * 1024;  // appended to the file when this full
    static constexpr size_t kLineBytes = 512;          // a line's room in the recent lines

    // `path` empty: memory only. `keep`: how many recent lines stay readable.
    explicit EventLogAnalytics(std::string path, size_t keep = 200);
    ~EventLogAnalytics() override;

    // Seconds written as "time"; none given: 0.
    void SetClock(Callback<double()> clock) { clock_ = std::move(clock); }

    void Flush() override;

    const std::string& Path() const { return path_; }
    // The recent lines, oldest first (a copy; for tools and tests).
    std::vector<std::string> Recent() const;
    size_t RecentCount() const { return count_; }
    // The recent lines as one JSON array, oldest first.
    std::string RecentJson() const;
    size_t Buffered() const { return buffered_; }  // lines waiting for the file
    bool WriteFailed() const { return failed_; }

protected:
    void OnStart(std::string_view service) override;
    void OnLogEvent(std::string_view name, std::span<const AnalyticsParam> params) override;

private:
    void BeginLine();
    void Key(std::string_view key);
    void Text(std::string_view text);
    void Number(double value);
    void EndLine();

    std::string path_;
    Callback<double()> clock_;
    uint64_t seq_ = 0;
    std::string line_;    // the line being written
    std::string buffer_;  // lines waiting for the file
    size_t buffered_ = 0;
    std::vector<std::string> recent_;  // a ring of the last lines
    size_t next_ = 0, count_ = 0;
    bool failed_ = false;
};

}  // namespace sf
