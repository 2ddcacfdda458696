// The device as the game sees it: internet reachability, opening an address in the browser,
// the target frame rate, the multi-touch switch and a real-time clock. This class is the null
// device (it records what it was asked to open); front ends derive from it to open a real
// browser.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

enum class Reachability : uint8_t { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

class Device {
public:
    Device();
    virtual ~Device() = default;

    // Settings a front end or a test sets; the game reads them.
    Reachability internetReachability = Reachability::ViaLocalAreaNetwork;
    bool multiTouchEnabled = true;  // the front end copies it into the world's input

    bool IsInternetReachable() const { return internetReachability != Reachability::NotReachable; }

    // Opens an http:// or https:// address; anything else is refused with one line.
    bool OpenURL(std::string_view address);
    const std::vector<std::string>& OpenedURLs() const { return opened_; }

    // Frames a second the front end should aim for; -1 is the platform's own rate.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return targetFrameRate_; }

    // Seconds since the device was made, on a clock that game time scaling does not touch.
    virtual double RealtimeSinceStartup() const;

    // Hands the heap pages the game has freed back to the system, as a phone app does before
    // something memory-hungry (a full-screen ad) takes the screen. Nothing the game holds is
    // touched, so nothing needs allocating again afterwards. Where the C library cannot do it
    // (the page), it only counts.
    void ReleaseFreeMemory();
    int MemoryReleases() const { return memoryReleases_; }

protected:
    // The front end's browser; the address is already checked.
    virtual void OpenInBrowser(const std::string& address) { (void)address; }

private:
    std::vector<std::string> opened_;
    int targetFrameRate_ = -1;
    int memoryReleases_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// Whether `address` is one the device may open: http or https with something after it, and
// no spaces or control characters (front ends hand it to other programs).
bool IsOpenableAddress(std::string_view address);

}  // namespace sf
