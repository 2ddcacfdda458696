/*
 * Live particles sit packed at the front of one array, with live_ marking where they end. Play
 * fills slots from that mark on, LateUpdate hands the frame's time to Step, and Step closes the
 * gap whenever a particle expires. Play, Step and Clear all move the same mark, so an index into
 * the array does not stay with one particle between frames.
 */
#include "platform/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sf {

namespace {

// The factor lies evenly around 1: a speed of 5 with fraction 0.4 gives 3 to 7.
float Vary(Random& r, float value, float fraction) {
    return value * (1.0f + r.Range(-fraction, fraction));
}

}  // namespace

void ParticleBurst::Awake() {
    Reserve();
}

void ParticleBurst::Reserve() {
    if (maxParticles < 1) {
        LogLine("particles", "maxParticles must be at least 1; using 1");
        maxParticles = 1;
    }
    // When the store shrinks, particles beyond the new end are dropped and live_ is pulled back to
    // fit.
    if (particles_.size() != static_cast<size_t>(maxParticles)) {  // allocates only on a change
        particles_.resize(static_cast<size_t>(maxParticles));
        live_ = std::min(live_, particles_.size());
    }
}

void ParticleBurst::Play() {
    Reserve();  // made at Awake; again only if maxParticles was changed since
    // Seeded on the first Play only, so later bursts carry on the sequence and differ from each
    // other; changing seed after that has no effect.
    if (!seeded_) {
        random_.Seed(seed);
        seeded_ = true;
    }
    const Vector3 origin = transform().TransformPoint(offset);
    const int wanted = std::clamp(count, 0, maxParticles);
    const float maxTilt = std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad;
    for (int i = 0; i < wanted; ++i) {
        // A full store overwrites earlier particles: the newest burst is the one seen.
        const size_t slot =
            live_ < particles_.size() ? live_++ : static_cast<size_t>(i) % particles_.size();
        Particle& p = particles_[slot];
        // With spread 35, a draw of 0.25 tilts by half the limit, 17.5 degrees.
        const float tilt = maxTilt * std::sqrt(random_.Value());  // even over the cone's cap
        const float turn = random_.Range(0.0f, 6.2831853f);
        const Vector3 dir(std::sin(tilt) * std::cos(turn), std::cos(tilt),
                          std::sin(tilt) * std::sin(turn));
        p.position = origin;
        p.velocity = dir * Vary(random_, speed, 0.4f);
        p.color =
            colors.empty()
                ? Color{}
                : colors[static_cast<size_t>(random_.Range(0, static_cast<int>(colors.size())))];
        p.age = 0;
        // The floor keeps a zero or negative lifetime from making particles that expire at once.
        p.lifetime = std::max(0.05f, Vary(random_, lifetime, 0.25f));
        p.size = Vary(random_, size, 0.3f);
        p.angle = random_.Range(0.0f, 6.2831853f);
        p.spin = random_.Range(-9.0f, 9.0f);
    }
}

void ParticleBurst::Clear() {
    live_ = 0;
}

void ParticleBurst::Step(float dt) {
    if (dt <= 0 || live_ == 0) return;
    // Held at zero because a long frame (drag * dt above 1) would otherwise reverse the velocity.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (size_t i = 0; i < live_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put, so the particle moved into this slot is still stepped this frame.
            p = particles_[--live_];  // swap with the last live one; order does not matter
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        ++i;
    }
}

void ParticleBurst::LateUpdate() {
    const Time& t = GetWorld().time;
    Step(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleBurst::OnEnable() {
    if (playOnEnable) Play();
}

// Switching the object on again therefore starts with no leftovers.
void ParticleBurst::OnDisable() { Clear(); }

void ParticleBurst::Inspect(Inspector& v) {
    v.Field("count", count);
    v.Field("maxParticles", maxParticles);
    v.Field("lifetime", lifetime);
    v.Field("speed", speed);
    v.Field("spread", spread);
    v.Field("gravity", gravity);
    v.Field("size", size);
    v.Field("playOnEnable", playOnEnable);
    v.Field("liveParticles", live_);
}

}  // namespace sf
