// Sound output: clips registered once as mono float samples, then played at a volume. The
// checks live here; a backend (OpenAL, Web Audio, platform/null's recorder) implements the
// two hooks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

using ClipId = int32_t;  // 0 is no clip
inline constexpr ClipId kNoClip = 0;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Registers mono PCM in -1 … 1 at `sampleRate` Hz. A name registered again keeps its id
    // and takes the new samples. Returns kNoClip (with a line) on bad input.
    ClipId RegisterClip(std::string_view name, std::span<const float> samples, int sampleRate);
    // Plays the clip once; volume is clamped to 0 … 1. Nothing plays while muted.
    void Play(ClipId clip, float volume);
    // Held by whatever covers the game (a full-screen ad): no new sound starts meanwhile.
    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }

    ClipId FindClip(std::string_view name) const;  // kNoClip when not registered
    std::string_view ClipName(ClipId clip) const;  // empty for an unknown id
    size_t ClipCount() const { return names_.size(); }

protected:
    virtual void OnClipRegistered(ClipId clip, std::span<const float> samples, int sampleRate) = 0;
    virtual void OnPlay(ClipId clip, float volume) = 0;

private:
    std::vector<std::string> names_;  // id − 1 → name
    bool muted_ = false;
};

}  // namespace sf
