// A prerequisite pair (a disinfectant, then an ointment on the same spots) and the sub-items of a panel shown
// again.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::holdtest {
namespace {

// Built while the fixture builds, so kept in a base constructed before it.
struct DependentParts {
    std::string afterName_ = "Ointment";
    HoldItemOverItem* after_ = nullptr;
    std::vector<Node*> afterHints_;
};

// The fixture's tool is the prerequisite A; B depends on it and has its own hint nodes for the same spots.
class PairScene : private DependentParts, public HoldScene {
public:
    // DependentParts has to stay the first base: the configure lambda runs inside the HoldScene
    // constructor, and addDependent writes after_ and the hint list there. As members of PairScene
    // they would be initialised only afterwards and lose those values. Two quests in phase 0 leave
    // one for each tool.
    explicit PairScene(GameId game = GameId::Hospital, int spots = 3, int drawn = 2, std::string afterName = "Ointment")
        : DependentParts{std::move(afterName), nullptr, {}},
          HoldScene({.game = game,
                     .candidates = spots,
                     .countMin = drawn,
                     .countMax = drawn,
                     .progressTime = 0.2f,
                     .phaseQuests = {2, 1},
                     .configure = [this](HoldItemOverItem& a) { addDependent(a); }}) {
        // A's look gets the blinking state.
        tool().visuals.anim =
            &addAnimator(world.createNode("SpongeLook", &toolNode()), {"Neutral", "SpongeIdle", "ItemBlinking"});
    }
    HoldItemOverItem& after() const { return *after_; }
    Node& afterHint(int i) const { return *afterHints_.at(size_t(i)); }
    std::string blink() const { return state(*toolNode().childNamed("SpongeLook")); }

    // Holds B on its drawn spot j for `seconds`, then lifts it home.
    void treatWithB(int j, double seconds) {
        // `j` counts drawn spots, not candidates. B is lifted off and stepped before the release,
        // so the contact has ended by then and the call leaves B at its home.
        Node& b = after_->node();
        pressAt(b);
        b.setPosition(after_->targets.targetItems[size_t(j)]->position());
        step(int(seconds / kStep));
        b.setPosition({4, -3, 0});
        step();
        releaseAt(b);
    }

private:
    // Runs while the fixture configures A, so B copies the full candidate list; which spots B
    // treats follows from A's draw.
    void addDependent(HoldItemOverItem& a) {
        Node& b = world.createNode(afterName_, a.node().parent());
        b.setPosition({4, -3, 0});
        b.add<BoxCollider>().size = {1, 1};
        b.add<ItemDragScript>().draggingSpeed = 0;
        after_ = &b.add<HoldItemOverItem>();
        HoldItemOverItem& h = *after_;
        h.targets.allTargetItems = a.targets.allTargetItems;
        h.targets.progressTime = 0.2f;
        // Needs A to have a grandparent node. B's hints hang under a parent of their own, apart
        // from the shelf.
        Node& hints = world.createNode("OintmentHints", a.node().parent()->parent());
        // Hint i belongs to candidate i, drawn or not; the index in its name lets a test tell
        // which one the draw picked.
        for (size_t i = 0; i < a.targets.allTargetItems.size(); ++i) {
            afterHints_.push_back(&world.createNode("OintmentHint" + std::to_string(i), &hints));
            h.hints.allIndicatorImagesObjectHolders.emplace_back(afterHints_.back());
        }
        // Linked in both directions: B refuses spots that A has not treated, and A knows its
        // dependent and can blink when B comes first.
        h.prerequisites.itemNeedsToBeDoneBeforeThisOne = true;
        h.prerequisites.itemThatNeedToBeDone = &a;
        a.prerequisites.itemDependsOnThisItem = true;
        a.prerequisites.itemThatDependsOnThisItem = &h;
        h.hints.buttonsHolder = a.hints.buttonsHolder;
        h.finishing.finishedUsingItemMarkHolder = &world.createNode("Marker1", a.node().parent());
        // Where the game's traits do not set a tool up on creation, this is done by hand, after
        // the links and lists above are filled.
        if (!h.traits().setupOnCreation) h.SetItemAwake();
        b.get<ItemDragScript>()->ItemDragAwake();
    }
};

TEST(HoldItemPrerequisite, DependentTakesThePrerequisitesSpotsInOrderAndIsNotDoneAtStart) {
    for (GameId g : {GameId::Hospital, GameId::Hand}) {
        SCOPED_TRACE(std::string(contextName(g)));
        PairScene s(g);
        HoldItemOverItem& b = s.after();
        EXPECT_EQ(b.targets.targetItems.size(), 2u);
        for (size_t j = 0; j < 2; ++j)
            EXPECT_EQ(b.targets.targetItems[j].get(), s.tool().targets.targetItems[j].get()) << "spot " << j;
        EXPECT_FALSE(b.CheckIfAllItemsAreFinished()) << "a dependent has its spots still to treat";
        EXPECT_EQ(b.targets.progressTimeByItem, (std::vector<float>{0.2f, 0.2f}));
        // Its hint nodes follow the same draw, hidden until B is picked up.
        ASSERT_EQ(b.hints.indicatorImagesObjects.size(), 2u);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.afterHint(i).activeSelf());
        // substr(4) relies on spot names with four characters before the index: for candidate 2
        // the rest is "2", so the hint must be "OintmentHint2".
        EXPECT_EQ(b.hints.indicatorImagesObjects[0].get()->name(),
                  "OintmentHint" + s.tool().targets.targetItems[0]->name().substr(4));
    }
}

TEST(HoldItemPrerequisite, EarToolItem11TakesTheFirstTwoDrawsItself) {
    // The name matters: in Ear, "Item11" gets two spots although A draws three, so the two tools'
    // lists differ in length here.
    PairScene s(GameId::Ear, 3, 3, "Item11");
    HoldItemOverItem& b = s.after();
    ASSERT_EQ(b.targets.targetItems.size(), 2u);
    EXPECT_EQ(b.targets.targetItems[0].get(), s.tool().targets.targetItems[0].get());
    EXPECT_EQ(b.targets.targetItems[1].get(), s.tool().targets.targetItems[1].get());
    EXPECT_EQ(b.targets.itemsDone.size(), 2u);
    EXPECT_FALSE(b.CheckIfAllItemsAreFinished());
    EXPECT_TRUE(s.tool().targets.targetItems[2]) << "the prerequisite's third spot is still its own";
}

TEST(HoldItemPrerequisite, DependentFirstIsRefusedAndThePrerequisiteBlinksUntilTheContactEnds) {
    PairScene s;
    HoldItemOverItem& b = s.after();
    Node& spot = *b.targets.targetItems[0];
    s.pressAt(b.node());
    b.node().setPosition(spot.position());
    // Longer than the 20 steps that treat a spot in the next test, so an accepted contact would
    // show in the progress.
    s.step(30);
    EXPECT_EQ(s.blink(), "ItemBlinking");
    EXPECT_GT(s.toolNode().childNamed("SpongeLook")->get<Animator>()->normalizedTime(), 0.3f)
        << "played once for the contact, not restarted every step";
    EXPECT_FLOAT_EQ(b.targets.progressTimeByItem[0], 0.2f) << "no progress on a spot A has not treated";
    EXPECT_FALSE(b.targets.itemsDone[0]);
    b.node().setPosition({4, -3, 0});
    s.step();
    EXPECT_EQ(s.blink(), "SpongeIdle") << "the blinking ends with the contact";
    s.releaseAt(b.node());
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0);
}

TEST(HoldItemPrerequisite, PrerequisiteThenDependentCountsEachOnce) {
    PairScene s;
    HoldItemOverItem& a = s.tool();
    HoldItemOverItem& b = s.after();
    // A treats only the first spot: B may treat that one and is still refused on the second.
    s.press();
    s.moveOnto(*a.targets.targetItems[0]);
    s.step(20);
    ASSERT_TRUE(a.targets.itemsDone[0]);
    s.moveHome();
    s.step();
    s.release();
    // 0.4 s is twice the progress time, so B finishes any spot it is allowed to treat; one left
    // undone was refused, not cut short.
    s.treatWithB(0, 0.4);
    EXPECT_TRUE(b.targets.itemsDone[0]);
    s.treatWithB(1, 0.4);
    EXPECT_FALSE(b.targets.itemsDone[1]);

    s.press();
    s.moveOnto(*a.targets.targetItems[1]);
    s.step(20);
    ASSERT_TRUE(a.CheckIfAllItemsAreFinished());
    // B's first spot has added nothing: a tool counts once, when its last drawn spot is done, so A
    // brings 1 here and B makes it 2.
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
    s.step(5);
    s.treatWithB(1, 0.4);
    EXPECT_TRUE(b.CheckIfAllItemsAreFinished());
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 2);
    EXPECT_TRUE(s.nextPhase->activeSelf());
}

TEST(HoldItemSubItem, SetsItselfUpAndShowsItsDoneMarkWhenThePanelIsShownAgain) {
    struct Case {
        GameId game;
        bool restores;
    };
    for (const Case& c : {Case{GameId::Hospital, true}, Case{GameId::Dentist, false}}) {
        SCOPED_TRACE(std::string(contextName(c.game)));
        HoldScene s({.game = c.game, .candidates = 1, .countMin = 1, .countMax = 1});
        HoldItemOverItem& parent = s.tool();
        // Names the parent's spot that the panel works on. Finishing the sub-item completes it,
        // and as it is the only one, the parent is finished too.
        parent.targets.activeGameobject = parent.targets.targetItems[0];

        // Nodes and fields are filled in between beginBuild and endBuild; activateBuilt then
        // starts them, so the sub-item sets itself up with its fields complete.
        s.world.beginBuild();
        Node& panel = s.world.createNode("KitPanel");
        Node& row = s.world.createNode("Row", &panel);
        Node& spot = s.world.createNode("Cut", &panel);
        spot.setPosition({-2, 3, 0});
        spot.add<BoxCollider>().size = {1, 1};
        Node& t = s.world.createNode("Cotton", &row);
        t.setPosition({-2, -3, 0});
        t.add<BoxCollider>().size = {1, 1};
        t.add<ItemDragScript>().draggingSpeed = 0;
        auto& sub = t.add<HoldItemOverItem>();
        sub.targets.allTargetItems = {NodeRef(&spot)};
        sub.targets.progressTime = 0.1f;
        sub.subItems.subItem = true;
        sub.subItems.parentItem = &parent.node();
        Node& mark = s.world.createNode("CottonMark", &panel);
        sub.finishing.finishedUsingItemMarkHolder = &mark;
        s.world.endBuild();
        s.world.activateBuilt(panel);
        addAnimator(mark, {"ItemNotDone", "ItemDoneAnimation"});
        EXPECT_EQ(sub.targets.targetItems.size(), 1u) << "no level manager lays a sub-item out";
        EXPECT_EQ(t.get<ItemDragScript>()->startPosition.x, t.localPosition().x);

        s.pressAt(t);
        t.setPosition(spot.position());
        s.step(10);
        ASSERT_TRUE(sub.CheckIfAllItemsAreFinished());
        EXPECT_TRUE(parent.CheckIfAllItemsAreFinished());
        // The sub-item and its parent finish together but bring only one count.
        EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);

        panel.setActive(false);
        // The mark is reset while the panel is hidden, so a done state afterwards can only come
        // from showing the panel again.
        mark.get<Animator>()->play("ItemNotDone");
        panel.setActive(true);
        EXPECT_EQ(s.state(mark), c.restores ? "ItemDoneAnimation" : "ItemNotDone");
        if (c.restores) {
            // At 1 or more the clip has run out, so the mark stands finished instead of playing
            // its animation again.
            EXPECT_GE(mark.get<Animator>()->normalizedTime(), 1.0f) << "shown at its last frame";
        }
    }
}

}  // namespace
}  // namespace tw::game::holdtest
