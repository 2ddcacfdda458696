// The JSON Lines event log, written into storage reserved at start.
#include "platform/EventLogAnalytics.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"

namespace sf {

// The ring gets its full size here, as `keep` empty strings with room set aside; 0 leaves it empty
// and EndLine skips it. The file buffer is reserved only when there is a file.
EventLogAnalytics::EventLogAnalytics(std::string path, size_t keep)
    : path_(std::move(path)), recent_(keep) {
    line_.reserve(kLineBytes);
    if (!path_.empty()) buffer_.reserve(kBufferBytes);
    for (std::string& r : recent_) r.reserve(kLineBytes);
}

EventLogAnalytics::~EventLogAnalytics() {
    Flush();
}

void EventLogAnalytics::Text(std::string_view text) {
    line_ += '"';
    for (const char ch : text) {
        // The unsigned value keeps UTF-8 bytes out of the escape branch below where char is
        // signed.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            line_ += '\\';
            line_ += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            line_ += escaped;
        } else {
            line_ += ch;  // UTF-8 passes as it is
        }
    }
    line_ += '"';
}

void EventLogAnalytics::Key(std::string_view key) {
    Text(key);
    line_ += ':';
}

void EventLogAnalytics::Number(double value) {
    if (!std::isfinite(value)) {
        line_ += "null";  // JSON has no infinities
        return;
    }
    char text[32];
    // Ten significant digits print a 32-bit integer in full and drop trailing zeros: 12.5 stays
    // 12.5 and 3.0 becomes 3.
    std::snprintf(text, sizeof text, "%.10g", value);
    line_ += text;
}

// Leaves the JSON object open: the caller adds its own fields, each starting with a comma, and
// EndLine closes it. Starts and events share one sequence, which begins at 1.
void EventLogAnalytics::BeginLine() {
    line_.clear();
    line_ += "{\"seq\":";
    Number(static_cast<double>(++seq_));
    line_ += ",\"time\":";
    Number(clock_ ? clock_() : 0.0);
}

void EventLogAnalytics::EndLine() {
    line_ += '}';
    if (!recent_.empty()) {
        // assign reuses the slot's storage, so a line within its capacity allocates nothing. next_
        // is the slot to overwrite, which holds the oldest line once the ring is full.
        recent_[next_].assign(line_);
        next_ = (next_ + 1) % recent_.size();
        if (count_ < recent_.size()) ++count_;
    }
    if (path_.empty() || failed_) return;
    // The 1 is for the newline. Flushing before the append keeps the buffer within its reserve, as
    // long as one line alone fits.
    if (buffer_.size() + line_.size() + 1 > kBufferBytes) Flush();
    buffer_ += line_;
    buffer_ += '\n';
    ++buffered_;
}

void EventLogAnalytics::OnStart(std::string_view service) {
    BeginLine();
    line_ += ",\"start\":";
    Text(service);
    EndLine();
}

void EventLogAnalytics::OnLogEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    BeginLine();
    line_ += ",\"event\":";
    Text(name);
    line_ += ",\"params\":{";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) line_ += ',';
        Key(params[i].key);
        const AnalyticsValue& v = params[i].value;
        switch (v.type) {
            case AnalyticsValue::Type::String:
                Text(v.text);
                break;
            case AnalyticsValue::Type::Int:
                Number(v.intValue);
                break;
            case AnalyticsValue::Type::Float:
                Number(v.floatValue);
                break;
            case AnalyticsValue::Type::Bool:
                line_ += v.boolValue ? "true" : "false";
                break;
        }
    }
    line_ += '}';
    EndLine();
}

void EventLogAnalytics::Flush() {
    if (buffer_.empty() || path_.empty() || failed_) return;
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    // errno is saved at once, before a later call can change it.
    const int openError = f ? 0 : errno;
    bool ok = f && std::fwrite(buffer_.data(), 1, buffer_.size(), f) == buffer_.size();
    // fclose writes out what the stream still holds, so a full disk may show up only here.
    if (f && std::fclose(f) != 0) ok = false;
    const int error = openError ? openError : errno;
    buffer_.clear();  // keeps its capacity
    buffered_ = 0;
    if (ok) return;
    // From now on EndLine fills only the ring and Flush returns at once, so the failure is logged
    // a single time.
    failed_ = true;
    LogLine("analytics", "cannot write the event log '" + path_ + "' (" + std::strerror(error) +
                             "); events are kept in memory only");
}

std::vector<std::string> EventLogAnalytics::Recent() const {
    std::vector<std::string> out;
    // Steps back count_ slots from next_; adding the size first keeps the unsigned sum from
    // wrapping. With 3 slots, next_ 2 and count_ 2 it gives 0; when full with next_ 1 it gives 1.
    // The divisor 1 avoids a division by zero when no lines are kept.
    const size_t first = (next_ + recent_.size() - count_) % (recent_.empty() ? 1 : recent_.size());
    for (size_t i = 0; i < count_; ++i) out.push_back(recent_[(first + i) % recent_.size()]);
    return out;
}

std::string EventLogAnalytics::RecentJson() const {
    std::string out = "[";
    // Each line is already a complete JSON object, so joining them with commas is enough.
    const std::vector<std::string> lines = Recent();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += ',';
        out += lines[i];
    }
    out += ']';
    return out;
}

}  // namespace sf
