/*
 * Runs particle systems through whole world steps and checks particle counts, the emitting and
 * playing states, and the draw commands that come out. Rates and lifetimes are set against a fixed
 * frame length, so the expected counts can be worked out by hand. A system starts playing as soon
 * as it is added, so tests that need a clean cycle stop it, change its settings and call play()
 * again.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/render/scene_walk.h"

using namespace tw;

namespace {
// A power of two, so sums of frames are exact and a lifetime of 0.5 s ends after exactly four of
// them.
constexpr double kFrame = 0.125;

ParticleSystem& system(World& w, const char* name = "Sparks") {
    Node& n = w.createNode(name);
    auto& ps = n.add<ParticleSystem>();
    return ps;
}

void frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.step(kFrame);
}

// Takes the same two stages as drawing a scene: collect the visible items, then turn them into
// commands. Centers and sizes are therefore in screen units.
DrawList draw(World& w) {
    std::vector<WalkItem> items;
    walkScene(w, items);
    DrawList list;
    buildDrawList(w, items, list);
    return list;
}
}  // namespace

TEST(Particles, StopEndsEmissionAndLiveParticlesFinishTheirLives) {
    World w;
    ParticleSystem& ps = system(w);
    EXPECT_TRUE(ps.isEmitting()) << "plays on awake by default";
    ps.stop();
    ps.emissionRate = 16;  // two a frame
    ps.lifetime = 0.5;
    ps.play();
    frames(w, 3);
    // Three frames at 16 * 0.125 = 2 particles each.
    EXPECT_EQ(ps.particleCount(), 6u);
    EXPECT_TRUE(ps.isPlaying());
    ps.stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "live particles keep it playing";
    frames(w, 1);
    EXPECT_EQ(ps.particleCount(), 6u) << "none expire yet, none are added";
    frames(w, 1);
    EXPECT_EQ(ps.particleCount(), 4u) << "the first frame's two reach their lifetime";
    // The pairs from the second and third frames expire one frame apart.
    frames(w, 2);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isPlaying());

    ps.play();
    frames(w, 1);
    EXPECT_EQ(ps.particleCount(), 2u);
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_TRUE(ps.isPlaying()) << "clear leaves emission on";
}

TEST(Particles, BurstAtTheStartOfEveryCycle) {
    struct Case {
        bool loop;
        int frames;
        size_t count;
        bool emitting;
    };
    const Case cases[] = {
        {false, 1, 7, true},
        {false, 4, 7, false},   // one cycle of 0.5 s, then done
        {true, 4, 7, true},
        {true, 5, 14, true},    // the second cycle's burst
        {false, 16, 0, false},  // all expired: not playing any more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + (c.loop ? " looping" : ""));
        World w;
        ParticleSystem& ps = system(w);
        ps.stop();
        ps.burstCount = 7;
        // With no steady emission the count is made of bursts alone. A particle lives 12 frames
        // and a cycle lasts 4, so the burst in frame 5 joins the first one: 14.
        ps.emissionRate = 0;
        ps.duration = 0.5;
        ps.lifetime = 1.5;
        ps.loop = c.loop;
        ps.play();
        frames(w, c.frames);
        EXPECT_EQ(ps.particleCount(), c.count);
        EXPECT_EQ(ps.isEmitting(), c.emitting);
        // Playing outlasts emitting: after 4 frames without looping nothing is emitted, but 7
        // particles are still alive.
        EXPECT_EQ(ps.isPlaying(), c.emitting || c.count > 0);
    }
}

TEST(Particles, CapLimitsLiveParticles) {
    World w;
    ParticleSystem& ps = system(w);
    ps.maxParticles = 10;
    // Both sources exceed the cap by themselves: the burst has 50, and the rate gives 12.5 a
    // frame.
    ps.burstCount = 50;
    ps.emissionRate = 100;
    ps.lifetime = 5;
    ps.stop();
    ps.play();
    for (int i = 0; i < 20; ++i) {
        w.step(kFrame);
        ASSERT_LE(ps.particleCount(), 10u);
    }
    // 20 frames are 2.5 s, half a lifetime, so none has expired and the count stays at the cap.
    EXPECT_EQ(ps.particleCount(), 10u);
    EXPECT_EQ(draw(w).commands.size(), 10u) << "one draw command per particle";
}

TEST(Particles, SeededRunsDrawTheSameAndOtherSeedsDiffer) {
    auto run = [](uint32_t seed) {
        World w;
        // Seeded before the system exists, so that its first random draw already depends on the
        // seed.
        w.random().seed(seed);
        ParticleSystem& ps = system(w);
        ps.emissionRate = 40;
        ps.spread = 120;
        ps.shapeRadius = 0.5f;
        ps.startSpeed = 3;
        ps.gravity = 2;
        frames(w, 6);
        return draw(w);
    };
    DrawList a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.commands.empty());
    ASSERT_EQ(a.commands.size(), b.commands.size());
    // Different counts already prove a difference, and then `c` must not be indexed with positions
    // of `a`. Otherwise one differing center is enough.
    bool sameAsOther = a.commands.size() == c.commands.size();
    for (size_t i = 0; i < a.commands.size(); ++i) {
        EXPECT_EQ(a.commands[i].center, b.commands[i].center);
        EXPECT_EQ(a.commands[i].size, b.commands[i].size);
        EXPECT_EQ(a.commands[i].color, b.commands[i].color);
        if (sameAsOther) sameAsOther = a.commands[i].center == c.commands[i].center;
    }
    EXPECT_FALSE(sameAsOther);
}

TEST(Particles, ParticlesLiveInWorldSpaceAndFadeOverTheirLives) {
    World w;
    ParticleSystem& ps = system(w);
    Node& n = ps.node();
    n.setPosition({1, 2, 0});
    ps.stop();
    ps.burstCount = 1;
    ps.emissionRate = 0;
    ps.startSpeed = 0;
    ps.lifetime = 1;
    ps.startSize = 0.5f;
    ps.sizeOverLifetime = 3;
    ps.alphaOverLifetime = 0;
    ps.setStartColor({1, 0, 0, 1});
    ps.play();
    frames(w, 1);
    n.setPosition({-3, 0, 0});  // particles already out do not follow
    frames(w, 3);                // 0.375 s old
    DrawList list = draw(w);
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& cmd = list.commands[0];
    Vec3 expect = w.camera().worldToScreen({1, 2, 0});
    EXPECT_NEAR(cmd.center.x, expect.x, 1e-3);
    EXPECT_NEAR(cmd.center.y, expect.y, 1e-3);
    float k = w.camera().pixelsPerUnit();
    // Size grows from 1 to 3 times over the 1 s life. At 0.375 s the factor is 1 + 2 * 0.375 =
    // 1.75, so 0.5 units become 0.875, times the pixels per unit.
    EXPECT_NEAR(cmd.size.y, 0.5f * (1 + 2 * 0.375f) * k, 1e-3);
    EXPECT_FLOAT_EQ(cmd.color.r, 1);
    EXPECT_FLOAT_EQ(cmd.color.g, 0);
    // Alpha runs from 1 to 0 over the life, which leaves 1 - 0.375.
    EXPECT_NEAR(cmd.color.a, 0.625f, 1e-5);

    ps.gravity = 4;
    ps.stop();
    ps.play();  // a new cycle, so a new burst
    frames(w, 2);
    // The first particle is only 0.625 s old, so it is still alive beside the new one.
    ASSERT_EQ(ps.particleCount(), 2u);
    bool fell = false;
    // Screen y grows upward here, so falling means a smaller value; the margin of one pixel keeps
    // rounding from passing as a fall.
    for (auto& c : draw(w).commands) fell = fell || c.center.y < w.camera().worldToScreen({-3, 0, 0}).y - 1;
    EXPECT_TRUE(fell) << "gravity pulls new particles down from where the node now is";
}

TEST(Particles, DeactivatingTheNodeClearsParticlesAndPlayOnAwakeRestarts) {
    World w;
    ParticleSystem& ps = system(w);
    ps.emissionRate = 16;
    frames(w, 2);
    ASSERT_GT(ps.particleCount(), 0u);
    ps.node().setActive(false);
    // Cleared by the deactivation itself, with no step in between.
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isPlaying());
    ps.node().setActive(true);
    EXPECT_TRUE(ps.isEmitting());

    // The same off and on again now leaves the system silent, so the restart above came from this
    // flag.
    ps.playOnAwake = false;
    ps.node().setActive(false);
    ps.node().setActive(true);
    EXPECT_FALSE(ps.isPlaying());
}
