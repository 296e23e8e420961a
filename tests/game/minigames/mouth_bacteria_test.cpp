// The dentist's mouth bacteria panel: taps squash germs one by one, the counter counts down, the last needed tap
// squashes the rest and shows the check, and a won panel stays won.
#include "game/minigames/mouth_bacteria/mouth_bacteria.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/ui/text.h"
#include "game/level/hold_item_fixture.h"

namespace tw::game::bacteriatest {
namespace {

// Makes a controller of half-second states, the first name being the default one. With
// "ItemNotDone", "ItemDoneAnimation" the check starts in ItemNotDone. The list must hold at least
// one name, since its first element is read unconditionally.
std::shared_ptr<const AnimatorController> states(std::initializer_list<const char*> names) {
    nlohmann::json j;
    j["default"] = *names.begin();
    for (const char* s : names) j["states"][s] = {{"clip", {{"length", 0.5}}}};
    return parseController(j, "Test", nullptr).controller;
}

class MouthBacteriaTest : public ::testing::Test, protected holdtest::TreatmentWorld {
protected:
    // A panel of `germs` germs and a goal of `goal`.
    MouthBacteriaTest() : TreatmentWorld(GameId::Dentist, {}) {}

    // Can run again within a test once the old panel is destroyed: it overwrites both panel and
    // manager, so pointers taken from the earlier panel must not be kept.
    void build(int germs, float goal) {
        panel = &world.createUiNode("Panel");
        panel->setContext("Dentist");
        Node& root = world.createUiNode("Germs", panel);
        for (int i = 0; i < germs; ++i) {
            Node& germ = world.createUiNode("Germ" + std::to_string(i), &root);
            germ.addTag("Bacteria");
            // Body has to stay the germ's first child, because germState reads the animator from
            // child(0).
            Node& body = world.createUiNode("Body", &germ);
            body.add<Animator>().setController(states({"MouthBacteriaJump", "ExplosionAnimation"}));
            world.createUiNode("Inner", &body);
            addGameClass(germ, "Bacteria");
        }
        Node& counter = world.createUiNode("Counter", panel);
        Node& check = world.createUiNode("Check", panel);
        check.add<Animator>().setController(states({"ItemNotDone", "ItemDoneAnimation"}));
        // The cast is unchecked, so the class name in the string and the type in the cast have to
        // be changed together.
        manager = static_cast<MouthBacteriaItemGameManager*>(addGameClass(*panel, "MouthBacteriaItemGameManager"));
        manager->rootObjectsForBacterias = &root;
        manager->pointsForLevelComplete = goal;
        manager->bacteriasNumberHolder = &counter.add<Text>();
        manager->checkMark = &check;
        // The step comes after the wiring, so the manager has its germs, goal, counter and check
        // before the world advances.
        step();
    }
    Node* germ(int i) { return panel->find("Germs/Germ" + std::to_string(i)); }
    void tap(int i) { germ(i)->get<Bacteria>()->BacteriaClicked(); }
    std::string germState(int i) { return state(*germ(i)->child(0)); }
    std::string counter() { return manager->bacteriasNumberHolder->text; }

    Node* panel = nullptr;
    MouthBacteriaItemGameManager* manager = nullptr;
};

TEST_F(MouthBacteriaTest, EachTapSquashesOneGermAndTheCounterCountsDown) {
    build(8, 5);
    // With a goal of 5 the counter shows 5 minus the taps so far: 4 after the first, 1 after the
    // fourth. Stopping there keeps the panel unwon, so the last checks see untouched germs and an
    // idle check.
    const char* left[] = {"4", "3", "2", "1"};
    for (int i = 0; i < 4; ++i) {
        tap(i);
        EXPECT_EQ(germState(i), "ExplosionAnimation");
        EXPECT_EQ(counter(), left[i]);
    }
    EXPECT_EQ(voices("BoneMatchedSound"), 4u);
    EXPECT_EQ(germState(5), "MouthBacteriaJump") << "an untouched germ waits";
    EXPECT_EQ(state(*manager->checkMark), "ItemNotDone");
}

TEST_F(MouthBacteriaTest, TheSameGermTappedTwiceCountsOnce) {
    build(8, 5);
    tap(2);
    tap(2);
    EXPECT_EQ(manager->points(), 1.0f);
    // A second count would have brought this to 3.
    EXPECT_EQ(counter(), "4");
    EXPECT_EQ(voices("BoneMatchedSound"), 1u);
}

TEST_F(MouthBacteriaTest, TheLastNeededTapSquashesTheRestShowsTheCheckAndLaterTapsAreIgnored) {
    build(8, 5);
    for (int i = 0; i < 5; ++i) tap(i);
    EXPECT_EQ(counter(), "0");
    for (int i = 5; i < 8; ++i) EXPECT_EQ(germState(i), "ExplosionAnimation") << i;
    EXPECT_EQ(state(*manager->checkMark), "ItemDoneAnimation");
    EXPECT_TRUE(manager->won());

    // Clearing the flag makes the germ look untouched, so it is the won panel that has to turn the
    // tap away.
    germ(6)->get<Bacteria>()->alreadySquashed = false;  // even a germ that was never tapped itself
    tap(6);
    EXPECT_EQ(manager->points(), 5.0f) << "the count stops at the goal";
    EXPECT_EQ(voices("BoneMatchedSound"), 5u);
}

TEST_F(MouthBacteriaTest, AWonPanelReopenedReplaysItsCheckAndANewLevelStartsAtZero) {
    build(6, 3);
    for (int i = 0; i < 3; ++i) tap(i);
    // Puts the check back to its idle state by hand; otherwise the state left by the win would
    // satisfy the assertion below without any replay.
    manager->checkMark->get<Animator>()->play("ItemNotDone");
    panel->setActive(false);
    step();
    panel->setActive(true);
    step();
    EXPECT_EQ(state(*manager->checkMark), "ItemDoneAnimation");
    EXPECT_EQ(manager->points(), 3.0f);

    // The old panel goes at once, so the new one is built without it and its score of 3 cannot
    // carry over.
    world.destroyImmediate(panel);
    build(6, 3);  // the next level's panel
    EXPECT_EQ(manager->points(), 0.0f);
    EXPECT_FALSE(manager->won());
}

}  // namespace
}  // namespace tw::game::bacteriatest
