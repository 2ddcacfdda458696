// The checks in front of every sound backend.
#include "platform/Audio.h"

#include <cmath>

#include "platform/Log.h"

namespace sf {

ClipId AudioOutput::RegisterClip(std::string_view name, std::span<const float> samples,
                                 int sampleRate) {
    if (name.empty() || samples.empty() || sampleRate <= 0) {
        LogLine("audio", "cannot register clip '" + std::string(name) +
                             "': it needs a name, samples "
                             "and a sample rate above 0");
        return kNoClip;
    }
    ClipId id = FindClip(name);
    // Ids are list positions plus one, so the first clip gets 1 and 0 stays free for kNoClip.
    // Names are never removed, which keeps handed-out ids valid.
    if (id == kNoClip) {
        names_.emplace_back(name);
        id = static_cast<ClipId>(names_.size());
    }
    OnClipRegistered(id, samples, sampleRate);
    return id;
}

void AudioOutput::Play(ClipId clip, float volume) {
    // Tested before the mute, so a bad id is logged even while muted.
    if (clip <= 0 || static_cast<size_t>(clip) > names_.size()) {
        LogLine("audio", "no clip with id " + std::to_string(clip) + "; nothing played");
        return;
    }
    if (muted_) return;
    // NaN fails both comparisons of the clamp below and would reach the backend unchanged.
    if (std::isnan(volume)) volume = 0;
    OnPlay(clip, volume < 0 ? 0 : volume > 1 ? 1 : volume);
}

ClipId AudioOutput::FindClip(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<ClipId>(i + 1);
    return kNoClip;
}

// The view points into names_, so registering another new clip may invalidate it; copy the name to
// keep it.
std::string_view AudioOutput::ClipName(ClipId clip) const {
    if (clip <= 0 || static_cast<size_t>(clip) > names_.size()) return {};
    return names_[static_cast<size_t>(clip - 1)];
}

}  // namespace sf
