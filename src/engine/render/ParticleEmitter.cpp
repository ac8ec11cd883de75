/*
 * Spawns, moves and retires the particles of an emitter. Activation lists it with the particle
 * system, which then calls simulate; play only resets the clock and arms a burst. simulate moves
 * the existing particles first, then emits the armed burst, then walks through the frame's time
 * adding particles by rate and a burst for each new loop. stop ends emission but leaves live
 * particles to age out, while deactivation also clears them.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace sf {

namespace {

float Sane(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// The factor that brings a range whose larger end is `most` within `limit` (1 without one).
float Fit(float most, float limit) {
    // A largest value of 10 under a limit of 4 gives 0.4. A zero, negative or non-finite limit
    // counts as none.
    limit = Sane(limit, 0);
    return limit > 0 && most > limit ? limit / most : 1.0f;
}

// Most loop cycles one frame may run through (a tiny duration must not stall a frame).
constexpr int kMaxCyclesPerFrame = 16;

}  // namespace

float ParticleEmitter::random01() {
    // A zero state means not seeded yet.
    if (rng_ == 0) {
        // Seeded from the emitter's own handle: the same emitter in the same run looks the same.
        Handle h = handle();
        rng_ = (static_cast<uint64_t>(h.index) << 32 | h.gen) * 0x2545F4914F6CDD1Dull + 1;
    }
    // The top 24 bits divided by 2^24: a float holds each such value exactly, so the result stays
    // below 1.
    return static_cast<float>(SplitMix(rng_) >> 40) * (1.0f / 16777216.0f);
}

float ParticleEmitter::lifetime() const {
    const float life = Sane(startLifetime, 0);
    return life * Fit(life, lifetimeLimit);
}

void ParticleEmitter::play() {
    playing_ = emitting_ = true;
    // Emitted on the next simulate, so values set right after adding the emitter apply.
    pendingBurst_ = true;
    emitTime_ = 0;
    emitCarry_ = 0;
}

void ParticleEmitter::stop() {
    playing_ = emitting_ = false;
    pendingBurst_ = false;
}

void ParticleEmitter::clear() {
    particles_.clear();
}

void ParticleEmitter::reserveRoom() {
    const float life = std::max(lifetime(), 0.0f);
    const float perSecond = std::max(Sane(rate, 0), 0.0f);
    // Burst 10, rate 20 and a lifetime of 1 give 10 + 22 + 4 = 36 places.
    const float most = static_cast<float>(std::max(burst, 0)) + perSecond * (life + 0.1f) + 4;
    particles_.reserve(static_cast<size_t>(std::min(most, static_cast<float>(kMaxParticles))));
}

void ParticleEmitter::onActiveChanged(bool active) {
    if (active) {
        if (owner()) ParticleSystem::Add(world(), *this);
        // Clearing keeps the capacity, so a later activation does not reserve again.
        if (particles_.capacity() == 0) reserveRoom();
        if (playOnEnable) play();
    } else {
        stop();
        clear();
    }
}

void ParticleEmitter::emit(int n) {
    if (n <= 0 || !owner()) return;
    // The inner minimum keeps the unsigned subtraction from wrapping.
    size_t room = kMaxParticles - std::min(kMaxParticles, particles_.size());
    if (static_cast<size_t>(n) > room) {
        if (!warnedFull_)
            LogWarning("particles on '" + gameObject().path() + "' capped at " +
                       std::to_string(kMaxParticles));
        warnedFull_ = true;
        n = static_cast<int>(room);
    }
    const float life = lifetime();
    if (life <= 0) return;
    const GameObject& g = gameObject();
    const Vec2 origin = g.position().xy();
    const Vec2 up = g.up();
    const float spreadDeg = Clamp(Sane(spread, 0), 0.0f, 360.0f);
    const float speedMin = Sane(startSpeedMin, 0), speedMax = Sane(startSpeedMax, 0);
    const float sizeMin = Sane(startSizeMin, 0), sizeMax = Sane(startSizeMax, 0);
    // One factor scales both ends, so the range keeps its proportions: 2 to 8 under a limit of 4
    // becomes 1 to 4.
    const float speedFit = Fit(std::max(speedMin, speedMax), speedLimit);
    const float sizeFit = Fit(std::max(sizeMin, sizeMax), sizeLimit);
    for (int i = 0; i < n; ++i) {
        // A spread of 60 gives angles from -30 to 30 degrees around the object's up direction.
        float angle = (random01() - 0.5f) * spreadDeg;
        float speed = Lerp(speedMin, speedMax, random01()) * speedFit;
        float size = Lerp(sizeMin, sizeMax, random01()) * sizeFit;
        particles_.push_back({origin, Rotate(up, angle) * speed, std::max(size, 0.0f), 0, life});
    }
}

void ParticleEmitter::simulate(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    const float g = Sane(gravity, 0), d = std::max(Sane(drag, 0), 0.0f);
    // Stays between 0 and 1 for any step, where 1 - d * dt would turn negative on a long one and
    // reverse the motion.
    const float damp = 1.0f / (1.0f + d * dt);
    size_t live = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.life) continue;
        p.vel.y -= g * dt;
        p.vel *= damp;
        p.pos += p.vel * dt;
        // Survivors move down over the dead in the same array, keeping their order.
        particles_[live++] = p;
    }
    particles_.resize(live);

    // Emitted after the movement above, so new particles start this frame at their origin with age
    // zero.
    if (pendingBurst_) {
        pendingBurst_ = false;
        emit(burst);
    }
    const float length = Sane(duration, 0);
    float remaining = dt;
    for (int cycles = 0; emitting_ && remaining > 0 && cycles < kMaxCyclesPerFrame;) {
        // A step stops at the end of the cycle, so the next cycle's burst falls between steps.
        float step = std::min(remaining, std::max(length - emitTime_, 0.0f));
        if (rate > 0 && std::isfinite(rate)) {
            // The fraction carries over: 30 per second at 60 frames per second adds 0.5 a frame,
            // one particle every second frame.
            emitCarry_ += rate * step;
            int n = static_cast<int>(std::min(emitCarry_, static_cast<float>(kMaxParticles)));
            emit(n);
            emitCarry_ -= static_cast<float>(n);
            if (emitCarry_ >= 1) emitCarry_ = 0;  // more than could be emitted: dropped
        }
        emitTime_ += step;
        remaining -= step;
        if (emitTime_ >= length) {
            // A zero duration ends emission even with `loop` set, since its cycles would use up no
            // time.
            if (loop && length > 0) {
                emitTime_ = 0;
                ++cycles;
                emit(burst);
            } else {
                emitting_ = false;
            }
        }
    }
    // Playing lasts until the final particle has died, not just until emission ends.
    if (!emitting_ && !pendingBurst_ && particles_.empty()) playing_ = false;
}

}  // namespace sf
