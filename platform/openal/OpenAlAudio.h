// Sound through OpenAL Soft: each clip becomes one 16-bit mono buffer; a play takes a free
// source from a small pool (so effects overlap), or the one that started longest ago when
// all are busy. With no sound device the game runs silent.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Audio.h"

namespace sf {

class OpenAlAudio : public AudioOutput {
public:
    static constexpr size_t kSources = 16;  // effects heard at once

    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // The default device; null when there is none.
    static std::unique_ptr<OpenAlAudio> Open();
    size_t PlayingCount() const;  // sources playing now

protected:
    void OnClipRegistered(ClipId clip, std::span<const float> samples, int sampleRate) override;
    void OnPlay(ClipId clip, float volume) override;

private:
    OpenAlAudio() = default;
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::array<unsigned, kSources> sources_{};
    std::array<uint64_t, kSources> startedAt_{};  // play counter when each source started
    uint64_t plays_ = 0;
    std::vector<unsigned> buffers_;  // clip id − 1 → buffer, 0 while none
    std::vector<int16_t> scratch_;
};

// The sound output for a desktop front end: OpenAL on the default device, or — with one line
// on stderr ("audio: no sound device; running silent") — a silent one.
std::unique_ptr<AudioOutput> OpenDesktopAudio();

}  // namespace sf
