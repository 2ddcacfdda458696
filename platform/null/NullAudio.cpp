// The recording sound output.
#include "platform/null/NullAudio.h"

namespace sf {

int NullAudio::PlayCount(std::string_view clipName) const {
    const ClipId id = FindClip(clipName);
    int n = 0;
    // When FindClip gives kNoClip nothing is counted, not even records that carry kNoClip
    // themselves.
    for (const AudioPlay& p : plays_) n += p.clip == id && id != kNoClip;
    return n;
}

void NullAudio::ClearPlays() {
    plays_.clear();
    totalPlays_ = 0;
}

void NullAudio::OnPlay(ClipId clip, float volume) {
    ++totalPlays_;
    // After 5000 plays the total is 5000, while plays_ holds the first 4096.
    if (plays_.size() < kMaxRecordedPlays) plays_.push_back({clip, volume});
}

}  // namespace sf
