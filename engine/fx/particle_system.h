#pragma once
// Sprite particles: emitted from the node (a circle of shapeRadius, within a cone of spread degrees
// about the node's up direction), then living in world space on their own.
// Sizes, speeds, gravity and radius are in the node's local units, scaled by the node at emission.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/input.h"  // graphic.h uses Camera
#include "engine/render/graphic.h"

namespace tw {

class ParticleSystem : public Graphic {
    TW_COMPONENT(ParticleSystem)
public:
    SpriteName sprite;
    Color startColor{1, 1, 1, 1};
    float startSize = 0.2f;
    float startSpeed = 2;
    float lifetime = 1;           // seconds each particle lives
    float emissionRate = 10;      // particles per second while emitting
    int burstCount = 0;           // particles at once at the start of every cycle
    float duration = 1;           // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float gravity = 0;            // downward acceleration, local units per second squared
    float spread = 360;           // degrees of the emission cone
    float shapeRadius = 0;
    float sizeOverLifetime = 1;   // size at the end of life, times the start size
    float alphaOverLifetime = 0;  // alpha at the end of life, times the start alpha (0 fades out)
    int maxParticles = 200;
    static void describe(TypeBuilder<ParticleSystem>& t);

    ParticleSystem() { raycast = false; }
    void play();   // starts emitting (from the start of a cycle); a system already emitting goes on
    void stop();   // emission ends; live particles finish their lives
    void clear();  // removes every live particle
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    void setStartColor(Color c) { startColor = c; }
    size_t particleCount() const { return particles_.size(); }

    void onEnable() override;
    void onDisable() override;
    void animate() override;
    bool wantsFrames() const override { return isPlaying(); }
    void emit(DrawContext& ctx) const override;
    bool raycastTarget() const override { return false; }
    bool hitTest(Vec2) const override { return false; }

private:
    struct Particle {
        Vec2 position, velocity;  // world
        float age = 0, life = 1;
        float size = 1;           // world units at start
        float gravity = 0;        // world units per second squared
        Color color;
    };
    void spawn(int count);
    void reserve();
    std::vector<Particle> particles_;  // reserved to maxParticles: a steady stream does not allocate
    bool emitting_ = false;
    bool burstDue_ = false;
    double cycleTime_ = 0;
    double emitCarry_ = 0;
    mutable std::string spriteName_;  // what spriteId_ was looked up for
    mutable uint32_t spriteId_ = 0;
    mutable float spriteAspect_ = 1;
};

}  // namespace tw
