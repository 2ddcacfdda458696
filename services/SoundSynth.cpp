/*
 * Computes the sound effects as sample buffers from sines, sawtooths and seeded noise.
 * SynthesizeEffect picks a generator and its parameters by kind. A generator sizes its buffer with
 * Samples, turns index i into the time t = i / kRate, and multiplies the raw wave by an envelope
 * or fade. Noise is a local object in the generators that use it, so its sequence restarts with
 * each clip and does not depend on the order in which clips are made.
 */
#include "services/SoundSynth.h"

#include <cmath>
#include <cstdint>

namespace sf {

namespace {

// One full turn in radians: a tone of f hertz advances its phase by kTau * f / kRate per sample.
constexpr float kTau = 6.2831853f;
constexpr float kRate = static_cast<float>(kSynthSampleRate);

// A repeatable noise source, so every start gives the same clips.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32 by definition, and the sequence relies on that
        // wrap.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 0 to 16777215, which a float holds exactly; the division
        // gives 0 to just under 2, and the subtraction moves that to -1 up to just under 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Rounds down: 0.09 s * 22050 is 1984.5, which gives 1984 samples.
size_t Samples(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

// Exponential decay envelope with a 3 ms attack, so clips start without a click.
float Envelope(float t, float decay) {
    // The factor is 0 at t = 0 and reaches 1 after about 66 samples. t must not be negative, or
    // the factor would turn negative as well.
    const float attack = t < 0.003f ? t / 0.003f : 1.0f;
    return attack * std::exp(-t * decay);
}

// A tone whose frequency glides from f0 to f1 over the clip.
std::vector<float> Glide(float seconds, float f0, float f1, float decay, float square = 0) {
    std::vector<float> out(Samples(seconds));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = f0 + (f1 - f0) * (t / seconds);
        // The phase is summed step by step because f changes. Using sin(kTau * f * t) instead
        // would sweep twice as far: a glide from 420 to 950 would end sounding like 1480.
        phase += kTau * f / kRate;
        const float s = std::sin(phase);
        // Drives the sine into tanh, which flattens its peaks towards a square wave while staying
        // within -1 and 1. A square of 0.6 multiplies the sine by 5.8 first; 0 leaves it pure.
        const float shaped = square > 0 ? std::tanh(s * (1 + 8 * square)) : s;
        out[i] = shaped * Envelope(t, decay);
    }
    return out;
}

// Notes one after another, each a decaying bell tone with one overtone.
std::vector<float> Arpeggio(const std::vector<float>& notes, float noteSeconds, float tail) {
    std::vector<float> out(Samples(noteSeconds * static_cast<float>(notes.size()) + tail));
    for (size_t n = 0; n < notes.size(); ++n) {
        const size_t start = Samples(noteSeconds * static_cast<float>(n));
        // Runs to the end of the clip and not to the next note, so earlier notes ring on under
        // later ones and += mixes them. Three notes of 0.07 s with a tail of 0.25 s make 0.46 s;
        // the last starts at 0.14 s and has 0.32 s to fade.
        for (size_t i = start; i < out.size(); ++i) {
            const float t = static_cast<float>(i - start) / kRate;
            const float f = notes[n];
            out[i] += 0.5f * (std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2 * f * t)) *
                      Envelope(t, 7.0f);
        }
    }
    return out;
}

// smoothing belongs between 0 and 1: at 1 the noise passes unfiltered, and smaller values take
// away more of the high end and of the loudness, which the factor 2 partly restores.
std::vector<float> NoiseBurst(float seconds, float decay, float smoothing) {
    std::vector<float> out(Samples(seconds));
    Noise noise;
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += (noise.Next() - low) * smoothing;  // one-pole low-pass: softer, thud-like
        out[i] = low * Envelope(t, decay) * 2.0f;
    }
    return out;
}

std::vector<float> DoorCreak() {
    std::vector<float> out(Samples(0.55f));
    Noise noise;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = 110 + 35 * std::sin(kTau * 3.1f * t) + 20 * t;
        phase += kTau * f / kRate;
        // Turns the phase into a sawtooth from -1 to 1 by taking the distance to the nearest whole
        // turn: a quarter turn gives 0.5, three quarters give -0.5.
        const float saw = 2 * (phase / kTau - std::floor(phase / kTau + 0.5f));
        const float grain = 0.6f + 0.4f * std::sin(kTau * 28 * t);  // the stick-slip of a hinge
        // Half a sine wave spread over the clip fades it in and out. Its 0.55 must match the
        // length passed to Samples, or the clip would end abruptly.
        out[i] = (0.6f * saw + 0.15f * noise.Next()) * grain * std::sin(3.1416f * t / 0.55f);
    }
    return out;
}

std::vector<float> PaperFlutter() {
    std::vector<float> out(Samples(0.22f));
    Noise noise;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Swings between 0 and 1 forty times a second, chopping the noise into separate flaps.
        const float flaps = 0.5f + 0.5f * std::sin(kTau * 40 * t);
        out[i] = noise.Next() * flaps * Envelope(t, 14.0f) * 0.7f;
    }
    return out;
}

std::vector<float> CashRegister() {
    std::vector<float> out(Samples(0.6f));
    Noise noise;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float click = t < 0.02f ? noise.Next() * (1 - t / 0.02f) : 0.0f;
        // The bell has its own clock starting 0.05 s into the clip, so its attack begins at zero
        // there. Before that bellT is negative, and the test below keeps it away from Envelope.
        const float bellT = t - 0.05f;
        const float bell =
            bellT > 0 ? (std::sin(kTau * 2093 * bellT) + 0.6f * std::sin(kTau * 3136 * bellT)) *
                            Envelope(bellT, 6.0f) * 0.5f
                      : 0.0f;
        out[i] = 0.6f * click + bell;
    }
    return out;
}

std::vector<float> Engine() {
    std::vector<float> out(Samples(1.2f));
    Noise noise;
    float phase = 0, low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTau * (48 + 6 * std::sin(kTau * 1.5f * t)) / kRate;
        const float saw = 2 * (phase / kTau - std::floor(phase / kTau + 0.5f));
        low += (noise.Next() - low) * 0.05f;
        const float chug = 0.7f + 0.3f * std::sin(kTau * 9 * t);
        // Each min caps a ramp at 1: up over the first 0.15 s, down over the last 0.3 s. At t =
        // 1.05 the second gives 0.15 / 0.3 = 0.5. The 1.2 repeats the clip length above and has to
        // change with it.
        const float fade = std::min(1.0f, t / 0.15f) * std::min(1.0f, (1.2f - t) / 0.3f);
        out[i] = (0.6f * saw + 0.8f * low) * chug * fade;
    }
    return out;
}

std::vector<float> Horn() {
    std::vector<float> out(Samples(0.6f));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Two tones are summed first and then pushed through tanh together, which adds the harsh
        // mixed overtones that shaping them separately would not give.
        const float two = std::tanh(3 * (std::sin(kTau * 349 * t) + std::sin(kTau * 440 * t)));
        const float gate = std::min(1.0f, t / 0.02f) * std::min(1.0f, (0.6f - t) / 0.05f);
        out[i] = 0.5f * two * gate;
    }
    return out;
}

}  // namespace

std::vector<float> SynthesizeEffect(SFXType kind) {
    switch (kind) {
        case SFXType::PickItems:
            return Glide(0.09f, 420, 950, 30);
        case SFXType::DeliveryItems:
            return Glide(0.1f, 620, 280, 28);
        case SFXType::CashierSpawn:
            return Arpeggio({1047, 1319, 1568}, 0.07f, 0.25f);
        case SFXType::DoorCreak:
            return DoorCreak();
        case SFXType::FootStep:
            return NoiseBurst(0.06f, 60, 0.15f);
        case SFXType::MoneyThrow:
            return PaperFlutter();
        case SFXType::MoneyCashRegister:
            return CashRegister();
        case SFXType::MoneyExpense:
            return Glide(0.12f, 1200, 1650, 22, 0.6f);
        case SFXType::ShelfUnlock:
            return Arpeggio({523, 659, 784, 1047}, 0.09f, 0.35f);
        case SFXType::TruckEngine:
            return Engine();
        case SFXType::TruckHorn:
            return Horn();
        case SFXType::ButtonSound:
            // Decay and length work together: 0.035 s * 90 leaves exp(-3.15), about 4 % of the
            // level, at the cut. A lower decay would need a longer clip to end without a click.
            return Glide(0.035f, 1000, 900, 90);
        default:
            return {};
    }
}

}  // namespace sf
