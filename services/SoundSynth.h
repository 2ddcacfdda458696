// The game's twelve sound effects, synthesized at start so the game ships no sound files.
// Each effect is short mono PCM in -1 … 1 at kSynthSampleRate; the same effect always gives
// the same samples.
#pragma once

#include <vector>

#include "core/Enums.h"

namespace sf {

inline constexpr int kSynthSampleRate = 22050;

// Samples of one effect; empty for SFXType::None and values outside the table.
std::vector<float> SynthesizeEffect(SFXType kind);

}  // namespace sf
