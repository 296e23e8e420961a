// Timed hold-over tools: placed on a spot they work on their own, with an optional clock, while the other tools
// are locked; a pause, a second placing or the tool switched off mid-way must neither lose nor double the count
// nor leave the tools locked.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::holdtest {
namespace {

// Has to match the step length of HoldScene: if the two drift apart, the durations below are
// converted to the wrong number of frames.
constexpr int kFramesPerSecond = 50;  // HoldScene steps 0.02 s
// Adding a half rounds to the nearest frame, so a product that floating point leaves just under a
// whole number does not lose a frame: 0.3 s gives 15 frames and 3.7 s gives 185.
int frames(double seconds) { return int(seconds * kFramesPerSecond + 0.5); }

struct TimedSetup {
    int spots = 1;
    float waitTime = 2;
    bool clock = true;
    bool animate = false;     // the child keeps holding the working tool
    bool invisible = false;   // graphicsDissappearWhenTargetReached
    // How many tools have to be counted in each phase, with one entry per phase. The default is
    // two phases of one tool, so the tool under test completes its phase by itself.
    std::vector<int> quests = {1, 1};
    // Zero-based index into quests; counted() reads the same entry of the level's totals.
    int phase = 0;
    GameId game = GameId::Hospital;
};

// A thermometer-like tool, a second tool on the same shelf and a clock on the level.
class TimedScene : public HoldScene {
public:
    // The lambda captures the setup by value, so it does not depend on how long the constructor's
    // parameter lives. All the drawn spots are candidates, which fixes their number: countMin and
    // countMax are both t.spots.
    explicit TimedScene(TimedSetup t = {})
        : HoldScene({.game = t.game,
                     .candidates = t.spots,
                     .countMin = t.spots,
                     .countMax = t.spots,
                     .phaseQuests = t.quests,
                     .currentPhase = t.phase,
                     .configure = [t](HoldItemOverItem& h) {
                         h.placement.justDragToAppropriatePlace = true;
                         h.placement.animateWhenJustDragIsTrue = t.animate;
                         h.visuals.graphicsDissappearWhenTargetReached = t.invisible;
                         h.visuals.fadeout = true;
                         h.visuals.thisItemMakesCharacterSad = true;
                         h.timer.needsWaitTime = true;
                         h.timer.waitTime = t.waitTime;
                         h.timer.needsToShowClockAnimation = t.clock;
                     }}) {
        // Both the tool and its picture get a CanvasGroup, because which of the two is faded
        // depends on the game and alpha() reads either one without a null check.
        toolNode().add<CanvasGroup>();
        world.createNode("AnimationHolder", &toolNode()).add<CanvasGroup>();
        Node& other = world.createNode("Plaster", shelf);
        other.setPosition({4, -3, 0});
        // Stands in for the rest of the shelf: the lock has to reach this script as well as the
        // tool's own. The position is set before ItemDragAwake because that call records the
        // current place as home.
        otherDrag = &other.add<ItemDragScript>();
        otherDrag->ItemDragAwake();
        clock = &world.createNode("Clock");
        // The animator sits on the clock's first child, which is where the tests look for the
        // running state.
        addAnimator(world.createNode("Hands", clock), {"Neutral", "SmallClockActive"});
        // Starts hidden, so an active clock later on proves that the tool switched it on.
        clock->setActive(false);
        level().clockAnimationHolder = clock;
        look = &world.createNode("Look", &toolNode());
        tool().visuals.anim = &addAnimator(*look, {"Neutral", "SpongeIdle", "JustDragIsTrueAnimation"});
    }
    // Picks the tool up and puts it on drawn spot j; the placing happens in that frame.
    void place(int j = 0) {
        // The pick-up and the placing take one step each. The placing happens in the last step, so
        // durations stepped after place() are measured from the placing.
        press();
        moveHome();
        step();
        moveOnto(*drawn()[size_t(j)]);
        step();
    }
    // Not the negation of unlocked(): when just one of the two scripts is enabled both answers are
    // false, so a half-done lock or unlock fails whichever check is used.
    bool locked() const { return !drag().enabled() && !otherDrag->enabled(); }
    bool unlocked() const { return drag().enabled() && otherDrag->enabled(); }
    int counted() const { return level().phaseQuestsCompleted[size_t(opts.currentPhase)]; }
    float alpha(const Node& n) const { return n.get<CanvasGroup>()->alpha; }

    ItemDragScript* otherDrag = nullptr;
    Node* clock = nullptr;
    Node* look = nullptr;
};

// Follows one full run on a time line that starts at the placing: lock at 0.4 s, end of the wait
// at 2 s, end of the clock at about 5.9 s, then a linger of 0.6 to 0.8 s before the tools unlock.
// The checks sit just before and just after these moments.
TEST(HoldItemTimed, WaitThenClockThenTheLastSpotLingersBeforeTheToolsUnlock) {
    TimedScene s;
    HoldItemOverItem& h = s.tool();
    s.place();
    EXPECT_TRUE(h.timer.alreadyWaiting);
    EXPECT_FALSE(s.drag().isHoldingItem) << "the tool is left on its spot";
    EXPECT_TRUE(s.tutorial->activeSelf());
    EXPECT_FALSE(s.buttons->activeSelf());
    s.step(frames(0.3));
    EXPECT_TRUE(s.unlocked()) << "the lock comes 0.4 s after placing";
    s.step(frames(0.2));
    EXPECT_TRUE(s.locked());

    s.step(frames(1.4));  // 1.9 s into the wait
    EXPECT_FALSE(h.targets.itemsDone[0]);
    EXPECT_FALSE(s.clock->activeSelf());
    s.step(frames(0.2));
    EXPECT_TRUE(h.targets.itemsDone[0]) << "the spot counts after the wait";
    EXPECT_FALSE(h.timer.alreadyWaiting);
    EXPECT_TRUE(s.clock->activeSelf());
    EXPECT_EQ(s.state(*s.clock->child(0)), "SmallClockActive");
    EXPECT_EQ(s.voices("SmallClockSound"), 1u);
    EXPECT_EQ(s.counted(), 0) << "the tool is counted after the clock";

    // Reaches 5.8 s, which is 3.8 s into the clock and so just short of its end.
    s.step(frames(3.7));
    EXPECT_EQ(s.counted(), 0);
    int more = 0;
    // Steps frame by frame to find when the count comes. The one-second bound makes a count that
    // fails to come end in a failed check instead of an endless loop.
    for (; s.counted() == 0 && more < frames(1); ++more) s.step();
    EXPECT_LE(more, frames(0.2)) << "the clock runs 3.9 s";
    EXPECT_EQ(s.counted(), 1);
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_EQ(s.checkIconState(), "CheckIconFinished");
    EXPECT_FALSE(s.drawn()[0]->childNamed("AnimationHolder")->get<Image>()->enabled()) << "the spot is gone";
    EXPECT_TRUE(s.locked()) << "the finished tool lingers on its last spot";

    s.step(frames(0.6));
    EXPECT_TRUE(s.locked());
    s.step(frames(0.2));
    EXPECT_TRUE(s.unlocked());
    EXPECT_TRUE(s.otherDrag->returningToStartPosition) << "every tool of the row glides home";
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_FALSE(s.tutorial->activeSelf());
    EXPECT_EQ(s.patientState(), "CharacterIdle");
    // Long enough for a leftover timer to fire; the count has to stay at one.
    s.step(frames(5));
    EXPECT_EQ(s.counted(), 1);
}

// The tool is counted when all its spots are done, not per spot. After the first of two the shelf
// is free 0.1 s past the wait and the count is still 0; after the second the tool is counted and
// the shelf stays locked for the linger.
TEST(HoldItemTimed, ASpotThatIsNotTheLastUnlocksWithoutLingering) {
    TimedScene s({.spots = 2, .waitTime = 1, .clock = false});
    s.place(0);
    s.step(frames(1.1));
    ASSERT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_FALSE(s.tool().targets.itemsDone[1]);
    EXPECT_TRUE(s.unlocked());
    EXPECT_EQ(s.counted(), 0);

    s.place(1);
    s.step(frames(1.1));
    EXPECT_EQ(s.counted(), 1);
    EXPECT_TRUE(s.locked());
    s.step(frames(0.7));
    EXPECT_TRUE(s.unlocked());
}

// The pause falls at 1 s of a 2 s wait, after the lock. The three cases differ in where the tool
// is at that moment: left on its spot, still in the hand, or faded out.
TEST(HoldItemTimed, PauseDuringTheWaitNeitherLosesNorDoublesTheCountAndFreesTheTools) {
    struct Case {
        const char* name;
        bool animate, invisible;
    };
    const Case cases[] = {
        {"dropped on its spot", false, false},
        {"held in the hand, working", true, false},
        {"invisible on its spot", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimedScene s({.waitTime = 2, .clock = false, .animate = c.animate, .invisible = c.invisible});
        // Taken before the placing, as the place the faded tool has to keep until its wait is
        // over.
        Vec3 placedAt = s.drawn()[0]->position();
        s.place();
        EXPECT_EQ(s.drag().isHoldingItem, c.animate);
        if (c.animate) {
            EXPECT_EQ(s.state(*s.look), "JustDragIsTrueAnimation");
        }
        if (c.invisible) {
            EXPECT_FLOAT_EQ(s.alpha(s.toolNode()), 0);
        }
        s.step(frames(1));
        ASSERT_TRUE(s.locked());

        s.world.applicationPause(true);
        s.world.applicationPause(false);
        // A tool that was dropped on its spot leaves the finger down, so the release is sent here.
        // The held case gets no release, and there the later isHoldingItem check shows that the
        // hold ended without one.
        if (!c.animate) s.releaseAt(s.toolNode());  // the finger comes up while the tools are locked
        // 2.2 s after the placing: had the pause restarted the wait, the spot would not be done
        // before 3 s.
        s.step(frames(1.2));
        EXPECT_TRUE(s.tool().targets.itemsDone[0]);
        EXPECT_EQ(s.counted(), 1);
        if (c.invisible) {
            EXPECT_FLOAT_EQ(s.alpha(s.toolNode()), 1) << "the tool shows again";
            EXPECT_LT(Vec3::distance(s.toolNode().position(), placedAt), 0.01f) << "it waited where it was put";
        }
        // 3 s after the placing, which is past the wait and the linger of a visible tool.
        s.step(frames(0.8));
        EXPECT_TRUE(s.unlocked());
        EXPECT_FALSE(s.drag().isHoldingItem) << "an unlocked tool does not follow a finger that let go";
        EXPECT_TRUE(s.buttons->activeSelf());
        s.step(frames(3));
        EXPECT_EQ(s.counted(), 1);
    }
}

// At 2.1 s a visible tool would still be locked in its linger, while the faded one is already
// counted and free. Returning home is switched off during the wait and on again at its end.
TEST(HoldItemTimed, InvisibleWaitEndsWithoutTheLingerOnTheLastSpot) {
    TimedScene s({.clock = false, .invisible = true});
    s.place();
    EXPECT_FALSE(s.drag().returnToStartPosition) << "the invisible tool stays where it was put";
    s.step(frames(2.1));
    EXPECT_EQ(s.counted(), 1);
    EXPECT_TRUE(s.drag().returnToStartPosition);
    EXPECT_TRUE(s.unlocked());
}

TEST(HoldItemTimed, ToolSwitchedOffMidWaitFinishesItsSpotOnceAndFreesTheTools) {
    // With the default setup the wait ends at 2 s and the clock at 5.9 s. At 1.0 the spot is still
    // open, at 3.0 the spot is done but the tool not counted, and at 6.2 the tool is counted but
    // the shelf still locked.
    for (double at : {1.0, 3.0, 6.2}) {  // in the wait, in the clock, in the linger
        SCOPED_TRACE(testing::Message() << "switched off after " << at << " s");
        TimedScene s;
        s.place();
        s.step(frames(at));
        s.toolNode().setActive(false);
        // No frame is stepped after the switch-off, so finishing the spot, counting and unlocking
        // all have to happen within setActive itself.
        EXPECT_TRUE(s.tool().targets.itemsDone[0]);
        EXPECT_FALSE(s.tool().waitRunning());
        EXPECT_EQ(s.counted(), 1);
        EXPECT_TRUE(s.otherDrag->enabled()) << "the other tools are free again";
        EXPECT_TRUE(s.buttons->activeSelf());
        s.toolNode().setActive(true);
        // Longer than a whole run of about 6.6 s, so a wait that resumed or started over on
        // reactivation would show up as a second count.
        s.step(frames(8));
        EXPECT_EQ(s.counted(), 1);
    }
}

TEST(HoldItemTimed, OnlyOneWaitAtATimeAndARepeatedWaitCountsTheToolOnce) {
    TimedScene s({.spots = 2, .waitTime = 1, .clock = false});
    s.place(0);
    // Still in the hand's reach before the lock: touching the second spot starts nothing more.
    s.moveOnto(*s.drawn()[1]);
    // The placing took the tool out of the hand, so the hold is set directly. Three frames are
    // 0.06 s, well before the lock at 0.4 s.
    s.drag().isHoldingItem = true;
    s.step(3);
    // A direct call during a running wait has to be ignored as well, not just a touch on another
    // spot.
    s.tool().WaitForItemToFinishWorking(1);
    s.step(frames(1.1));
    EXPECT_TRUE(s.tool().targets.itemsDone[0]) << "the spot first placed on is the one finished";
    EXPECT_FALSE(s.tool().targets.itemsDone[1]);

    s.place(1);
    s.step(frames(2));
    ASSERT_EQ(s.counted(), 1);
    // A popup entry that runs the wait on the finished tool again.
    s.tool().WaitForItemToFinishWorking(0.5f);
    // Covers the 0.5 s wait and a linger after it, so both a second count and a lock left behind
    // would be seen.
    s.step(frames(2));
    EXPECT_EQ(s.counted(), 1);
    EXPECT_TRUE(s.unlocked());
}

TEST(HoldItemTimed, FinishingTheThirdOfFourPhasesCheersThePatientForGood) {
    struct Case {
        GameId game;
        int phase;
        std::vector<int> quests;
        bool cheers;
    };
    // Phases are zero-based, so 2 is the third of four. The first row cheers; the others change
    // one thing each: the phase, the number of tools it needs, or the game.
    const Case cases[] = {
        {GameId::Hospital, 2, {1, 1, 1, 1}, true},
        {GameId::Hospital, 1, {1, 1, 1, 1}, false},
        {GameId::Hospital, 2, {1, 1, 2, 1}, false},  // the phase is not finished yet
        {GameId::Dentist, 2, {1, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << contextName(c.game) << " phase " << c.phase);
        TimedScene s({.clock = false, .quests = c.quests, .phase = c.phase, .game = c.game});
        s.place();
        // Past the 2 s wait and the linger. The end of a wait normally puts the patient back to
        // idle, and the cheering look has to survive that.
        s.step(frames(3));
        EXPECT_EQ(levelStatics(s.world, c.game).allItemsDone, c.cheers);
        EXPECT_EQ(s.patientState() == "CharacterHappy", c.cheers) << "and the wait's end keeps the look";
    }
}

TEST(HoldItemTimed, HandAndFootFadeTheToolsPictureAndKeepTheSpotImage) {
    for (GameId g : {GameId::Hospital, GameId::Hand}) {
        SCOPED_TRACE(std::string(contextName(g)));
        bool hand = g == GameId::Hand;
        TimedScene s({.clock = false, .invisible = true, .game = g});
        Node& picture = *s.toolNode().childNamed("AnimationHolder");
        s.place();
        // In the hand game the fade goes to the picture child and the tool's own group stays at 1;
        // in the hospital it is the other way round.
        EXPECT_FLOAT_EQ(s.alpha(hand ? picture : s.toolNode()), 0);
        EXPECT_FLOAT_EQ(s.alpha(hand ? s.toolNode() : picture), 1);
        s.step(frames(2.1));
        EXPECT_FLOAT_EQ(s.alpha(hand ? picture : s.toolNode()), 1);
        // The hospital hides the image of a treated spot, while the hand game leaves it visible.
        EXPECT_EQ(s.drawn()[0]->childNamed("AnimationHolder")->get<Image>()->enabled(), hand);
        EXPECT_EQ(s.patientState(), hand ? "Idle" : "CharacterIdle");
    }
}

TEST(HoldItemTimed, DentistStartsTheWaterWhenTheToolIsCounted) {
    for (GameId g : {GameId::Hospital, GameId::Dentist, GameId::Ear}) {
        SCOPED_TRACE(std::string(contextName(g)));
        TimedScene s({.clock = false, .game = g});
        s.place();
        s.step(frames(2.1));
        ASSERT_EQ(s.counted(), 1);
        // All three games reach a count of one, so the difference in water starts comes from the
        // game alone.
        EXPECT_EQ(s.level().waterStarts, g == GameId::Dentist ? 1 : 0);
    }
}

TEST(HoldItemTimed, EarItem2ZoomsIntoTheEarAndBackInsteadOfWaiting) {
    for (const char* name : {"Item2", "Item3"}) {
        SCOPED_TRACE(name);
        TimedScene s({.waitTime = 2, .clock = false, .game = GameId::Ear});
        // The zoom depends on the node's name, so the same ear tool is run under two names and
        // Item3 serves as the control.
        s.toolNode().setName(name);
        Node& character = s.world.createNode("CharacterHolder");
        addAnimator(character, {"Neutral", "CharacterZoomAnimation"});
        s.level().characterHolder = &character;
        Node& zoomBack = s.world.createNode("InjuriesZoom");
        addAnimator(zoomBack, {"Neutral", "InjuriesZoomAnimation"});
        // The animator that zooms back sits on the parent of the node the level refers to, so the
        // tool has to go up one level from injuries to find it.
        s.level().injuries = &s.world.createNode("Injuries", &zoomBack);
        bool zooms = std::string(name) == "Item2";

        s.place();
        EXPECT_EQ(s.state(character), zooms ? "CharacterZoomAnimation" : "Neutral");
        s.step(frames(0.3));
        EXPECT_EQ(s.level().earZooms, zooms ? 1 : 0);
        s.step(frames(1.3));  // 1.6 s: the zoom back started 0.5 s before the wait's end
        EXPECT_EQ(s.state(zoomBack), zooms ? "InjuriesZoomAnimation" : "Neutral");
        // 1.9 s after the placing, just short of the 2 s wait; the next 0.2 s take it past the
        // end. The spot is finished at the same time with and without the zoom.
        s.step(frames(0.3));
        EXPECT_FALSE(s.tool().targets.itemsDone[0]) << "the zoom takes as long as the wait";
        s.step(frames(0.2));
        EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    }
}

}  // namespace
}  // namespace tw::game::holdtest
