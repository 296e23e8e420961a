// The hold-over tool's draw of targets and its progress on contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::holdtest {

TW_REGISTER_AS(TestLevelManager, "HoldTest::LevelManager")

namespace {

// A null entry becomes "<gone>" instead of being dropped, so the result keeps one name per slot. A
// target that has vanished then shows up as a mismatch at its own position rather than as a
// shorter list or a null dereference.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n ? n->name() : "<gone>");
    return out;
}

// ---- the draw ----------------------------------------------------------------------------------------------

TEST(HoldItemDraw, CountFollowsMinAndMaxWithTheUpperBoundExcluded) {
    struct Case {
        int min, max, candidates;
        // The counts a draw may give, and also the counts that must turn up: the seeds are first
        // checked one by one against this set, then their union has to equal it.
        std::set<size_t> allowed;
    };
    // Columns are min, max, candidates and the allowed counts. There is at least one candidate
    // more than the largest count wanted, except in the equal-bounds row of three, where all the
    // candidates have to be drawn.
    const Case cases[] = {
        {2, 3, 4, {2}},     // the upper bound is never drawn
        {2, 4, 5, {2, 3}},  // ... so 2 and 4 give 2 or 3
        {3, 3, 3, {3}},     // equal bounds: exactly that many
        {0, 0, 2, {0}},
    };
    for (const Case& c : cases) {
        std::set<size_t> seen;
        // The seeds are fixed, so each run of the test sees the same draws. For bounds 2 and 4 the
        // forty scenes must give both 2 and 3 at least once, which a single seed could not show.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << c.min << "/" << c.max << " seed " << seed);
            HoldScene s({.candidates = c.candidates, .countMin = c.min, .countMax = c.max, .seed = seed});
            const HoldItemOverItem& h = s.tool();
            size_t n = h.targets.targetItems.size();
            EXPECT_TRUE(c.allowed.count(n));
            seen.insert(n);
            EXPECT_EQ(h.targets.progressTimeByItem.size(), n);
            EXPECT_EQ(h.targets.itemsDone.size(), n);
            EXPECT_EQ(h.targets.targetIndices.size(), n);
            EXPECT_EQ(h.visuals.fadeoutImages.size(), 0u) << "no fade or shrink asked for";
            EXPECT_EQ(h.hints.indicatorImagesObjects.size(), n);
        }
        // The check inside the loop would still pass for a draw stuck on one permitted value, such
        // as 2 each time for bounds 2 and 4. Comparing the whole set catches that.
        EXPECT_EQ(seen, c.allowed) << c.min << "/" << c.max << ": every allowed count turns up over the seeds";
    }
}

TEST(HoldItemDraw, DrawnListsStayParallelAndLeftOversAreRemoved) {
    // Fading is switched on because the drawn picture list is filled only for a tool that fades or
    // shrinks. Without it fadeoutImages would be empty and there would be nothing to compare with
    // the targets. Configure has to set it before the draw, which is over once the scene is built.
    HoldScene s({.candidates = 5, .countMin = 3, .countMax = 3, .seed = 7, .configure = [](HoldItemOverItem& h) {
                     h.visuals.fadeout = true;
                 }});
    const HoldItemOverItem& h = s.tool();
    ASSERT_EQ(h.targets.targetItems.size(), 3u);
    ASSERT_EQ(h.visuals.fadeoutImages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Node* target = h.targets.targetItems[i].get();
        ASSERT_NE(target, nullptr);
        // The number is what ties a spot to its hint: dropping the four letters of "Spot3" leaves
        // "3", so the hint at the same position has to be "Hint3". The draw may pick the spots in
        // any order, so the position i itself says nothing about the name.
        std::string suffix = target->name().substr(4);  // "Spot<k>"
        // Entry i of every list belongs to the same spot.
        EXPECT_EQ(&h.visuals.fadeoutImages[i]->node(), target->childNamed("AnimationHolder"));
        EXPECT_EQ(h.hints.indicatorImagesObjects[i]->name(), "Hint" + suffix);
        // A target's entry starts at the full progress time and counts down with contact, so an
        // untouched target holds the whole 3 seconds.
        EXPECT_FLOAT_EQ(h.targets.progressTimeByItem[i], 3.0f);
        EXPECT_FALSE(h.targets.itemsDone[i]);
        EXPECT_FALSE(h.hints.indicatorImagesObjects[i]->activeSelf()) << "hints wait for the grab";
    }
    // The two spots not drawn are gone with their pictures; their hints stay, hidden.
    int gone = 0;
    for (int i = 0; i < 5; ++i) {
        // A negative index means the spot was not drawn. Its node must then be gone, while its
        // hint node must still exist, since the check below reads its state.
        bool drawn = s.targetIndex(i) >= 0;
        EXPECT_EQ(s.spotExists(i), drawn);
        if (!drawn) {
            EXPECT_FALSE(s.hint(i).activeSelf());
        }
        gone += !drawn;
    }
    EXPECT_EQ(gone, 2);
    // Counts what the holder really contains, 5 candidates less 2 removed, so a removed spot that
    // was only hidden or left behind would be noticed.
    std::vector<std::string> left;
    for (auto& c : s.spotsHolder->children()) left.push_back(c->name());
    EXPECT_EQ(left.size(), 3u);
    // Once the draw is done the candidate lists are emptied. Code that runs after it has to use
    // the drawn lists.
    EXPECT_TRUE(h.targets.allTargetItems.empty());
    EXPECT_TRUE(h.visuals.allFadeoutImages.empty());
}

TEST(HoldItemDraw, ToolThatNeitherFadesNorShrinksKeepsItsDrawnSpotsPictures) {
    HoldScene s({.candidates = 4, .countMin = 2, .countMax = 2});  // spot pictures listed, fade and shrink off
    // One step passes before looking, so that a picture whose removal only takes effect during a
    // frame would be missed here too.
    s.step();
    EXPECT_TRUE(s.tool().visuals.fadeoutImages.empty());
    for (Node* target : s.drawn()) {
        ASSERT_NE(target, nullptr);
        EXPECT_NE(target->childNamed("AnimationHolder"), nullptr) << target->name();
    }
}

TEST(HoldItemDraw, ReplayingTheDrawPositionsOnIdenticalCandidatesGivesTheSameTargets) {
    for (uint32_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        // The upper bound is left out of the draw, so these scenes have two to four targets out of
        // five candidates, and at least one candidate is left over.
        HoldScene s({.candidates = 5, .countMin = 2, .countMax = 5, .seed = seed});
        const HoldItemOverItem& h = s.tool();
        // Each draw position indexes the list as it has shrunk so far.
        std::vector<std::string> candidates = {"Spot0", "Spot1", "Spot2", "Spot3", "Spot4"};
        std::vector<std::string> replayed;
        // A position counts within what is left, not within the starting list. Positions 1 and 1
        // mean Spot1 and then Spot2, because after Spot1 is taken the list reads Spot0, Spot2,
        // Spot3, Spot4. The same spot can therefore not come up twice even when a position
        // repeats.
        for (int k : h.targets.targetIndices) {
            // This has to stop the test before the list is indexed. The cast also covers a
            // negative position, which turns into a huge number and fails the comparison.
            ASSERT_LT(size_t(k), candidates.size());
            replayed.push_back(candidates[size_t(k)]);
            candidates.erase(candidates.begin() + k);
        }
        EXPECT_EQ(replayed, names(s.drawn()));
    }
}

TEST(HoldItemDraw, AskingForMoreTargetsThanCandidatesIsLoggedAndClamped) {
    // The capture has to be alive before the scene is built, because the draw and its message
    // happen while the scene is being constructed.
    log::Capture cap;
    HoldScene s({.candidates = 2, .countMin = 4, .countMax = 4});
    EXPECT_EQ(s.tool().targets.targetItems.size(), 2u);
    EXPECT_EQ(s.tool().targets.itemsDone.size(), 2u);
    EXPECT_TRUE(cap.contains("4 targets asked for but 2 candidates given"));
}

TEST(HoldItemDraw, ShortSpotImageListIsLoggedAndTreatingGoesOn) {
    log::Capture cap;
    HoldScene s(
        {.candidates = 3, .countMin = 3, .countMax = 3, .progressTime = 0.1f, .configure = [](HoldItemOverItem& h) {
             h.visuals.fadeout = true;
             // Three targets are drawn but only one picture is listed. The drawn picture list must
             // still get three entries, so that indexing it by target stays in range while the
             // second and third spots are treated.
             h.visuals.allFadeoutImages.resize(1);
         }});
    EXPECT_TRUE(cap.contains("hint or spot image lists are shorter than the targets"));
    ASSERT_EQ(s.tool().visuals.fadeoutImages.size(), 3u);
    s.press();
    for (Node* target : s.drawn()) {
        s.moveOnto(*target);
        // Ten steps of 0.02 s are enough for one target: the first begins the contact and the
        // other nine count 0.18 s, more than the 0.1 s asked for.
        s.step(10);
    }
    EXPECT_TRUE(s.tool().CheckIfAllItemsAreFinished());
}

TEST(HoldItemDraw, SecondLayOutIsIgnoredSoTheListsKeepTheirLength) {
    HoldScene s({.candidates = 4, .countMin = 2, .countMax = 2});
    auto before = names(s.drawn());
    // Started after the scene is built, so the message can only come from the second call below
    // and not from the first draw.
    log::Capture cap;
    s.tool().SetItemAwake();
    EXPECT_TRUE(cap.contains("targets already drawn"));
    EXPECT_EQ(names(s.drawn()), before);
    EXPECT_EQ(s.tool().targets.progressTimeByItem.size(), 2u);
    EXPECT_EQ(s.tool().targets.itemsDone.size(), 2u);
}

TEST(HoldItemDraw, ToolWithoutTargetsIsFinishedFromTheStart) {
    // With no targets there is nothing left undone, so the tool counts as finished without being
    // touched. Both candidates are left over and removed, which empties the holder.
    HoldScene s({.candidates = 2, .countMin = 0, .countMax = 0});
    EXPECT_TRUE(s.tool().CheckIfAllItemsAreFinished());
    EXPECT_EQ(s.spotsHolder->childCount(), 0u);
}

TEST(HoldItemDraw, HandAndFootToolsDrawOnCreation) {
    for (GameId g : {GameId::Hand, GameId::Foot}) {
        SCOPED_TRACE(std::string(contextName(g)));
        // The scene is told not to lay the tool out, so the two targets found next must have been
        // drawn when the tool was created.
        HoldScene s({.game = g, .candidates = 3, .countMin = 2, .countMax = 2, .layOut = false});
        EXPECT_EQ(s.tool().targets.targetItems.size(), 2u);
        log::Capture cap;
        // For these games the later call comes after the draw has been made, so it must neither
        // add targets nor replace the two with a different number.
        s.tool().SetItemAwake();
        EXPECT_EQ(s.tool().targets.targetItems.size(), 2u);
        EXPECT_EQ(s.tool().finishedMark(), nullptr) << "no level manager places their marks";
    }
}

// ---- progress ----------------------------------------------------------------------------------------------

TEST(HoldItemProgress, ThreeSecondsOfContactAreNeededAndLiftingKeepsWhatWasDone) {
    HoldScene s({.candidates = 1, .countMin = 1, .countMax = 1, .progressTime = 3, .speed = 1});
    Node& target = s.spot(0);
    s.press();
    s.moveOnto(target);
    s.step(100);  // the first step begins the contact, 99 count: 1.98 s
    EXPECT_NEAR(s.tool().targets.progressTimeByItem[0], 3.0f - 1.98f, 1e-3);

    s.release();  // still lying on the spot, but not held
    s.step(50);
    EXPECT_NEAR(s.tool().targets.progressTimeByItem[0], 3.0f - 1.98f, 1e-3) << "a tool lying on a spot does nothing";

    s.press();  // picked up again where it lies: the contact goes on from there
    // Even if all 45 steps count, 1.98 + 0.90 = 2.88 s stays below 3. The ten steps after the
    // check add 0.20 s and pass it, so the pair brackets the finish without depending on the exact
    // step.
    s.step(45);
    EXPECT_FALSE(s.tool().targets.itemsDone[0]) << "2.9 s of contact in all";
    s.step(10);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
}

TEST(HoldItemProgress, SpeedScalesTheTimeATargetTakes) {
    HoldScene s({.candidates = 1, .countMin = 1, .countMax = 1, .progressTime = 3, .speed = 2});
    s.press();
    s.moveOnto(s.spot(0));
    // The first step only begins the contact. The other 70 count 1.4 s, which at speed 2 uses up
    // 2.8 of the 3; ten more steps bring it to 3.2.
    s.step(71);  // 1.4 s counted
    EXPECT_FALSE(s.tool().targets.itemsDone[0]);
    s.step(10);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]) << "3 / 2 = 1.5 s";
}

TEST(HoldItemProgress, RubCountsOnlyWhileThePointerMovesRightOrUp) {
    struct Case {
        const char* name;
        float dx, dy;
        bool counts;
    };
    // The small move to the right shows that a pointer must move by more than a trace to count.
    // The last row shows that one good direction is enough: moving up counts although the pointer
    // also goes left.
    const Case cases[] = {
        {"still", 0, 0, false},
        {"left", -20, 0, false},
        {"down", 0, -20, false},
        {"left and down", -20, -20, false},
        {"barely right", 0.1f, 0, false},
        {"right", 20, 0, true},
        {"up", 0, 20, true},
        {"up while left", -20, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldScene s(
            {.candidates = 1, .countMin = 1, .countMax = 1, .progressTime = 3, .configure = [](HoldItemOverItem& h) {
                 h.targets.rub = true;
             }});
        s.press();
        s.moveOnto(s.spot(0));
        // This step begins the contact and counts nothing, so that all twenty rubs below can
        // count: 20 times 0.02 s gives the 0.4 s expected.
        s.step();
        for (int i = 0; i < 20; ++i) s.rubBy(c.dx, c.dy);
        // A row that counts allows a small tolerance, since twenty float subtractions add up
        // rounding. A row that does not count must leave the time exactly where it began.
        if (c.counts)
            EXPECT_NEAR(s.tool().targets.progressTimeByItem[0], 3.0f - 0.4f, 1e-3);
        else
            EXPECT_FLOAT_EQ(s.tool().targets.progressTimeByItem[0], 3.0f);
    }
}

TEST(HoldItemProgress, SpotFadesOrShrinksToItsFloorAndVanishesWhenDone) {
    struct Case {
        GameId game;
        bool fadeout, scale;
        float alphaWhileTreating;  // expected just below this, or exactly 1 when untouched
        float scaleWhileTreating;
    };
    // A value of 1 in the last two columns means that property must stay untouched during
    // treatment, even where the tool asks for it: the hand and foot rows set scale but expect a
    // size of 1.
    const Case cases[] = {
        {GameId::Hospital, true, false, 0.5f, 1},   {GameId::Hospital, false, true, 1, 0.3f},
        {GameId::Hospital, true, true, 0.5f, 0.3f}, {GameId::Dentist, false, true, 1, 0.3f},
        {GameId::Hand, true, true, 0.5f, 1},  // the hand and foot games only fade
        {GameId::Foot, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << contextName(c.game) << " fade " << c.fadeout << " scale " << c.scale);
        HoldScene s({.game = c.game,
                     .candidates = 1,
                     .countMin = 1,
                     .countMax = 1,
                     .progressTime = 3,
                     .configure = [&](HoldItemOverItem& h) {
                         h.visuals.fadeout = c.fadeout;
                         h.visuals.scale = c.scale;
                     }});
        Image& img = s.spotImage(0);
        s.press();
        s.moveOnto(s.spot(0));
        s.step(145);  // 2.88 s: long past both floors
        // The part of the progress time that one step takes, about 0.0067. Alpha and size may
        // overshoot their floor by one such step before they stop, so after a long contact alpha
        // has to lie between about 0.4933 and 0.5.
        float share = 0.02f / 3.0f;
        if (c.alphaWhileTreating < 1) {
            EXPECT_LT(img.color.a, 0.5f);
            EXPECT_GE(img.color.a, 0.5f - share - 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(img.color.a, 1);
        }
        // Shrinking applies to x and y alike and leaves z at 1, which the checks below tell apart.
        Vec3 sc = img.node().localScale();
        if (c.scaleWhileTreating < 1) {
            EXPECT_LT(sc.x, 0.3f);
            EXPECT_GE(sc.x, 0.3f - share - 1e-4f);
            EXPECT_FLOAT_EQ(sc.y, sc.x);
            EXPECT_FLOAT_EQ(sc.z, 1);
        } else {
            EXPECT_FLOAT_EQ(sc.x, 1);
        }
        // The contact goes from 2.88 s to 3.08 s, so the spot is finished within these steps.
        s.step(10);
        ASSERT_TRUE(s.tool().targets.itemsDone[0]);
        // A spot vanishes only if an effect really worked on it. The foot row asks for scale
        // alone, which that game does not apply, so its picture must still be fully visible when
        // the spot is done.
        bool vanishes = c.fadeout || (c.scale && c.scaleWhileTreating < 1);
        EXPECT_FLOAT_EQ(img.color.a, vanishes ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(img.node().localScale().x, 1) << "a shrunk spot vanishes at full size";
    }
}

TEST(HoldItemProgress, OnlyHeldContactsWithTargetsCount) {
    HoldScene s(
        {.candidates = 2, .countMin = 1, .countMax = 1, .progressTime = 3, .configure = [](HoldItemOverItem& h) {
             h.effects.itemParticlePlayWhenOverItem = true;
             h.visuals.itemAnimatedWhenOverItem = true;
             h.visuals.animationName = "SpongeActive";
         }});
    // The stray node has a collider like a real spot, so the tool does touch it. What keeps it
    // from counting is only that it was never among the targets.
    Node& stray = s.world.createNode("Stray", s.spotsHolder);
    stray.setPosition({-2, 2, 0});
    stray.add<BoxCollider>().size = {1, 1};

    // Not held: lying on a target does nothing.
    Node& target = *s.drawn()[0];
    s.moveOnto(target);
    s.step(20);
    EXPECT_FLOAT_EQ(s.tool().targets.progressTimeByItem[0], 3.0f);
    // The animator has not been told to play anything yet. That makes the idle state seen after
    // moving away proof that the end of a contact sets it, even for a tool nobody holds.
    EXPECT_EQ(s.toolState(), "Neutral");

    // Held over a node that is no target: nothing either.
    s.moveHome();
    s.step();
    EXPECT_EQ(s.toolState(), "SpongeIdle") << "a contact ends alike, held or not";
    s.press();
    s.moveOnto(stray);
    s.step(20);
    EXPECT_FLOAT_EQ(s.tool().targets.progressTimeByItem[0], 3.0f);
    EXPECT_FALSE(s.toolNode().childNamed("ParticleHolder")->get<ParticleSystem>()->isEmitting());
    EXPECT_EQ(s.toolState(), "SpongeIdle");
    EXPECT_FALSE(s.tool().targets.activeGameobject);

    // Held over the target: effects and progress.
    s.moveOnto(target);
    // One step begins the contact and ten count, hence 0.2 s. The tool came straight from the
    // stray node, so that earlier contact must not get in the way of this one.
    s.step(11);
    EXPECT_NEAR(s.tool().targets.progressTimeByItem[0], 3.0f - 0.2f, 1e-3);
    EXPECT_TRUE(s.toolNode().childNamed("ParticleHolder")->get<ParticleSystem>()->isEmitting());
    EXPECT_EQ(s.toolState(), "SpongeActive");
    EXPECT_EQ(s.tool().targets.activeGameobject.get(), &target);
    EXPECT_EQ(target.siblingIndex(), int(target.parent()->childCount()) - 1) << "the touched spot comes in front";

    // Leaving it: idle again, particles off, no spot remembered.
    s.moveHome();
    s.step();
    EXPECT_EQ(s.toolState(), "SpongeIdle");
    EXPECT_FALSE(s.toolNode().childNamed("ParticleHolder")->get<ParticleSystem>()->isEmitting());
    EXPECT_FALSE(s.tool().targets.activeGameobject);
}

// ---- the scene fields ----------------------------------------------------------------------------------------

// Reads fields the way the scene loader does, resolving node paths from the scene root.
struct FieldLoad : LoadContext {
    World& world;
    std::vector<std::string> errors;
    // Node fields are not assigned during load: each leaves its path and a callback here, and the
    // member stays unset until finish() has run.
    std::vector<std::pair<std::string, std::function<void(Node*)>>> deferred;
    explicit FieldLoad(World& w) : world(w) {}
    void error(const std::string& m) override { errors.push_back(m); }
    void deferNode(const std::string& p, std::function<void(Node*)> f) override { deferred.emplace_back(p, f); }
    void checkAsset(const std::string&, const std::string&) override {}
    // Has to run after the field's load and before its member is checked. Clearing the list keeps
    // a second call from assigning again.
    void finish() {
        for (auto& [path, assign] : deferred) assign(world.findQuiet(path));
        deferred.clear();
    }
};

// Scene files name every option flat; each name must reach its own member of the option structs.
TEST(HoldItemFields, EveryFlatSceneNameLoadsIntoItsOptionMember) {
    using H = HoldItemOverItem;
    World w;
    Node* spot = &w.createNode("Spot");
    Node& picture = w.createNode("Picture");
    Image* image = &picture.add<Image>();
    Node& animated = w.createNode("Animated");
    Animator* animator = &addAnimator(animated, {"Idle"});
    Node& other = w.createNode("Other");
    HoldItemOverItem* otherTool = &other.add<HoldItemOverItem>();
    // One tool takes all the rows in turn, without a reset. Values loaded by earlier rows stay in
    // place, and the check before each load relies on that.
    auto& tool = w.createNode("Tool").add<HoldItemOverItem>();

    using J = nlohmann::json;
    // One scene field: its flat name, a JSON value to load, and a test that is true only once that
    // value has arrived in the member meant for it.
    struct Row {
        const char* name;
        J value;
        std::function<bool(const H&)> loaded;
    };
    const J spots = J::array({"Spot"});
    const Row rows[] = {
        {"allTargetItems", spots, [&](const H& h) { return h.targets.allTargetItems == std::vector{NodeRef(spot)}; }},
        {"targetItemsCountMin", 2, [](const H& h) { return h.targets.targetItemsCountMin == 2; }},
        {"targetItemsCountMax", 4, [](const H& h) { return h.targets.targetItemsCountMax == 4; }},
        {"progressTime", 2.5, [](const H& h) { return h.targets.progressTime == 2.5f; }},
        {"itemsProgressSpeed", 1.5, [](const H& h) { return h.targets.itemsProgressSpeed == 1.5f; }},
        {"rub", true, [](const H& h) { return h.targets.rub; }},
        {"fadeout", true, [](const H& h) { return h.visuals.fadeout; }},
        {"scale", true, [](const H& h) { return h.visuals.scale; }},
        {"allFadeoutImages", J::array({"Picture"}),
         [&](const H& h) {
             // The size is compared first, so an empty list fails the row instead of being
             // indexed.
             return h.visuals.allFadeoutImages.size() == 1 && h.visuals.allFadeoutImages[0].get() == image;
         }},
        {"itemAnimatedWhenOverItem", true, [](const H& h) { return h.visuals.itemAnimatedWhenOverItem; }},
        {"anim", "Animated", [&](const H& h) { return h.visuals.anim.get() == animator; }},
        {"animationName", "Rub", [](const H& h) { return h.visuals.animationName == "Rub"; }},
        {"playAnimationWhenGrabbed", true, [](const H& h) { return h.visuals.playAnimationWhenGrabbed; }},
        {"grabbedAnimationName", "Up", [](const H& h) { return h.visuals.grabbedAnimationName == "Up"; }},
        {"hideTargetGraphics", true, [](const H& h) { return h.visuals.hideTargetGraphics; }},
        {"graphicsDissappearWhenTargetReached", true,
         [](const H& h) { return h.visuals.graphicsDissappearWhenTargetReached; }},
        {"swapItemGraphics", true, [](const H& h) { return h.visuals.swapItemGraphics; }},
        {"activeItemGraphicsHolder", "Spot",
         [&](const H& h) { return h.visuals.activeItemGraphicsHolder.get() == spot; }},
        {"inactiveItemGraphicsHoler", "Spot",
         [&](const H& h) { return h.visuals.inactiveItemGraphicsHoler.get() == spot; }},
        {"needSpriteSetAndAnimationPlay", true, [](const H& h) { return h.visuals.needSpriteSetAndAnimationPlay; }},
        {"spriteThatNeedsToBeSet", "a/b", [](const H& h) { return h.visuals.spriteThatNeedsToBeSet.name == "a/b"; }},
        {"spriteThatNeedsToBeSet2", "c/d", [](const H& h) { return h.visuals.spriteThatNeedsToBeSet2.name == "c/d"; }},
        {"thisItemMakesCharacterSad", true, [](const H& h) { return h.visuals.thisItemMakesCharacterSad; }},
        {"showAdditionalItem", true, [](const H& h) { return h.visuals.showAdditionalItem; }},
        {"additionalObjectHolder", "Spot", [&](const H& h) { return h.visuals.additionalObjectHolder.get() == spot; }},
        {"itemParticlePlayWhenOverItem", true, [](const H& h) { return h.effects.itemParticlePlayWhenOverItem; }},
        {"itemParticlePlayWhenGrabed", true, [](const H& h) { return h.effects.itemParticlePlayWhenGrabed; }},
        {"playFinishedItemUsingParticle", true, [](const H& h) { return h.effects.playFinishedItemUsingParticle; }},
        {"soundNeedsToPlayWhenOnTarget", true, [](const H& h) { return h.effects.soundNeedsToPlayWhenOnTarget; }},
        {"soundName", "Spray", [](const H& h) { return h.effects.soundName == "Spray"; }},
        {"allIndicatorImagesObjectHolders", spots,
         [&](const H& h) { return h.hints.allIndicatorImagesObjectHolders == std::vector{NodeRef(spot)}; }},
        {"tutorialObjectHolder", "Spot", [&](const H& h) { return h.hints.tutorialObjectHolder.get() == spot; }},
        {"buttonsHolder", "Spot", [&](const H& h) { return h.hints.buttonsHolder.get() == spot; }},
        {"tutorialImageHolder", "Picture", [&](const H& h) { return h.hints.tutorialImageHolder.get() == image; }},
        {"thisItemTutorialImage", "e/f", [](const H& h) { return h.hints.thisItemTutorialImage.name == "e/f"; }},
        {"tutorialCheckImageObjectHolder", "Spot",
         [&](const H& h) { return h.hints.tutorialCheckImageObjectHolder.get() == spot; }},
        {"finishedUsingItemMarkHolder", "Spot",
         [&](const H& h) { return h.finishing.finishedUsingItemMarkHolder.get() == spot; }},
        {"itemDoneMark", "Animated", [&](const H& h) { return h.finishing.itemDoneMark.get() == animator; }},
        {"justDragToAppropriatePlace", true, [](const H& h) { return h.placement.justDragToAppropriatePlace; }},
        {"animateWhenJustDragIsTrue", true, [](const H& h) { return h.placement.animateWhenJustDragIsTrue; }},
        {"goesToAppropriatePositionAndAnimate", true,
         [](const H& h) { return h.placement.goesToAppropriatePositionAndAnimate; }},
        {"opensPopup", true, [](const H& h) { return h.popups.opensPopup; }},
        {"itemPopup", "Spot", [&](const H& h) { return h.popups.itemPopup.get() == spot; }},
        {"justOpensPopup", true, [](const H& h) { return h.popups.justOpensPopup; }},
        {"popupItems", spots, [&](const H& h) { return h.popups.popupItems == std::vector{NodeRef(spot)}; }},
        {"opensPanel", true, [](const H& h) { return h.panels.opensPanel; }},
        {"itemPanel", "Spot", [&](const H& h) { return h.panels.itemPanel.get() == spot; }},
        {"opensAppropriatePanel", true, [](const H& h) { return h.panels.opensAppropriatePanel; }},
        {"thisItemOpensMiniGame", true, [](const H& h) { return h.panels.thisItemOpensMiniGame; }},
        {"needsWaitTime", true, [](const H& h) { return h.timer.needsWaitTime; }},
        {"waitTime", 0.75, [](const H& h) { return h.timer.waitTime == 0.75f; }},
        {"needsToShowClockAnimation", true, [](const H& h) { return h.timer.needsToShowClockAnimation; }},
        {"itemDependsOnThisItem", true, [](const H& h) { return h.prerequisites.itemDependsOnThisItem; }},
        {"itemThatDependsOnThisItem", "Other",
         [&](const H& h) { return h.prerequisites.itemThatDependsOnThisItem.get() == otherTool; }},
        {"itemNeedsToBeDoneBeforeThisOne", true,
         [](const H& h) { return h.prerequisites.itemNeedsToBeDoneBeforeThisOne; }},
        {"itemThatNeedToBeDone", "Other",
         [&](const H& h) { return h.prerequisites.itemThatNeedToBeDone.get() == otherTool; }},
        {"subItem", true, [](const H& h) { return h.subItems.subItem; }},
        {"parentItem", "Spot", [&](const H& h) { return h.subItems.parentItem.get() == spot; }},
    };

    const TypeInfo& type = HoldItemOverItem::staticType();
    std::set<std::string> inTable;
    for (const Row& r : rows) inTable.insert(r.name);
    // Walks from the type to the table, so a field added to the tool fails here until it gets a
    // row. The lookup in the next loop covers the other direction, a row whose field no longer
    // exists.
    for (const FieldInfo& f : type.fields) EXPECT_TRUE(inTable.count(f.name)) << "no row for the field " << f.name;

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const FieldInfo* f = type.field(r.name);
        ASSERT_NE(f, nullptr);
        // Besides guarding against a value equal to the default, this catches crossed names: if an
        // earlier row had written into this row's member, the test would already be true before
        // anything was loaded for it.
        EXPECT_FALSE(r.loaded(tool)) << "the row's value must differ from the default";
        // A fresh context for each row keeps errors and waiting node paths from one field out of
        // the next field's result.
        FieldLoad ctx(w);
        f->load(tool, r.value, ctx);
        ctx.finish();
        EXPECT_TRUE(ctx.errors.empty()) << testing::PrintToString(ctx.errors);
        EXPECT_TRUE(r.loaded(tool));
    }
}

}  // namespace
}  // namespace tw::game::holdtest
