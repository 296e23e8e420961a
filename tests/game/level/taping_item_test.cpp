// The taping tool: its grab, the flight onto its spot, the taps, the count, pauses and drops, and the games'
// copies.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "game/level/taping_item.h"
#include "tests/game/level/taping_fixture.h"

namespace tw::game::holdtest {

// Registered in this one source file, because the fixture header only defines the class and may be
// included by others.
TW_REGISTER_AS(TapingLevelManager, "TapingTest::LevelManager")

namespace {

// ---- the flight onto the spot --------------------------------------------------------------------------

TEST(TapingFlight, TouchingTheSpotFliesTheToolOntoItAndLocksTheOtherTools) {
    TapingScene s;
    // bringOnto puts the tool 0.6 right of and 0.4 below the spot's centre. The unit boxes still
    // overlap there, so the touch starts a flight of about 0.72 of a unit.
    s.bringOnto(s.spot(0));
    TapingItem& t = s.tool();
    ASSERT_TRUE(t.flying());
    EXPECT_TRUE(s.tapHint().activeSelf());
    EXPECT_FALSE(s.spot(0).childNamed("Indicator")->activeSelf()) << "the spot's hint goes once it is touched";
    EXPECT_FALSE(s.buttons->activeSelf());
    EXPECT_TRUE(s.tutorial->activeSelf());

    // It glides in steps rather than jumping, and a release on the way does not drop it.
    Vec3 before = s.toolNode().position();
    s.step();
    // The release comes before the landing, when an ordinary drop would send the tool home; once
    // it flies, the grab no longer decides where it goes.
    s.release();
    Vec3 after = s.toolNode().position();
    EXPECT_FALSE(near(after, TapingScene::kSpotPlace));
    EXPECT_LT(Vec3::distance(after, TapingScene::kSpotPlace), Vec3::distance(before, TapingScene::kSpotPlace));
    EXPECT_FALSE(s.rowTool().enabled());
    EXPECT_FALSE(s.outerTool().enabled());
    EXPECT_FALSE(s.drag().enabled());

    s.stepSeconds(0.3);
    EXPECT_FALSE(t.flying());
    EXPECT_TRUE(t.readyForTapping);
    EXPECT_TRUE(near(s.toolNode().position(), TapingScene::kSpotPlace)) << "it lands on the spot itself";
    EXPECT_TRUE(s.pressed().activeSelf()) << "the tape shows pressed on the spot";
    EXPECT_TRUE(s.tutorial->activeSelf()) << "the release on the way left the panel up";
    EXPECT_FALSE(s.drag().returnToStartPosition);
    EXPECT_EQ(s.counted(), 0);
}

TEST(TapingFlight, DroppedOffItsSpotTheToolGoesHomeAndNothingIsCounted) {
    struct Case {
        const char* where;
        bool otherToolsSpot;
    };
    for (const Case& c : {Case{"beside the patient", false}, Case{"on another tool's spot", true}}) {
        SCOPED_TRACE(c.where);
        TapingScene s;
        s.press();
        EXPECT_TRUE(s.spot(0).childNamed("Indicator")->activeSelf());
        EXPECT_EQ(s.state(*s.patient), "CharacterSad");
        s.toolNode().setPosition(c.otherToolsSpot ? s.otherSpot->position() : Vec3{-1, 0, 0});
        // Three steps give a touch time to register, so no flight here means that the other spot
        // was passed over, not that it was never reached.
        s.step(3);
        EXPECT_FALSE(s.tool().flying());
        s.release();
        EXPECT_FALSE(s.drag().isHoldingItem);
        // The dragging speed is 0 in this scene, so the flag shows that the tool is bound for home
        // while it stays where it was dropped.
        EXPECT_TRUE(s.drag().returningToStartPosition);
        EXPECT_FALSE(s.spot(0).childNamed("Indicator")->activeSelf());
        EXPECT_FALSE(s.tutorial->activeSelf());
        EXPECT_TRUE(s.buttons->activeSelf());
        EXPECT_EQ(s.state(*s.patient), "CharacterIdle");
        EXPECT_TRUE(s.rowTool().enabled()) << "nothing is locked";
        EXPECT_FALSE(s.tool().readyForTapping);
        EXPECT_EQ(s.counted(), 0);
        // It can be picked up again and taken to its spot.
        s.bringOnto(s.spot(0));
        EXPECT_TRUE(s.tool().flying());
    }
}

// ---- taps -------------------------------------------------------------------------------------------------

TEST(TapingTaps, EachTapButTheLastPlaysTheTapAndTheLastTheFinal) {
    // 1 is the edge case: the first tap is also the last, so it goes straight to the final
    // animation.
    for (int needed : {1, 2, 3, 5}) {
        SCOPED_TRACE(testing::Message() << needed << " taps needed");
        TapingScene s({.tapsNeeded = needed});
        s.bringOnto(s.spot(0));
        s.stepSeconds(0.5);
        ASSERT_TRUE(s.tool().readyForTapping);
        for (int k = 1; k <= needed; ++k) {
            SCOPED_TRACE(testing::Message() << "tap " << k);
            s.tap();
            EXPECT_EQ(s.toolState(), k < needed ? "TapePress" : "TapeTapingFinal");
            EXPECT_FALSE(s.tapHint().activeSelf()) << "the hint waits while a tap plays";
            EXPECT_EQ(s.voices("BandageSound"), size_t(k));
            // The tap's time is split into all but 0.1 s and the rest, so the finish is seen to
            // fall at the end of the animation and not at the press. With 3 taps needed, the check
            // turns true only after the second part of tap 3.
            s.stepSeconds(TapingItem::kTapSeconds - 0.1);
            EXPECT_FALSE(s.tool().CheckIfAllItemsAreFinished()) << "not before the tap has played";
            s.stepSeconds(0.1);
            EXPECT_EQ(s.tool().CheckIfAllItemsAreFinished(), k == needed);
            EXPECT_EQ(s.tapHint().activeSelf(), k < needed);
        }
        EXPECT_EQ(s.tool().tapsOnItem, needed);
        EXPECT_EQ(s.counted(), 1);
    }
}

TEST(TapingTaps, TapsWhileATapPlaysAreIgnored) {
    TapingScene s({.tapsNeeded = 3});
    s.bringOnto(s.spot(0));
    s.stepSeconds(0.5);
    // The first tap shuts the others out through canTap, so the other five neither count nor
    // sound; after kTapSeconds it is true again, with the count at 1.
    for (int i = 0; i < 6; ++i) s.tap();  // six quick taps within one tap's time
    s.stepSeconds(TapingItem::kTapSeconds);
    EXPECT_EQ(s.tool().tapsOnItem, 1);
    EXPECT_EQ(s.voices("BandageSound"), 1u);
    EXPECT_TRUE(s.tool().canTap);
}

TEST(TapingTaps, AnEmptySoundNamePlaysNothing) {
    TapingScene s({.itemSound = ""});
    s.bringOnto(s.spot(0));
    s.stepSeconds(0.5);
    // The taps still count without a sound: the default of 3 is reached, so the two particle
    // sounds of the finish are the only shell sounds allowed below.
    EXPECT_EQ(s.tapUntilDone(), 3);
    for (const auto& v : s.audio.voices())
        if (v.sound.starts_with("shell/")) {  // the music aside
            EXPECT_TRUE(v.sound == "shell/SmallParticle" || v.sound == "shell/BigParticle") << v.sound;
        }
}

// ---- the finished tool -------------------------------------------------------------------------------------

TEST(TapingFinish, TheLastTapCountsTheToolOnceAndSendsEveryToolHome) {
    // Each phase asks for one quest, so this single tool completes phase 0 and brings up the
    // next-phase button.
    TapingScene s({.phaseQuests = {1, 1}});
    s.bringOnto(s.spot(0));
    s.stepSeconds(0.5);
    EXPECT_FALSE(s.rowTool().enabled());
    EXPECT_EQ(s.tapUntilDone(), 3);

    TapingItem& t = s.tool();
    EXPECT_TRUE(t.CheckIfAllItemsAreFinished());
    EXPECT_EQ(s.counted(), 1);
    EXPECT_EQ(s.state(*s.mark), "ItemDoneAnimation");
    EXPECT_EQ(s.state(*s.checkIcon), "CheckIconFinished");
    EXPECT_EQ(s.toolState(), "TapeIdle");
    EXPECT_TRUE(s.nextPhase->activeSelf()) << "its phase is done";
    EXPECT_EQ(s.voices("BigParticle"), 1u);
    EXPECT_EQ(s.voices("SmallParticle"), 1u);
    EXPECT_TRUE(s.spot(0).childNamed("ParticleHolder")->get<ParticleSystem>()->isEmitting());
    EXPECT_FALSE(t.readyForTapping);
    EXPECT_FALSE(s.tutorial->activeSelf());
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_EQ(s.state(*s.patient), "CharacterIdle");
    for (ItemDragScript* d : {&s.drag(), &s.rowTool(), &s.outerTool()}) {
        SCOPED_TRACE(d->node().name());
        EXPECT_TRUE(d->enabled());
        // Set on the other two tools as well, although they never left their places.
        EXPECT_TRUE(d->returningToStartPosition);
    }
    EXPECT_TRUE(s.drag().returnToStartPosition);

    // A second tap where the tool was, and a press on it at home, change nothing.
    s.tap();
    s.stepSeconds(1);
    // The speed was 0 until now, which kept the tool on the spot for the first extra tap. At 1000
    // it reaches the shelf within the three steps.
    s.drag().draggingSpeed = 1000;
    s.step(3);
    EXPECT_FALSE(s.drag().returningToStartPosition) << "it glided home";
    EXPECT_TRUE(near(s.toolNode().localPosition() - s.drag().startPosition, {0, 0, ItemDragScript::kRestDepth}));
    // A grab hides the buttons, so they are shown first and must still be there after the press.
    s.buttons->setActive(true);
    s.tap();
    s.stepSeconds(1);
    EXPECT_EQ(s.counted(), 1);
    EXPECT_EQ(s.voices("BandageSound"), 3u);
    EXPECT_FALSE(s.drag().isHoldingItem) << "a finished taping tool is not picked up again";
    EXPECT_TRUE(s.buttons->activeSelf());
}

TEST(TapingFinish, HideTargetGraphicsTakesTheSpotPictureAwayASecondLater) {
    TapingScene s({.configure = [](TapingItem& t) { t.hideTargetGraphics = true; }});
    s.bringOnto(s.spot(0));
    s.stepSeconds(0.5);
    s.tapUntilDone();
    Node& picture = *s.spot(0).childNamed("AnimationHolder");
    // The two waits add up to the delay plus 0.1 s, so the picture is checked 0.3 s before the
    // delay ends and 0.1 s after.
    s.stepSeconds(TapingItem::kHideTargetDelay - 0.3);
    EXPECT_TRUE(picture.activeSelf());
    s.stepSeconds(0.4);
    EXPECT_FALSE(picture.activeSelf());
}

TEST(TapingFinish, AToolGivenTwoSpotsTapesEachAndCountsOnceAtTheEnd) {
    // Opened before the scene is built, because the message comes while the tool starts up.
    log::Capture cap;
    TapingScene s({.spots = 2, .tapsNeeded = 2});
    EXPECT_TRUE(cap.contains("each takes its own taps"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // A landing turns dragging off, so the test turns it on and puts the tool back on the
        // shelf to begin each round with a new grab.
        s.drag().setEnabled(true);
        s.toolNode().setPosition(TapingScene::kShelfPlace);
        s.bringOnto(s.spot(i));
        s.stepSeconds(0.5);
        EXPECT_EQ(s.tapUntilDone(), 2);
        // Read once spot i is done: 0 after the first spot, 1 after the second. Nothing is counted
        // until both spots have had their 2 taps, 4 in all.
        EXPECT_EQ(s.counted(), i);
    }
    EXPECT_TRUE(s.tool().CheckIfAllItemsAreFinished());
}

TEST(TapingFinish, AToolMissingItsTapLookStillFinishesRatherThanLockingTheShelf) {
    struct Case {
        const char* what;
        std::function<void(TapingItem&)> configure;
        const char* logged;
    };
    // Each case takes away one thing the taps would show. The tool logs it as it starts up, and
    // the 3 taps must still finish it, or the other tools would stay locked.
    const Case cases[] = {
        {"no tap animations", [](TapingItem& t) { t.itemAnimatedWhenOverItem = false; }, "its taps play no animation"},
        {"no tap hint", [](TapingItem& t) { t.tappingAnimationHolder = NodeRef(); }, "it shows no tap hint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log::Capture cap;
        TapingScene s({.configure = c.configure});
        EXPECT_TRUE(cap.contains(c.logged));
        s.bringOnto(s.spot(0));
        s.stepSeconds(0.5);
        ASSERT_TRUE(s.tool().readyForTapping);
        EXPECT_EQ(s.tapUntilDone(), 3);
        EXPECT_EQ(s.counted(), 1);
        EXPECT_TRUE(s.rowTool().enabled());
    }
}

TEST(TapingDraw, MoreSpotsAskedForThanGivenIsLoggedAndTheOthersAreDestroyed) {
    log::Capture cap;
    // 3 are asked for and 2 exist, so the draw is cut to 2, and itemsDone gets one entry per drawn
    // spot.
    TapingScene s({.spots = 2, .configure = [](TapingItem& t) { t.targetItemsCountMin = t.targetItemsCountMax = 3; }});
    EXPECT_TRUE(cap.contains("3 targets asked for but 2 candidates given"));
    EXPECT_EQ(s.tool().targetItems.size(), 2u);
    EXPECT_EQ(s.tool().itemsDone, (std::vector<bool>{false, false}));

    TapingScene one(
        {.spots = 2, .configure = [](TapingItem& t) { t.targetItemsCountMin = t.targetItemsCountMax = 1; }});
    ASSERT_EQ(one.tool().targetItems.size(), 1u);
    // The test does not assume which spot is drawn; it compares the hint with the child of
    // whichever one was taken.
    EXPECT_EQ(one.tool().hints.indicatorImagesObjects.at(0).get(), one.tool().targetItems[0]->childNamed("Indicator"))
        << "the drawn spot keeps its own hint";
    EXPECT_TRUE(one.tool().allTargetItems.empty());
    int left = 0;
    for (const char* name : {"TapeSpot0", "TapeSpot1"})
        left += one.world.findQuiet("Level/Spots/" + std::string(name)) != nullptr;
    EXPECT_EQ(left, 1) << "the spot not drawn is destroyed";
}

// ---- pauses -----------------------------------------------------------------------------------------------

TEST(TapingPause, APauseInTheHandLetsGoAndOnTheSpotKeepsTheTaping) {
    {
        SCOPED_TRACE("in the hand");
        TapingScene s;
        s.press();
        // No release is sent; the pause alone has to let go of the tool and undo what the grab
        // did.
        s.world.applicationPause(true);
        s.step();
        s.world.applicationPause(false);
        s.step();
        EXPECT_FALSE(s.drag().isHoldingItem);
        EXPECT_TRUE(s.buttons->activeSelf());
        EXPECT_FALSE(s.tutorial->activeSelf());
        EXPECT_FALSE(s.spot(0).childNamed("Indicator")->activeSelf());
    }
    {
        SCOPED_TRACE("on the spot, during a tap");
        TapingScene s({.configure = [](TapingItem& t) {
            t.setItemScaleWhenTargetReached = true;
            t.itemReachedScale = {0.8f, 0.8f, 1};
        }});
        // Scaling on the grab and on the landing are both switched on, so the check after the
        // pause shows that the landing scale of 0.8 stays.
        s.drag().scaleWhenGrabbed = true;
        s.bringOnto(s.spot(0));
        s.stepSeconds(0.5);
        s.tap();
        s.world.applicationPause(true);
        s.step();
        s.world.applicationPause(false);
        s.step();
        EXPECT_TRUE(near(s.toolNode().position(), TapingScene::kSpotPlace));
        EXPECT_TRUE(near(s.toolNode().localScale(), {0.8f, 0.8f, 1}));
        EXPECT_TRUE(s.tool().readyForTapping);
        EXPECT_FALSE(s.buttons->activeSelf());
        // The interrupted tap still finishes and counts as 1, so two more make the 3 needed.
        s.stepSeconds(TapingItem::kTapSeconds);
        EXPECT_EQ(s.tool().tapsOnItem, 1);
        EXPECT_EQ(s.tapUntilDone(), 2);
        EXPECT_EQ(s.counted(), 1);
    }
}

// ---- the games' copies -------------------------------------------------------------------------------------

TEST(TapingCopies, DoneMarkInnerLockAndCameraFollowTheGame) {
    struct Case {
        GameId game;
        // doneMark says whether the shelf mark plays its done animation, innerLock whether the
        // landing also disables the level manager's inner tools.
        bool doneMark, innerLock;
        int cameraSteps;
    };
    const Case cases[] = {
        {GameId::Hospital, true, true, 0}, {GameId::Dentist, false, false, 0}, {GameId::Ear, false, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(contextName(c.game)));
        // The last phase, so the ear game turns to its camera.
        TapingScene s({.game = c.game, .phaseQuests = {1, 1}, .currentPhase = 1});
        EXPECT_EQ(s.tool().game(), c.game);
        s.bringOnto(s.spot(0));
        s.stepSeconds(0.5);
        EXPECT_FALSE(s.rowTool().enabled());
        // Only the hospital case locks these; in all three cases they are enabled after the
        // finish.
        EXPECT_EQ(s.innerTool().enabled(), !c.innerLock) << "the level manager's inner tools";
        s.tapUntilDone();
        EXPECT_TRUE(s.innerTool().enabled());
        EXPECT_EQ(s.counted(), 1);
        EXPECT_EQ(s.state(*s.mark) == "ItemDoneAnimation", c.doneMark);
        EXPECT_EQ(s.level().cameraSteps, c.cameraSteps);
    }
}

TEST(TapingCopies, OnlyTheHospitalDentistAndEarGamesHaveATapingTool) {
    for (GameId g : kAllGames) {
        // The check works both ways: these three games must have the type registered and the
        // others in kAllGames must not. Giving another game a taping tool means adding it here.
        bool has = g == GameId::Hospital || g == GameId::Dentist || g == GameId::Ear;
        EXPECT_EQ(TypeRegistry::instance().find(twtest::registeredName(g, "TapingItem")) != nullptr, has)
            << contextName(g);
    }
}

}  // namespace
}  // namespace tw::game::holdtest
