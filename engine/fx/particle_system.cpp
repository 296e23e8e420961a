/*
 * Simulates and draws short-lived particles for a node. play() arms a cycle, and each animate()
 * call first ages and moves the live particles, then spawns the burst and the continuous stream
 * for that step. spawn() converts the node's settings to world space once, so a particle no longer
 * depends on the node afterwards. emit() only reads the particles and turns each into one draw
 * command, caching the sprite lookup between calls.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_library.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"

namespace tw {

// Registers the settings and three operations by name; runtime state such as the live particles is
// left out.
void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.base<Graphic>()
        .field("sprite", &ParticleSystem::sprite)
        .field("startColor", &ParticleSystem::startColor)
        .field("startSize", &ParticleSystem::startSize)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("gravity", &ParticleSystem::gravity)
        .field("spread", &ParticleSystem::spread)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("alphaOverLifetime", &ParticleSystem::alphaOverLifetime)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear);
}
TW_REGISTER(ParticleSystem)

namespace {
constexpr int kCapLimit = 10000;
}

// Only grows the storage. Lowering maxParticles keeps the memory, while spawn() applies the new
// cap; a negative value counts as 0.
void ParticleSystem::reserve() {
    size_t cap = size_t(std::clamp(maxParticles, 0, kCapLimit));
    if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleSystem::onEnable() {
    reserve();
    if (playOnAwake) play();
}

// Clearing emitting_ matters for the next enable: play() returns early while it is set.
void ParticleSystem::onDisable() {
    emitting_ = false;
    particles_.clear();
}

// Resetting the carry keeps a fraction of a particle from an earlier run out of the new one.
void ParticleSystem::play() {
    if (emitting_) return;
    emitting_ = true;
    burstDue_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

// Also drops a burst that is due but has not been spawned yet.
void ParticleSystem::stop() {
    emitting_ = false;
    burstDue_ = false;
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::spawn(int count) {
    if (count <= 0) return;
    reserve();
    size_t cap = size_t(std::clamp(maxParticles, 0, kCapLimit));
    Affine m = node().worldMatrix();
    // Size and gravity are single numbers, so they take the mean of both axis scales: scales 2 and
    // 4 give 3, and a startSize of 0.2 becomes 0.6.
    float k = (m.scaleX() + m.scaleY()) * 0.5f;
    float half = std::clamp(spread, 0.0f, 360.0f) * 0.5f;
    Random& rnd = world().random();
    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        Particle p;
        Vec2 local{0, 0};
        if (shapeRadius > 0) {
            float a = rnd.range(0.0f, 2 * kPi);
            // The square root offsets the crowding at the centre: a random value of 0.25 gives
            // half the radius, and that inner disc holds a quarter of the area.
            float d = shapeRadius * std::sqrt(rnd.value());  // uniform over the disc
            local = {std::cos(a) * d, std::sin(a) * d};
        }
        // 90 degrees is the local up direction; a spread of 60 gives directions from 60 to 120.
        float dirDeg = 90 + rnd.range(-half, half);
        Vec2 dir{std::cos(dirDeg * kDeg2Rad), std::sin(dirDeg * kDeg2Rad)};
        p.position = m.apply(local);
        p.velocity = m.applyVector(dir * startSpeed);
        // The floor keeps life above zero, because emit() divides by it.
        p.life = std::max(lifetime, 1e-3f);
        p.size = startSize * k;
        p.gravity = gravity * k;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::animate() {
    float dt = world().deltaTime();
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // Removal overwrites the dead particle with the last one, so order is not kept. The
            // index stays put because the moved particle has not been updated yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= p.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    if (burstDue_) {
        burstDue_ = false;
        spawn(burstCount);
    }
    cycleTime_ += dt;
    emitCarry_ += double(std::max(emissionRate, 0.0f)) * dt;
    // Whole particles are spawned and the fraction is carried: at 10 per second and steps of 0.016
    // s, the seventh step reaches 1.12, spawns one and keeps 0.12.
    int n = int(emitCarry_);
    emitCarry_ -= n;
    spawn(n);
    if (cycleTime_ >= duration) {
        if (loop && duration > 0) {
            // The overshoot carries into the next cycle: with a duration of 1, a time of 1.25
            // becomes 0.25. The burst then comes on the next animate() call.
            cycleTime_ = std::fmod(cycleTime_, double(duration));
            burstDue_ = true;
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::emit(DrawContext& ctx) const {
    if (particles_.empty() || !ctx.camera || !ctx.list) return;
    // Looks the sprite up only when its name changes. Id 0 makes the particles plain rectangles,
    // with an aspect of 1.
    if (ctx.assets && spriteName_ != sprite.name) {
        spriteName_ = sprite.name;
        spriteId_ = sprite.empty() ? 0 : ctx.assets->spriteId(sprite.name);
        const SpriteInfo* info = spriteId_ ? ctx.assets->sprite(spriteId_) : nullptr;
        spriteAspect_ = info && info->height > 0 ? info->width / info->height : 1.0f;
    }
    float k = ctx.camera->pixelsPerUnit();
    Color tint = color;
    for (const Particle& p : particles_) {
        float u = clamp01(p.age / p.life);
        float size = p.size * lerp(1, sizeOverLifetime, u) * k;
        DrawCommand cmd;
        cmd.kind = spriteId_ ? DrawKind::Sprite : DrawKind::Rect;
        cmd.asset = spriteId_;
        Vec3 s = ctx.camera->worldToScreen({p.position.x, p.position.y, 0});
        cmd.center = {s.x, s.y};
        cmd.size = {size * spriteAspect_, size};
        cmd.color = p.color * tint;
        cmd.color.a *= ctx.alpha * lerp(1, alphaOverLifetime, u);
        ctx.list->commands.push_back(cmd);
    }
}

}  // namespace tw
