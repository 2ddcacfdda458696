// The JSON Lines event log.
#include "platform/EventLogAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace sf {

namespace {

nlohmann::json ValueJson(const AnalyticsValue& v) {
    switch (v.type) {
        case AnalyticsValue::Type::String:
            return v.text;
        case AnalyticsValue::Type::Int:
            return v.intValue;
        case AnalyticsValue::Type::Float:
            return v.floatValue;
        case AnalyticsValue::Type::Bool:
            return v.boolValue;
    }
    return nullptr;
}

}  // namespace

EventLogAnalytics::EventLogAnalytics(std::string path, size_t keep)
    : path_(std::move(path)), keep_(keep) {}

EventLogAnalytics::~EventLogAnalytics() {
    Flush();
}

void EventLogAnalytics::Add(std::string line) {
    recent_.push_back(line);
    while (recent_.size() > keep_) recent_.pop_front();
    if (path_.empty() || failed_) return;
    buffer_.push_back(std::move(line));
    if (buffer_.size() >= kFlushAt) Flush();
}

void EventLogAnalytics::OnStart(std::string_view service) {
    nlohmann::json j = {
        {"seq", ++seq_}, {"time", clock_ ? clock_() : 0.0}, {"start", std::string(service)}};
    Add(j.dump());
}

void EventLogAnalytics::OnLogEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    nlohmann::json p = nlohmann::json::object();
    for (const AnalyticsParam& param : params) p[param.key] = ValueJson(param.value);
    nlohmann::json j = {{"seq", ++seq_},
                        {"time", clock_ ? clock_() : 0.0},
                        {"event", std::string(name)},
                        {"params", std::move(p)}};
    // Invalid UTF-8 in a text is replaced rather than thrown about.
    Add(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void EventLogAnalytics::Flush() {
    if (buffer_.empty() || path_.empty() || failed_) return;
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    bool ok = f != nullptr;
    const int openError = ok ? 0 : errno;
    for (size_t i = 0; ok && i < buffer_.size(); ++i)
        ok = std::fputs(buffer_[i].c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
    if (f && std::fclose(f) != 0) ok = false;
    buffer_.clear();
    if (ok) return;
    failed_ = true;
    const int error = openError ? openError : errno;
    LogLine("analytics", "cannot write the event log '" + path_ + "' (" + std::strerror(error) +
                             "); events are kept in memory only");
}

std::string EventLogAnalytics::RecentJson() const {
    std::string out = "[";
    for (size_t i = 0; i < recent_.size(); ++i) {
        if (i) out += ',';
        out += recent_[i];
    }
    out += ']';
    return out;
}

}  // namespace sf
