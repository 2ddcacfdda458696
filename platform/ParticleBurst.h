// ParticleBurst: a one-shot burst of small particles (confetti, sparks) simulated on the CPU.
// Play() throws `count` particles from the object's position; each flies, falls under
// gravity, spins and fades over its lifetime. The renderer draws the live particles as small
// quads. Particles live in world space, so moving the object after Play leaves them where
// they were thrown. Storage is made once (maxParticles) and reused: no allocation per frame.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace sf {

struct Particle {
    Vector3 position{0.0f};  // world space
    Vector3 velocity{0.0f};  // world units per second
    Color color;
    float age = 0;       // seconds since thrown
    float lifetime = 1;  // seconds; the particle is gone at this age
    float size = 0.1f;   // edge of its quad, world units
    float angle = 0;     // spin about its own axis, radians
    float spin = 0;      // radians per second
    // The fraction of its life left, 1 … 0: the renderer fades the last part with it.
    float Remaining() const { return lifetime > 0 ? 1.0f - age / lifetime : 0.0f; }
};

class ParticleBurst : public Component {
public:
    // Room for the default storage at once: a burst switched on mid-play (a purchase's
    // confetti) then makes nothing at its Awake.
    ParticleBurst() { particles_.reserve(static_cast<size_t>(maxParticles)); }
    int count = 60;                // particles per Play; clamped to maxParticles
    int maxParticles = 256;        // storage made at Awake; [Limit: >= 1]
    std::vector<Color> colors;     // picked at random per particle; white when empty
    float lifetime = 1.6f;         // seconds, each particle varies ±25 %
    float speed = 5.0f;            // launch speed, world units per second, varies ±40 %
    float spread = 35.0f;          // degrees off straight up, 0 … 180
    float gravity = 9.0f;          // downward acceleration, world units per second²
    float drag = 1.2f;             // velocity lost per second, as a fraction; flutters confetti
    float size = 0.14f;            // quad edge, world units, varies ±30 %
    Vector3 offset{0.0f};          // launch point relative to the object
    bool useUnscaledTime = false;  // keeps flying while game time is slowed or stopped
    bool playOnEnable = false;     // throws a burst each time the object is switched on
    uint64_t seed = 1;             // own random source, so a burst never shifts the game's

    // Throws a new burst; particles of an earlier one keep flying while storage lasts.
    void Play();
    // Removes every live particle.
    void Clear();
    bool IsPlaying() const { return live_ > 0; }
    size_t LiveCount() const { return live_; }
    // The live particles, in no particular order.
    std::span<const Particle> Particles() const { return {particles_.data(), live_}; }
    // Advances the live particles by dt seconds; LateUpdate calls it with the frame's time.
    void Step(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Inspect(Inspector& v) override;

private:
    void Reserve();

    std::vector<Particle> particles_;  // the first live_ are alive
    size_t live_ = 0;
    Random random_;
    bool seeded_ = false;
};

}  // namespace sf
