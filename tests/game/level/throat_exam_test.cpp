// The throat examination: the dark overlay follows the finger in its own layer, and a thing in the throat can
// be reached only while the overlay's light is on it.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/level/throat_exam.h"
#include "support/type_names.h"

namespace tw::game {
namespace {

// One examination built by hand and played through pointer events in screen coordinates, with the
// results read from the nodes. build must run first, since the pointers are null until then, and
// they point into world, so they are good only while the scene lives.
class ThroatScene {
public:
    static constexpr Vec3 kHome{0, -4, 0};
    // Far enough from kHome that the overlay, even grown from 1.5 to 1.95 wide, does not touch the
    // bone's 0.8 box: the centres are 6 apart in height, and the half sizes add up to 1.375.
    static constexpr Vec3 kBone{3, 2, 0};

    void build(GameId game, bool boneCollider = true) {
        game_ = game;
        world.setBuildContext(std::string(contextName(game)));
        world.beginBuild();
        Node& canvas = world.createNode("Canvas");
        world.createNode("TopLimit", &canvas).setPosition({0, 6, 0});
        overlay = &world.createNode("BlacknessHolder", &canvas);
        overlay->setPosition(kHome);
        overlay->add<BoxCollider>().size = {1.5f, 1.5f};
        drag = dynamic_cast<BlacknesDragScript*>(add(*overlay, "BlacknesDragScript"));
        drag->draggingSpeed = 1000;  // at the finger every frame
        drag->scaleWhenGrabbed = true;
        drag->scaleVector = {1.3f, 1.3f, 1};
        // Kept off so that the overlay stays where the finger left it; the tests check the bone's
        // reach after the lift.
        drag->returnToStartPosition = false;
        throatThing = &world.createNode("FishBoneSpot", &canvas);
        throatThing->setPosition(kBone);
        auto& c = throatThing->add<BoxCollider>();
        c.size = {1, 1};
        // The overlay lies over this spot when it is pressed a second time, so the spot's own box
        // must not take that press.
        c.pickable = false;
        add(*throatThing, "ThroatObject");
        bone = &world.createNode("FishBone", throatThing);
        if (boneCollider) {
            auto& b = bone->add<BoxCollider>();
            b.size = {0.8f, 0.8f};
            b.pickable = false;  // a target of the tool, not pressed itself
        }
        world.endBuild();
        world.activateBuilt(canvas);
        world.step(0.02);
    }
    Component* add(Node& n, const char* cls) {
        return n.addComponent(*TypeRegistry::instance().find(twtest::registeredName(game_, cls)));
    }
    // The z of worldToScreen is dropped because a pointer has only x and y; one test reads that z
    // itself as the overlay's depth.
    Vec2 screenOf(Vec3 at) const {
        Vec3 s = world.camera().worldToScreen(at);
        return {s.x, s.y};
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(0.02);
    }
    void pressOverlay() {
        // Takes the overlay's present position, so it also works after a drag. The step lets the
        // queued press be handled before the next move.
        world.input().pushDown(screenOf(overlay->position()));
        step();
    }
    void fingerTo(Vec3 at) {
        world.input().pushMove(screenOf(at));
        step(3);
    }
    void lift() {
        world.input().pushUp(world.input().pointerPosition());
        step(3);
    }
    // Needs a scene built with boneCollider true; without it there is no collider to ask.
    bool reachable() const { return bone->get<BoxCollider>()->enabled(); }

    World world;
    GameId game_ = GameId::Hospital;
    Node* overlay = nullptr;
    BlacknesDragScript* drag = nullptr;
    Node* throatThing = nullptr;
    Node* bone = nullptr;
};

TEST(ThroatExam, TheFishBoneCanBeReachedOnlyWhileTheLightIsOnIt) {
    ThroatScene s;
    s.build(GameId::Hospital);
    EXPECT_FALSE(s.reachable()) << "in the dark from the start";
    s.pressOverlay();
    EXPECT_TRUE(s.drag->isHoldingItem);
    s.fingerTo(ThroatScene::kBone);
    EXPECT_TRUE(s.reachable());
    s.lift();
    EXPECT_TRUE(s.reachable()) << "the light stays where the child left it";
    EXPECT_EQ(s.overlay->localScale().x, 1) << "and its grown look goes";
    s.pressOverlay();
    // The finger goes to (-1, 2), 4 units left of the bone, and the grown overlay reaches only
    // 0.975 to each side, so the light is off it.
    s.fingerTo(ThroatScene::kBone + Vec3{-4, 0, 0});
    EXPECT_FALSE(s.reachable());
}

TEST(ThroatExam, APauseLetsGoOfTheOverlayAndDropsItsGrownLook) {
    ThroatScene s;
    s.build(GameId::Hospital);
    s.pressOverlay();
    s.fingerTo(ThroatScene::kBone);
    EXPECT_NEAR(s.overlay->localScale().x, 1.3f, 1e-5f);
    // No pointer-up is sent: the pause alone has to end the hold.
    s.world.applicationPause(true);
    s.world.applicationPause(false);
    EXPECT_FALSE(s.drag->isHoldingItem);
    EXPECT_EQ(s.overlay->localScale().x, 1);
    s.step(3);
    EXPECT_TRUE(s.reachable()) << "it stays where the finger left it";
}

TEST(ThroatExam, TheOverlayMovesInItsOwnLayerBelowTheLoweredTopLine) {
    for (GameId g : {GameId::Hospital, GameId::Ear}) {
        SCOPED_TRACE(contextName(g));
        ThroatScene s;
        s.build(g);
        s.pressOverlay();
        s.fingerTo({0, 10, 0});  // far above the top line
        // The limit stands at y 6, so the overlay may rise to 5 in the Hospital game and to 6 in
        // the Ear game.
        float lowered = g == GameId::Hospital ? 1.0f : 0.0f;
        EXPECT_NEAR(s.overlay->position().y, 6 - lowered, 0.05f);
        EXPECT_NEAR(s.world.camera().worldToScreen(s.overlay->position()).z, BlacknesDragScript::kDepth, 0.01f);
        s.lift();
    }
}

TEST(ThroatExam, AThroatThingWhoseChildHasNoColliderSaysSoAndTheGameGoesOn) {
    // Started before the build, so a message logged during activation counts as well as one from a
    // later step.
    log::Capture logs;
    ThroatScene s;
    s.build(GameId::Hospital, false);
    s.pressOverlay();
    s.fingerTo(ThroatScene::kBone);
    s.lift();
    EXPECT_TRUE(logs.contains("has no BoxCollider"));
}

// The close-up goes with the thing in it: gone or put away, the examination closes; while it is there, or when
// the examination is not told to close, it stays.
TEST(ThroatExam, TheExaminationClosesOnceItsThingIsGone) {
    enum class Then { Stays, PutAway, Destroyed };
    struct Case {
        const char* name;
        bool closesExam;
        Then then;
        bool examOpen;
    };
    const Case cases[] = {
        {"the thing still there", true, Then::Stays, true},
        {"the thing put away as the phase moves on", true, Then::PutAway, false},
        {"the thing removed with an unused tool", true, Then::Destroyed, false},
        {"not told to close", false, Then::PutAway, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.setBuildContext(std::string(contextName(GameId::Hospital)));
        world.beginBuild();
        Node& exam = world.createNode("ThroatExam");
        Node& spot = world.createNode("FishBoneSpot", &exam);
        auto* object = dynamic_cast<ThroatObject*>(
            spot.addComponent(*TypeRegistry::instance().find(twtest::registeredName(GameId::Hospital, "ThroatObject"))));
        ASSERT_NE(object, nullptr);
        // Set before activateBuilt, so the object has its setting from its first frame.
        object->closesExam = c.closesExam;
        Node& thing = world.createNode("FishBone", &spot);
        thing.add<BoxCollider>().pickable = false;
        world.endBuild();
        world.activateBuilt(exam);
        world.step(0.02);
        // Holds in all four cases, so a close seen below can come only from what is done to the
        // thing after this point.
        EXPECT_TRUE(exam.activeSelf());
        if (c.then == Then::PutAway) thing.setActive(false);
        if (c.then == Then::Destroyed) world.destroy(&thing);
        world.step(0.02);
        EXPECT_EQ(exam.activeSelf(), c.examOpen);
    }
}

}  // namespace
}  // namespace tw::game
