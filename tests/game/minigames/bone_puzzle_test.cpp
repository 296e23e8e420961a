// The bone puzzle: where a let-go fragment goes, what locks a placed one, and how the won puzzle hands its
// target back to the x-ray tool, also when the panel is closed, reopened or the scene left meanwhile.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "game/minigames/bone_puzzle/bone_puzzle.h"
#include "game/minigames/item_game.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game {
namespace {

using holdtest::addAnimator;
using holdtest::HoldScene;

// Tests name just the fields they change, in declaration order as designated initializers demand.
// `parts` may not exceed 3, because start and slot positions come from kX, which has three
// entries. `maxPoints` is independent of `parts`, so a win can come before the last fragment is
// placed.
struct BoneSetup {
    GameId game = GameId::Hospital;
    int parts = 3;
    int maxPoints = 3;
    int targets = 1;  // of the x-ray tool
    bool partOfPhase = false;
    // One entry per phase, holding the quests that phase needs; the default is two phases of one
    // quest each.
    std::vector<int> phaseQuests = {1, 1};
};

// The hold-over scene's tool as the x-ray, and a puzzle panel beside it built in code: fragment k starts at
// (kX[k], kPartY) below its slot at (kX[k], kSlotY), in the units of a board scaled as the canvas scales its
// reference pixels; each fragment is pressed through its pickable "Grip".
class BoneScene : public HoldScene {
public:
    static constexpr std::array<float, 3> kX{-200, 0, 200};
    static constexpr float kPartY = -300;
    static constexpr float kSlotY = 300;
    static constexpr float kBoardScale = 0.01f;  // a board unit in world units

    // The base scene is built first from the same setup. buildPanel must run before the last line,
    // since `panel` is null until then and the tool needs the finished node to open.
    explicit BoneScene(BoneSetup s = {})
        : HoldScene(holdtest::panelToolSetup(s.game, s.targets, s.phaseQuests)), setup(s) {
        audio.addClip("shell/BoneMatchedSound", 60);
        buildPanel();
        tool().panels.itemPanel = panel;
    }

    BonePuzzleManager& manager() const { return *manager_; }
    BonePartScript& part(int k) const { return *parts.at(size_t(k))->get<BonePartScript>(); }
    Node& partNode(int k) const { return *parts.at(size_t(k)); }
    Node& slot(int k) const { return *slots.at(size_t(k)); }
    Vec3 startOf(int k) const { return {kX[size_t(k)], kPartY, 0}; }
    // Asks the fragment's own collider, not the one on its "Grip" child, which is the one that
    // takes the press.
    bool live(int k) const { return partNode(k).get<BoxCollider>()->enabled(); }
    // Board-local, so it compares directly with startOf and with a slot's localPosition; finger
    // targets are in world units instead.
    Vec3 at(int k) const { return partNode(k).localPosition(); }
    // A point `offset` board units from fragment k's start, in world units.
    Vec3 nearStart(int k, Vec3 offset) const { return board->position() + (startOf(k) + offset) * kBoardScale; }

    // The child drops the x-ray on drawn target `t`, which opens the panel; its start sequence ends.
    void openOn(int t) {
        // The drop starts the opening and the wait then runs a little past kStartWait, so a caller
        // can grab a fragment straight away.
        dropOn(t);
        wait(BonePuzzleManager::kStartWait + 0.02);
    }
    void close() {
        // Switches the panel off directly, without going through its close button, then gives the
        // scene a frame to react.
        panel->setActive(false);
        step();
    }
    void grab(int k) { pressAt(partNode(k)); }
    // Takes a world point, because the input queue wants screen coordinates. Two frames are run so
    // that the fragment has caught up with the finger before a caller lets go.
    void fingerTo(Vec3 at) {
        Vec3 s = world.camera().worldToScreen(at);
        world.input().pushMove({s.x, s.y});
        step(2);
    }
    void letGo() {
        // Releases where the pointer already is, so the release itself adds no movement.
        world.input().pushUp(world.input().pointerPosition());
        step();
    }
    // Fragment k carried to `at` and let go there.
    void carry(int k, Vec3 at) {
        grab(k);
        fingerTo(at);
        letGo();
    }
    void placeAll() {
        // Uses the fixture's own number of fragments, not `maxPoints`. The second afterwards lets
        // the win run on, so tests that look at the middle of the hand-back carry the fragments
        // themselves.
        for (int k = 0; k < setup.parts; ++k) carry(k, slot(k).position());
        wait(1);
    }
    // The division is cut to a whole number and one step added, so the time asked for is not
    // undershot and even wait(0) runs one step.
    void wait(double seconds) { step(int(seconds / kStep) + 1); }

    BoneSetup setup;
    // The world creates these nodes and the fixture merely points at them. After a test destroys
    // one, its pointer must not be followed any more.
    Node* panel = nullptr;
    Node* board = nullptr;
    Node* closeHint = nullptr;
    Node* bar = nullptr;
    Node* winParticle = nullptr;
    Node* tooth = nullptr;
    // `parts`, `slots` and `smalls` run in parallel: index k in each belongs to the fragment with
    // boneIndex k.
    std::vector<Node*> parts;
    std::vector<Node*> slots;
    std::vector<Node*> smalls;

private:
    void buildPanel() {
        // The game is chosen before any class is added, so the whole panel is built under the
        // tested game's context.
        world.setBuildContext(std::string(contextName(setup.game)));
        world.beginBuild();
        Node& root = world.createNode("BonePuzzlePanel");
        panel = &root;
        board = &world.createNode("Board", &root);
        // Slot 0 at (-200, 300) therefore lies 2 world units left of and 3 above the board's
        // centre. The collider sizes below are in board units too.
        board->setLocalScale({kBoardScale, kBoardScale, 1});
        for (int k = 0; k < setup.parts; ++k) {
            Node& sl = world.createNode("Slot" + std::to_string(k), board);
            sl.setLocalPosition({kX[size_t(k)], kSlotY, 0});
            auto& sc = sl.add<BoxCollider>();
            sc.size = {100, 100};
            // A slot must not catch the press meant for a fragment lying on it.
            sc.pickable = false;
            auto* ss = dynamic_cast<BonePartScript*>(addGameClass(sl, "BonePartScript"));
            // Slots and fragments carry the same class; this flag tells them apart, and the shared
            // boneIndex pairs a fragment with the slot that accepts it.
            ss->part = false;
            ss->boneIndex = k;
            slots.push_back(&sl);

            Node& p = world.createNode("Part" + std::to_string(k), board);
            p.setLocalPosition(startOf(k));
            auto& pc = p.add<BoxCollider>();
            pc.size = {50, 50};
            // The finger takes hold of the "Grip" child, which stays pickable and sits at the
            // fragment's own position. This collider serves the matching against slots and is live
            // just while the fragment is held.
            pc.pickable = false;
            Node& grip = world.createNode("Grip", &p);
            grip.add<BoxCollider>().size = {60, 60};
            addGameClass(p, "ItemDragScript");
            auto* ps = dynamic_cast<BonePartScript*>(addGameClass(p, "BonePartScript"));
            ps->boneIndex = k;
            // Hangs under the root, not the board, so the board's scale does not touch it. It is
            // shown until its fragment is placed.
            Node& small = world.createNode("Small" + std::to_string(k), &root);
            ps->smallImageObject = &small;
            smalls.push_back(&small);
            parts.push_back(&p);
        }
        closeHint = &world.createNode("CloseHint", &root);
        Node& frame = world.createNode("BarFrame", &root);
        // The frame has an Image of its own because the hand and foot games hide both it and the
        // bar at the win.
        frame.add<Image>();
        bar = &world.createNode("Bar", &frame);
        bar->add<Image>();
        winParticle = &world.createNode("WinParticle", &root);
        winParticle->setActive(false);
        tooth = &world.createNode("Tooth", &root);
        Node& closeButton = world.createNode("CloseButton", &root);
        closeButton.add<Button>();
        // Added once the nodes it refers to exist. Its fields are filled before the build ends, so
        // it does not start with empty references.
        manager_ = dynamic_cast<BonePuzzleManager*>(addGameClass(root, "BonePuzzleManager"));
        auto* marker = dynamic_cast<ItemGame*>(addGameClass(root, "ItemGame"));
        marker->partOfPhase = setup.partOfPhase;
        BonePuzzleManager& m = *manager_;
        for (Node* p : parts) m.boneParts.emplace_back(p);
        // Board units per 0.01 s step of the glide back: 400 units take 20 steps, about 0.2 s.
        m.bonePartsReturningSpeed = 20;
        m.bonePartsDraggingSpeed = 1000;  // the fragment is at the finger every frame
        m.maxPoints = setup.maxPoints;
        m.rendgenItem = &tool();
        m.closeButtonFinishedAnimationHolder = closeHint;
        m.progressBar = bar->get<Image>();
        m.progressBarFillSpeed = 0.05f;
        m.winParticle = winParticle;
        m.closeButton = closeButton.get<Button>();
        // Must come before the build ends and the tree is activated; otherwise the panel would
        // begin its start sequence without the tool having opened it.
        root.setActive(false);  // closed until the tool opens it
        world.endBuild();
        world.activateBuilt(root);
        // The first state named is the one the tests expect while nothing has happened: "Idle" for
        // a slot, "Broken" for the tooth.
        for (Node* s : slots) addAnimator(*s, {"Idle", "BonesSuccess"});
        m.brokenToothAnimator = &addAnimator(*tooth, {"Broken", "ToothFixed"});
        step();
    }
    BonePuzzleManager* manager_ = nullptr;
};

// Compares x and y and leaves out z. The tolerance is in whatever units the two points share, here
// board units.
bool near(Vec3 a, Vec3 b, float within = 1e-3f) { return Vec2{a.x - b.x, a.y - b.y}.length() < within; }

// ---- where a let-go fragment goes --------------------------------------------------------------------------

struct DropCase {
    const char* name;
    int onSlot;         // the slot the fragment is let go on, or -1 for a point near its start
    bool placed;
};

class BoneDrops : public ::testing::TestWithParam<DropCase> {};

// Lets fragment 0 go at the case's point, then checks that the outcome agrees everywhere it shows:
// flag, points, sound, slot animation, small image and final position.
TEST_P(BoneDrops, OnlyItsOwnSlotTakesAFragment) {
    const DropCase& c = GetParam();
    BoneScene s;
    s.openOn(0);
    Vec3 offset{1.5f, 0, 0};  // within the 2 units of the snap
    s.carry(0, c.onSlot >= 0 ? s.slot(c.onSlot).position() : s.nearStart(0, offset));
    EXPECT_FALSE(s.live(0)) << "a fragment's collider is live only while it is held";
    // A refused fragment needs time to glide home before its position is judged.
    s.wait(1);
    EXPECT_EQ(s.part(0).boneMatched, c.placed);
    EXPECT_EQ(s.manager().points(), c.placed ? 1 : 0);
    EXPECT_EQ(s.voices("BoneMatchedSound"), c.placed ? 1u : 0u);
    EXPECT_EQ(s.state(s.slot(0)), c.placed ? "BonesSuccess" : "Idle");
    EXPECT_EQ(s.smalls[0]->activeSelf(), !c.placed);
    // Three outcomes: placed ends on the slot, a wrong slot ends at the start, and near the start
    // stays where it was let go. The tolerance of 0.6 is below the 1.5 offset, so a fragment that
    // had wrongly snapped home would fail the last case.
    Vec3 expected = c.placed ? s.slot(0).localPosition() : c.onSlot >= 0 ? s.startOf(0) : s.startOf(0) + offset;
    EXPECT_TRUE(near(s.at(0), expected, 0.6f)) << s.at(0).x << ", " << s.at(0).y;
}

// The case name becomes part of the test name, so it may hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(BonePuzzle, BoneDrops,
                         ::testing::Values(DropCase{"on_its_own_slot", 0, true},
                                           DropCase{"on_another_slot_glides_back", 1, false},
                                           DropCase{"near_its_start_stays_put", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BonePuzzle, TheGlideBackStepsAtTheReturningSpeedAndSnapsHome) {
    BoneScene s;
    s.openOn(0);
    // Let go at y = -300 + 400 = 100, which is 200 units short of its slot at y = 300, so it
    // cannot match and has a long way to glide.
    s.carry(1, s.nearStart(1, {0, 400, 0}));
    float left = Vec3::distance(s.at(1), s.startOf(1));
    EXPECT_GT(left, 300.0f) << "a few steps of 20 units each 0.01 s, not a jump";
    s.step(1);
    // Distance covered in one frame. The bounds are one step of 20 and two steps of 20, each
    // widened by half a unit for rounding.
    float stepped = left - Vec3::distance(s.at(1), s.startOf(1));
    EXPECT_GE(stepped, 19.5f) << "at least a step a frame";
    EXPECT_LE(stepped, 40.5f) << "at most the two steps of 0.01 s a frame holds";
    s.wait(1);
    // Exact equality on purpose: the last step must set the start position itself, not merely come
    // close to it.
    EXPECT_EQ(s.at(1).x, s.startOf(1).x);
    EXPECT_EQ(s.at(1).y, s.startOf(1).y) << "snapped onto its start";
    EXPECT_FALSE(s.part(1).returning());
}

TEST(BonePuzzle, APlacedFragmentCannotBePickedUpAgain) {
    BoneScene s;
    s.openOn(0);
    s.carry(0, s.slot(0).position());
    s.wait(1);
    ASSERT_TRUE(s.part(0).boneMatched);
    s.grab(0);
    EXPECT_FALSE(s.part(0).holdingThisPart);
    EXPECT_FALSE(s.live(0));
    // Moves the finger well away, to board point (200, 0), so a fragment that still followed it
    // would be seen to leave its slot.
    s.fingerTo(s.nearStart(2, {0, 300, 0}));
    s.letGo();
    s.wait(1);
    EXPECT_TRUE(near(s.at(0), s.slot(0).localPosition()));
    EXPECT_EQ(s.manager().points(), 1) << "nor counted twice";
}

TEST(BonePuzzle, AFragmentHeldAcrossAPauseIsLetGo) {
    BoneScene s;
    s.openOn(0);
    s.grab(2);
    s.fingerTo(s.nearStart(2, {0, 400, 0}));
    // No release is sent in this test, so the pause alone has to end the hold.
    s.world.applicationPause(true);
    s.world.applicationPause(false);
    s.wait(1);
    EXPECT_FALSE(s.part(2).holdingThisPart);
    EXPECT_FALSE(s.live(2));
}

// ---- the win -------------------------------------------------------------------------------------------------

TEST(BonePuzzleWin, AllPlacedWinsAndFinishesTheXRayTool) {
    BoneScene s({.partOfPhase = true});
    // Has to exist before the puzzle is played, or the messages of the win would not be captured.
    log::Capture logs;
    s.openOn(0);
    // The lock comes with a delay after the opening. Without this wait the later check that the
    // tools are given back would prove nothing.
    s.wait(HoldItemOverItem::kPanelLockDelay);
    EXPECT_FALSE(s.drag().enabled()) << "the tools are locked while the panel runs";
    s.placeAll();
    EXPECT_TRUE(logs.contains("Game finished points!"));
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_TRUE(s.closeHint->activeSelf());
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1) << "the panel's own count; the hospital puzzle counts no tool";
    EXPECT_EQ(s.checkIconState(), "CheckIconFinished");
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_TRUE(s.nextPhase->activeSelf());
    EXPECT_TRUE(s.drag().enabled()) << "the tools are given back with the win";
    EXPECT_TRUE(logs.contains("Game finished!"));
    EXPECT_TRUE(s.panel->activeInHierarchy()) << "the panel stays open with its close hint";
}

TEST(BonePuzzleWin, AMaxPointsBelowTheFragmentsWinsEarlyAndLeavesTheRestPlayable) {
    // Two points win while three fragments lie on the board; the third must still match after the
    // tool has been finished.
    BoneScene s({.maxPoints = 2});
    s.openOn(0);
    s.carry(0, s.slot(0).position());
    s.carry(1, s.slot(1).position());
    s.wait(1);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    s.carry(2, s.slot(2).position());
    s.wait(1);
    EXPECT_TRUE(s.part(2).boneMatched);
}

TEST(BonePuzzleWin, ReopeningForTheSecondTargetStartsAfreshAndCanBeWonAgain) {
    BoneScene s({.targets = 2});
    s.openOn(0);
    s.placeAll();
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_NE(s.markState(), "ItemDoneAnimation") << "a target is left";
    s.close();
    // The second opening must clear what the first win left behind: points, match flags,
    // positions, small images and the close hint. Otherwise the second target would start already
    // won.
    s.openOn(1);
    EXPECT_EQ(s.manager().points(), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(s.part(k).boneMatched) << k;
        EXPECT_TRUE(near(s.at(k), s.startOf(k))) << k;
        EXPECT_TRUE(s.smalls[size_t(k)]->activeSelf()) << k;
    }
    EXPECT_FALSE(s.closeHint->activeSelf());
    s.placeAll();
    EXPECT_TRUE(s.tool().targets.itemsDone[1]);
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
}

TEST(BonePuzzleWin, ClosingThePanelDuringTheHandBackFinishesItAtOnceAndOnlyOnce) {
    BoneScene s({.partOfPhase = true});
    s.openOn(0);
    s.wait(HoldItemOverItem::kPanelLockDelay);
    // Not placeAll, whose extra second would let the hand-back end before the panel is closed.
    for (int k = 0; k < 3; ++k) s.carry(k, s.slot(k).position());
    s.step(2);  // the win is under way, its pause not over
    ASSERT_TRUE(s.manager().completing());
    s.close();
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
    EXPECT_TRUE(s.drag().enabled()) << "no tool is left locked";
    // Runs well past the time at which the interrupted hand-back would have ended; the count must
    // stay at 1 and not become 2.
    s.wait(2);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
}

// With one of three fragments placed there is nothing to hand back: closing must release the lock
// but leave the target open, and the next opening begins from zero points.
TEST(BonePuzzleWin, ClosingThePanelUnfinishedFreesTheTools) {
    BoneScene s;
    s.openOn(0);
    s.wait(HoldItemOverItem::kPanelLockDelay);
    s.carry(0, s.slot(0).position());
    s.close();
    EXPECT_TRUE(s.drag().enabled());
    EXPECT_FALSE(s.tool().targets.itemsDone[0]);
    s.openOn(0);
    EXPECT_EQ(s.manager().points(), 0);
    EXPECT_FALSE(s.part(0).boneMatched);
}

TEST(BonePuzzleWin, AWinWhileTheSceneIsLeftTouchesNothingThatIsGone) {
    BoneScene s({.partOfPhase = true});
    s.openOn(0);
    for (int k = 0; k < 3; ++k) s.carry(k, s.slot(k).position());
    // Taken before anything is destroyed, so a celebration that still started afterwards would
    // show as a higher count.
    size_t big = s.voices("BigParticle");
    // The tool and level go first and the panel a frame later, so the pending win has to run once
    // without them and then end with its own panel.
    s.world.destroy(&s.tool().node());
    s.world.destroy(&s.level().node());
    s.step();
    s.world.destroy(s.panel);
    s.wait(2);
    EXPECT_EQ(s.voices("BigParticle"), big);
    EXPECT_EQ(BonePuzzleManager::running(s.world, GameId::Hospital), nullptr);
}

// ---- the other games ---------------------------------------------------------------------------------------

TEST(BonePuzzleGames, TheHandBarFillsToFullBeforeTheWinAndGoesWithIt) {
    for (GameId g : {GameId::Hand, GameId::Foot}) {
        SCOPED_TRACE(contextName(g));
        BoneScene s({.game = g});
        s.openOn(0);
        Image& bar = *s.bar->get<Image>();
        EXPECT_FLOAT_EQ(bar.fillAmount, 0);
        for (int k = 0; k < 3; ++k) s.carry(k, s.slot(k).position());
        s.wait(0.5);
        // The bar fills in small increments, so it may stop up to about a hundredth short of full.
        EXPECT_NEAR(bar.fillAmount, 1.0f, 0.0101f);
        EXPECT_FALSE(bar.enabled()) << "hidden once the game is won";
        EXPECT_FALSE(s.bar->parent()->get<Image>()->enabled());
        EXPECT_TRUE(s.tool().targets.itemsDone[0]);
        EXPECT_FALSE(s.closeHint->activeSelf()) << "these copies have no close hint";
    }
}

struct EarDentistCase {
    GameId game;
    // partOfPhase stays false in these cases, so a count of 1 can come just from the game's own
    // finishing step, not from the panel's ItemGame.
    bool counted;      // T2 by the game itself
    bool winParticle;
    const char* tooth;
};

class BonePuzzleClosingButton : public ::testing::TestWithParam<EarDentistCase> {};

// Follows the hand-back in time: button blocked right after the last fragment, results shown after
// kFinishWait with the button still blocked, then button and tools freed after kHomeWait while the
// x-ray is on its way back.
TEST_P(BonePuzzleClosingButton, TheCloseButtonWaitsAndTheXRayGoesHomeASecondAfterTheWin) {
    const EarDentistCase& c = GetParam();
    BoneScene s({.game = c.game});
    s.openOn(0);
    for (int k = 0; k < 3; ++k) s.carry(k, s.slot(k).position());
    s.step(2);
    EXPECT_FALSE(s.manager().closeButton->interactable);
    s.wait(BonePuzzleManager::kFinishWait + 0.05);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], c.counted ? 1 : 0);
    EXPECT_EQ(s.winParticle->activeSelf(), c.winParticle);
    EXPECT_EQ(s.state(*s.tooth), c.tooth);
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_FALSE(s.manager().closeButton->interactable);
    s.wait(BonePuzzleManager::kHomeWait);
    EXPECT_TRUE(s.manager().closeButton->interactable);
    EXPECT_TRUE(s.drag().enabled());
    EXPECT_TRUE(s.drag().returningToStartPosition);
}

// The two games are opposites here: the ear counts the quest and shows the particle but leaves the
// tooth broken, while the dentist does neither and fixes the tooth.
INSTANTIATE_TEST_SUITE_P(BonePuzzleGames, BonePuzzleClosingButton,
                         ::testing::Values(EarDentistCase{GameId::Ear, true, true, "Broken"},
                                           EarDentistCase{GameId::Dentist, false, false, "ToothFixed"}),
                         [](const auto& info) { return std::string(contextName(info.param.game)); });

}  // namespace
}  // namespace tw::game
