// The x-ray viewer: the bone picture stays where it is on the patient while the frame moves over it.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/level/rendgen.h"
#include "support/type_names.h"

namespace tw::game {
namespace {

// A frame ("XRay") in a shelf row that stands off the origin, with its bone picture inside.
class RendgenScene : public ::testing::Test {
protected:
    // The row is off the origin on purpose: with a row at zero, a viewer that forgot the parent's
    // offset would still pass.
    static constexpr Vec3 kRow{1, -2, 0};
    static constexpr Vec3 kHome{0.5f, -1, 0};
    void SetUp() override {
        world.setBuildContext("Hospital");
        world.beginBuild();
        Node& level = world.createNode("Level");
        row = &world.createNode("Items", &level);
        row->setLocalPosition(kRow);
        frame = &world.createNode("XRay", row);
        frame->setLocalPosition(kHome);
        frame->add<BoxCollider>().size = {1, 1};
        bones = &world.createNode("Bones", frame);
        // The component is made through the type registry by its registered name. The lookup
        // result is dereferenced at once, so the type must be registered under the Hospital game.
        rendgen = dynamic_cast<Rendgen*>(
            frame->addComponent(*TypeRegistry::instance().find(twtest::registeredName(GameId::Hospital, "Rendgen"))));
        // The picture is assigned before the level is activated, so the viewer has it from its
        // first step.
        rendgen->bonesImage = bones;
        world.endBuild();
        world.activateBuilt(level);
        world.step(0.02);
    }
    World world;
    Node* row = nullptr;
    Node* frame = nullptr;
    Node* bones = nullptr;
    Rendgen* rendgen = nullptr;
};

TEST_F(RendgenScene, TheBonesStayOnThePatientWhereverTheFrameGoes) {
    // Left alone, the picture would stand at row plus home: 1 + 0.5 = 1.5 and -2 - 1 = -3. The
    // step in SetUp has already moved it to the origin.
    const Vec3 fixed = bones->position();
    EXPECT_NEAR(fixed.x, 0, 1e-5f) << "the picture sits on the level's origin";
    EXPECT_NEAR(fixed.y, 0, 1e-5f);
    for (Vec3 to : {Vec3{3, 2, 0}, Vec3{-4, 5, 0}, Vec3{0, 0, 0}}) {
        frame->setLocalPosition(to);
        world.step(0.02);
        EXPECT_NEAR(bones->position().x, fixed.x, 1e-5f) << to.x << ", " << to.y;
        EXPECT_NEAR(bones->position().y, fixed.y, 1e-5f) << to.x << ", " << to.y;
        // For the frame at x = 3 this gives -3 - 1 = -4, which cancels the frame's 3 and the row's
        // 1.
        EXPECT_NEAR(bones->localPosition().x, -to.x - kRow.x, 1e-5f);
    }
}

TEST_F(RendgenScene, SetStartPositionPutsFrameAndPictureBackAndTheFrameCanTouchAgain) {
    frame->setLocalPosition({3, 3, 0});
    // The collider and both flags are set against their starting values, so each check below
    // depends on the reset.
    frame->get<BoxCollider>()->setEnabled(false);
    rendgen->brokenBoneFound = true;
    rendgen->holdingRendgen = true;
    rendgen->SetStartPosition();
    EXPECT_EQ(frame->localPosition().x, kHome.x);
    EXPECT_EQ(frame->localPosition().y, kHome.y);
    EXPECT_EQ(bones->localPosition().x, -kHome.x);
    EXPECT_TRUE(frame->get<BoxCollider>()->enabled());
    EXPECT_FALSE(rendgen->brokenBoneFound);
    EXPECT_FALSE(rendgen->holdingRendgen);
}

}  // namespace
}  // namespace tw::game
