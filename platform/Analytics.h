// The outside analytics services behind one sink: named events with a few typed parameters,
// the start of each named service (analytics, game analytics, social, attribution) once the
// player has consented, and a flush on pause and quit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sf {

struct AnalyticsValue {
    enum class Type : uint8_t { String, Int, Float, Bool };

    AnalyticsValue(const char* s) : type(Type::String), text(s ? s : "") {}
    AnalyticsValue(std::string_view s) : type(Type::String), text(s) {}
    AnalyticsValue(std::string s) : type(Type::String), text(std::move(s)) {}
    AnalyticsValue(int32_t v) : type(Type::Int), intValue(v) {}
    AnalyticsValue(float v) : type(Type::Float), floatValue(v) {}
    AnalyticsValue(double v) : type(Type::Float), floatValue(static_cast<float>(v)) {}
    AnalyticsValue(bool v) : type(Type::Bool), boolValue(v) {}

    Type type;
    std::string text;
    int32_t intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
};

struct AnalyticsParam {
    // A literal, as every parameter name of the outside services is: a view, so that building
    // an event at a purchase allocates nothing.
    std::string_view key;
    AnalyticsValue value;
};

class AnalyticsService {
public:
    AnalyticsService() { started_.reserve(8); }  // the few services start while playing
    virtual ~AnalyticsService() = default;

    // Starts one outside service by name; starting one twice is harmless.
    void Start(std::string_view service);
    bool IsStarted(std::string_view service) const;
    // Reports one event; an empty name is refused with a line.
    void LogEvent(std::string_view name, std::span<const AnalyticsParam> params);
    void LogEvent(std::string_view name, std::initializer_list<AnalyticsParam> params = {}) {
        LogEvent(name, std::span<const AnalyticsParam>(params.begin(), params.size()));
    }
    // Sends what is buffered; called when the app pauses and quits.
    virtual void Flush() = 0;

private:
    std::vector<std::string> started_;

protected:
    virtual void OnStart(std::string_view service) = 0;
    virtual void OnLogEvent(std::string_view name, std::span<const AnalyticsParam> params) = 0;
};

}  // namespace sf
