// Silent sound output that records every play, for tests to assert on and for shop-sim.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace sf {

struct AudioPlay {
    ClipId clip = kNoClip;
    float volume = 0;
};

class NullAudio : public AudioOutput {
public:
    // Plays kept in order; later ones are only counted, so a long run's memory stays flat.
    static constexpr size_t kMaxRecordedPlays = 4096;

    NullAudio() { plays_.reserve(kMaxRecordedPlays); }

    const std::vector<AudioPlay>& Plays() const { return plays_; }
    size_t TotalPlays() const { return totalPlays_; }
    int PlayCount(std::string_view clipName) const;  // among the recorded plays
    void ClearPlays();

protected:
    void OnClipRegistered(ClipId, std::span<const float>, int) override {}
    void OnPlay(ClipId clip, float volume) override;

private:
    std::vector<AudioPlay> plays_;
    size_t totalPlays_ = 0;
};

}  // namespace sf
