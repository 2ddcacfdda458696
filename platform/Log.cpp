#include "platform/Log.h"

#include <cstdio>

namespace sf {

namespace {
thread_local ScopedLogCapture* currentCapture = nullptr;
}

void LogLine(std::string_view tag, std::string_view message) {
    // Text from elsewhere (an SQLite report, a path) may hold line breaks; a run of them
    // becomes one space, so every message stays one line.
    std::string flat;
    if (message.find_first_of("\r\n") != std::string_view::npos) {
        flat.reserve(message.size());
        for (size_t i = 0; i < message.size(); ++i) {
            const bool brk = message[i] == '\n' || message[i] == '\r';
            if (!brk)
                flat += message[i];
            else if (i == 0 || (message[i - 1] != '\n' && message[i - 1] != '\r'))
                flat += ' ';
        }
        message = flat;
    }
    if (currentCapture) {
        std::string line(tag);
        line += ": ";
        line += message;
        currentCapture->lines.push_back(std::move(line));
        return;
    }
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

ScopedLogCapture::ScopedLogCapture() : previous_(currentCapture) {
    currentCapture = this;
}
ScopedLogCapture::~ScopedLogCapture() {
    currentCapture = previous_;
}

bool ScopedLogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace sf
