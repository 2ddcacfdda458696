// The null device and the address check shared by every front end.
#include "platform/Device.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Log.h"

namespace sf {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may go into a log line: one line, not too long.
std::string Printable(std::string_view address) {
    constexpr size_t kMax = 80;
    std::string s;
    for (size_t i = 0; i < address.size() && i < kMax; ++i) {
        // Read as unsigned so that UTF-8 bytes from 0x80 up pass unchanged even where char is
        // signed; a line break turns into '?'.
        const auto c = static_cast<unsigned char>(address[i]);
        s += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (address.size() > kMax) s += "...";
    return s;
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
    size_t rest = 0;
    if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    if (address.size() == rest) return false;
    for (const char ch : address) {
        // Without the cast, a signed char would make UTF-8 bytes negative, and they would be
        // refused as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

Device::Device() : start_(std::chrono::steady_clock::now()) {}

bool Device::OpenURL(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        LogLine("device",
                "refusing to open '" + Printable(address) + "': only http and https addresses");
        return false;
    }
    opened_.emplace_back(address);
    // The stored copy is passed because the hook takes a std::string. It is a reference into
    // opened_, so it may dangle once another address is added.
    OpenInBrowser(opened_.back());
    return true;
}

void Device::SetTargetFrameRate(int framesPerSecond) {
    // -1 gets through as the platform's own rate; 0 and anything below -1 leave the previous rate
    // in force.
    if (framesPerSecond == 0 || framesPerSecond < -1) {
        LogLine("device", "target frame rate " + std::to_string(framesPerSecond) +
                              " is not a rate; keeping " + std::to_string(targetFrameRate_));
        return;
    }
    targetFrameRate_ = framesPerSecond;
}

double Device::RealtimeSinceStartup() const {
    // A steady clock never runs backwards, so setting the system's time does not disturb the
    // result.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Device::ReleaseFreeMemory() {
    ++memoryReleases_;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace sf
