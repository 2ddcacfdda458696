#include "platform/Log.h"

#include <cstdio>

namespace sf {

namespace {
thread_local ScopedLogCapture* currentCapture = nullptr;
}

void LogLine(std::string_view tag, std::string_view message) {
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
