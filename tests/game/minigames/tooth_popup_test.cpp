// Tooth selection: a choice of a tooth popup puts its picture on its own rotten tooth (the second one
// mirrored), takes one choice per opening, and once both teeth are chosen shows the clamp's done mark.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "game/minigames/tooth_filling/tooth_popup.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game {
namespace {

// The hold-over scene's tool stands for the clamp; its two targets are rotten teeth whose child 0 is the
// new-tooth group (inactive) and whose new tooth (child 1 of it) has a collider, as does its own child 0.
class ToothScene : public holdtest::HoldScene {
public:
    // Creates everything between beginBuild and endBuild, then activates the root, and fills the
    // clamp's target lists last, since the teeth must exist before they can be listed. The closing
    // step lets one frame pass before a test makes a choice.
    explicit ToothScene(GameId game = GameId::Dentist) : HoldScene(setup(game)) {
        for (const char* c : {"shell/ButtonClick"}) audio.addClip(c, 60);
        world.setBuildContext(std::string(contextName(game)));
        world.beginBuild();
        Node& root = world.createNode("Mouth");
        // Listed second first: the tooth is found by its name, not its place.
        for (const char* name : {"RottenTooth2", "RottenTooth1"}) {
            Node& t = world.createNode(name, &root);
            Node& group = world.createNode("NewTooth", &t);
            world.createNode("Shadow", &group);
            Node& fresh = world.createNode("Tooth", &group);
            // The new tooth starts dark and fully transparent with both colliders off, so the
            // later checks for opaque white and enabled colliders can pass only if the choice
            // changed them.
            fresh.add<Image>().color = Color{0.2f, 0.2f, 0.2f, 0};
            fresh.add<BoxCollider>().setEnabled(false);
            world.createNode("Root", &fresh).add<BoxCollider>().setEnabled(false);
            group.setActive(false);
            teeth.push_back(&t);
        }
        // Popups count from 1, as in their names, but the containers count from 0: Tooth2Select is
        // popups[1] and its buttons are in choices[1].
        for (int p = 1; p <= 2; ++p) {
            Node& popup = world.createNode("Tooth" + std::to_string(p) + "Select", &root);
            Node& row = world.createNode("Choices", &popup);
            world.createNode("Title", &row);  // a sibling without a button
            for (int c = 0; c < 2; ++c) {
                Node& b = world.createNode("Choice" + std::to_string(c), &row);
                // The sprite name ends in the choice index, so a test can tell from the tooth's
                // picture which button it came from.
                b.add<Image>().setSprite("dentist/tooth_choice_" + std::to_string(c));
                b.add<Button>();
                auto* choice = dynamic_cast<ToothPopup*>(addGameClass(b, "ToothPopup"));
                choice->clampItem = &tool();
                choice->popup = &popup;
                choices[p - 1].push_back(choice);
            }
            popups.push_back(&popup);
        }
        world.endBuild();
        world.activateBuilt(root);
        tool().targets.targetItems = {NodeRef(teeth[0]), NodeRef(teeth[1])};
        // Both targets start as done, so a test can see a choice reset them to not done.
        tool().targets.itemsDone = {true, true};
        step();
    }
    // Static because the constructor calls it to build the argument of the base class, before this
    // object's own members exist.
    static holdtest::HoldSceneSetup setup(GameId game) {
        holdtest::HoldSceneSetup h;
        h.game = game;
        return h;
    }
    // RottenTooth2 was created first and sits at index 0, hence the swap: tooth(1) is teeth[1] and
    // tooth(2) is teeth[0].
    Node& tooth(int k) const { return *teeth[k == 1 ? 1 : 0]; }  // k = 1 or 2
    // Child 0 of the rotten tooth is the NewTooth group; child 1 of the group is the picture,
    // because Shadow was added before it.
    Node& fresh(int k) const { return *tooth(k).child(0)->child(1); }
    // Calls the handler directly instead of clicking the Button, then runs a frame. The popup
    // number counts from 1, the choice from 0.
    void choose(int popup, int c) {
        choices[popup - 1][size_t(c)]->ToothSelected();
        step();
    }
    bool clickable(int popup, int c) const { return choices[popup - 1][size_t(c)]->get<Button>()->enabled(); }

    std::vector<Node*> teeth;
    std::vector<Node*> popups;
    std::vector<ToothPopup*> choices[2];
};

TEST(ToothPopup, TheSecondToothFirstIsMirroredAndTheDoneMarkWaitsForBoth) {
    ToothScene s;
    s.choose(2, 1);
    Node& t2 = s.fresh(2);
    EXPECT_TRUE(t2.parent()->activeSelf());
    EXPECT_EQ(t2.get<Image>()->sprite.name, "dentist/tooth_choice_1");
    EXPECT_EQ(t2.get<Image>()->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(t2.localScale().x, -1.0f);
    EXPECT_TRUE(t2.get<BoxCollider>()->enabled());
    EXPECT_TRUE(t2.child(0)->get<BoxCollider>()->enabled());
    EXPECT_FALSE(s.tooth(1).child(0)->activeSelf()) << "the other tooth is untouched";
    // One tooth of two is chosen here, so the mark has to wait.
    EXPECT_NE(s.markState(), "ItemDoneAnimation");
    EXPECT_EQ(s.tool().targets.itemsDone, (std::vector<bool>{false, false})) << "the clamp fits the new teeth";
    EXPECT_FALSE(s.popups[1]->activeSelf());
    EXPECT_EQ(s.voices("ButtonClick"), 1u);

    s.choose(1, 0);
    EXPECT_EQ(s.fresh(1).get<Image>()->sprite.name, "dentist/tooth_choice_0");
    EXPECT_EQ(s.fresh(1).localScale().x, 1.0f) << "only the second tooth is mirrored";
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
}

TEST(ToothPopup, APopupTakesOneChoicePerOpening) {
    ToothScene s;
    s.choose(1, 0);
    EXPECT_FALSE(s.clickable(1, 0));
    EXPECT_FALSE(s.clickable(1, 1));
    EXPECT_TRUE(s.clickable(2, 0)) << "the other popup's choices are its own";
    // Reopening is what makes the buttons usable again. Both were disabled by the one choice,
    // including the button that was not picked.
    s.popups[0]->setActive(true);
    s.step();
    EXPECT_TRUE(s.clickable(1, 0));
    EXPECT_TRUE(s.clickable(1, 1));
}

TEST(ToothPopup, ADoneMarkAlreadyShownIsNotReplayedAndANewLevelStartsWithNoTeethChosen) {
    ToothScene s;
    s.choose(1, 0);
    s.choose(2, 0);
    ASSERT_EQ(s.markState(), "ItemDoneAnimation");
    // Ten frames move the mark's animation on, so a restart would show as a normalized time below
    // t.
    s.step(10);
    float t = s.mark->get<Animator>()->normalizedTime();
    s.popups[1]->setActive(true);
    s.choose(2, 1);
    EXPECT_GT(s.mark->get<Animator>()->normalizedTime(), t) << "not started over";

    // Another level: the choices of the last one do not count.
    ToothChoices& before = toothChoices(s.world, GameId::Dentist);
    EXPECT_TRUE(before.toothOneSet && before.toothTwoSet);
    // With the level manager cleared, the next toothChoices call returns both flags unset,
    // although both were set just before.
    levelStatics(s.world, GameId::Dentist).levelManager = nullptr;
    ToothChoices& after = toothChoices(s.world, GameId::Dentist);
    EXPECT_FALSE(after.toothOneSet);
    EXPECT_FALSE(after.toothTwoSet);
}

TEST(ToothPopup, APopupOfAnotherNameOrAMissingToothIsLoggedAndChoosesNothing) {
    ToothScene s;
    // Renamed after the scene was built and before the choice, so the name has to be read when the
    // choice is made.
    s.popups[0]->setName("Tooth3Select");
    log::Capture logs;
    s.choose(1, 0);
    EXPECT_TRUE(logs.contains("neither Tooth1Select nor Tooth2Select"));
    // This popup has a valid name, but the lookup of its tooth among the clamp's targets now
    // fails. The tooth then does not count as chosen, and the done mark stays away.
    s.tooth(2).setName("Molar");
    s.choose(2, 0);
    EXPECT_TRUE(logs.contains("has no target 'RottenTooth2'"));
    EXPECT_FALSE(toothChoices(s.world, GameId::Dentist).toothTwoSet);
    EXPECT_NE(s.markState(), "ItemDoneAnimation");
}

}  // namespace
}  // namespace tw::game
