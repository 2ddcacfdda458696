// One-line diagnostics on stderr, each prefixed with its module tag ("save: cannot open …").
// Line breaks inside a message are printed as spaces.
// Tests capture the lines instead of letting them reach stderr.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf {

void LogLine(std::string_view tag, std::string_view message);

// While alive, log lines on this thread go into `lines` instead of stderr.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    bool Contains(std::string_view text) const;

    std::vector<std::string> lines;

private:
    ScopedLogCapture* previous_;
};

}  // namespace sf
