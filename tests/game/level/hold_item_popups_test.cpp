// Drag-to-place tools with a picker: placing, the lock of the other tools and every way out of it, re-opening,
// the fly-to, the picture on the target, and the picker's entries with their video locks.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "game/level/placing_gate.h"
#include "game/level/popup_item.h"
#include "game/level/sticker_tool.h"
#include "game/level/target_item.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu.h"
#include "game/shell/menu_manager.h"
#include "game/shell/rewarded_video.h"
#include "game/variants/unlocks.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::holdtest {
namespace {

// A popup as the scenes author them: a Menu whose animator holds "IsOpen".
Node& addPopup(World& world, Node& parent, const std::string& name) {
    Node& p = world.createNode(name, &parent);
    // The controller has one state and no transitions, so IsOpen drives no animation here; it is
    // only a flag that PickerScene::open reads.
    nlohmann::json ctrl = {{"parameters", {{"IsOpen", false}}},
                           {"states", {{"Shown", {{"clip", {{"length", 1}, {"tracks", nlohmann::json::array()}}}}}}},
                           {"default", "Shown"}};
    p.add<Animator>().setController(parseController(ctrl, name, nullptr).controller);
    p.add<Menu>();
    p.setActive(false);
    return p;
}

// The defaults give a hospital scene with one spot and one shared picker. Tests name the fields in
// braces, and designated initializers must follow declaration order, so moving a field can stop a
// test from compiling.
struct PickerSetup {
    GameId game = GameId::Hospital;
    int targets = 1;
    bool justOpensPopup = false;
    bool appropriate = false;  // one picker per target
    bool flies = false;
    std::function<void(HoldItemOverItem&)> configure = nullptr;
};

// A plaster on the shelf next to another tool, the spots, a menu manager with the plaster's picker (or one
// picker per spot) and the "VideoNotAvailable" message.
class PickerScene : public HoldScene {
public:
    // The lambda runs while the HoldScene base is being built, before the members of this class
    // exist. It therefore copies the setup and touches only the tool it is given; menus, pickers
    // and the second tool wait for the constructor body.
    explicit PickerScene(PickerSetup p = {})
        : HoldScene({.game = p.game,
                     .candidates = p.targets,
                     .countMin = p.targets,
                     .countMax = p.targets,
                     .phaseQuests = {1, 1},
                     .configure =
                         [p](HoldItemOverItem& h) {
                             h.placement.justDragToAppropriatePlace = true;
                             h.popups.opensPopup = true;
                             h.popups.justOpensPopup = p.justOpensPopup;
                             h.panels.opensAppropriatePanel = p.appropriate;
                             h.placement.goesToAppropriatePositionAndAnimate = p.flies;
                             if (p.configure) p.configure(h);
                         }}) {
        Node& ui = world.createNode("Canvas");
        menus = &ui.add<MenuManager>();
        level().menuManager = menus;
        Node& popups = world.createNode("PopUps", &ui);
        picker = &addPopup(world, popups, "PlasterPicker");
        // popupItems runs parallel to the tool's targetItems: picker 1 opens for drawn spot 1. In
        // this mode the shared picker is not handed to the tool, so an entry has to name its own
        // popup through addEntry's last argument.
        if (p.appropriate) {
            for (int i = 0; i < p.targets; ++i)
                tool().popups.popupItems.emplace_back(&addPopup(world, popups, "Picker" + std::to_string(i)));
        } else {
            tool().popups.itemPopup = picker;
        }
        noVideo = &addPopup(world, popups, "VideoNotAvailable");
        // The second tool is just a drag script on the same shelf. Its enabled flag shows whether
        // a lock reaches tools other than the one in hand.
        other = &world.createNode("Gauze", shelf);
        otherDrag = dynamic_cast<ItemDragScript*>(addGameClass(*other, "ItemDragScript"));
        for (Node* t : drawn()) {
            // Each drawn spot gets a state named after itself plus "Active". With
            // needSpriteSetAndAnimationPlay set, a choice plays that state and puts its sprite
            // into the Image of the same node.
            Node* pic = t->childNamed("AnimationHolder");
            addAnimator(*pic, {"Neutral", (t->name() + "Active").c_str()});
            auto* slots = dynamic_cast<TargetItem*>(addGameClass(*t, "TargetItem"));
            slots->imageHolderForAnimatedSprite = pic->get<Image>();
        }
        step();
    }

    // Picks the tool up and puts it on the target: the contact happens in the next physics step.
    void placeOn(const Node& target) {
        // The finger stays down afterwards; a test that needs it lifted calls release(). To place
        // again, take the tool home and step once first, so that the old contact ends and a new
        // one can begin.
        press();
        moveOnto(target);
        step();
    }
    // Not the opposite of othersFree: with one drag script on and the other off, both return
    // false. Expecting the wanted one to be true therefore also catches a half-done lock.
    bool othersLocked() const { return !drag().enabled() && !otherDrag->enabled(); }
    bool othersFree() const { return drag().enabled() && otherDrag->enabled(); }
    // The flag is needed besides the active node: a choice drops it within the same call, while
    // the hide goes on for some steps.
    bool open(const Node* p) const { return p->activeInHierarchy() && p->get<Animator>()->getBool("IsOpen"); }
    // Counts finished tools of phase 0, not spots. That phase needs one, so in a hospital scene 1
    // also brings the next-phase button.
    int counted() const { return level().phaseQuestsCompleted[0]; }
    // An entry of the picker, for the tool.
    PopupItem& addEntry(const std::string& name, const char* sprite, Node* of = nullptr) {
        Node& e = world.createNode(name, of ? of : picker);
        world.createNode(PopupItem::kLockOverlay, &e).add<Image>().raycast = false;
        auto* entry = dynamic_cast<PopupItem*>(addGameClass(e, "PopupItem"));
        entry->itemForThisPopup = &toolNode();
        entry->popupItemSprite.name = sprite;
        entry->popup = of ? of : picker;
        return *entry;
    }
    bool overlayShown(const PopupItem& e) const { return e.node().childNamed(PopupItem::kLockOverlay)->get<Image>()->enabled(); }
    std::string slotSprite(const Node& target) const {
        return target.get<TargetItem>()->imageHolderForAnimatedSprite->sprite.name;
    }

    MenuManager* menus = nullptr;
    Node* picker = nullptr;
    Node* noVideo = nullptr;
    Node* other = nullptr;
    ItemDragScript* otherDrag = nullptr;
};

TEST(HoldItemPicker, PlacingOpensThePickerLocksTheToolsAMomentLaterAndCountsOnlyWhenAnEntryIsChosen) {
    PickerScene s({.configure = [](HoldItemOverItem& h) { h.visuals.needSpriteSetAndAnimationPlay = true; }});
    PopupItem& entry = s.addEntry("Stars", "hospital/PlasterStars");
    s.step();
    Node& spot = *s.drawn()[0];
    s.placeOn(spot);

    EXPECT_TRUE(s.open(s.picker));
    EXPECT_FALSE(s.drag().isHoldingItem) << "the plaster is dropped onto the spot";
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.counted(), 0) << "not counted while the picker is up";
    EXPECT_NE(s.markState(), "ItemDoneAnimation");
    EXPECT_TRUE(s.otherDrag->enabled()) << "the lock waits 0.05 s";
    // Three steps are enough for the 0.05 s delay to run out.
    s.step(3);
    EXPECT_TRUE(s.othersLocked());
    s.release();  // the finger comes up on the picker
    EXPECT_FALSE(s.buttons->activeSelf()) << "the button bar stays away while the picker is up";
    EXPECT_TRUE(s.tutorial->activeSelf());

    // The choice does its work inside this call: no step runs before the checks on count, mark,
    // picture, lock and picker, so putting any of it off to a later frame would fail here.
    entry.PopupItemClicked();
    EXPECT_EQ(s.counted(), 1);
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_EQ(s.slotSprite(spot), "hospital/PlasterStars");
    EXPECT_EQ(s.state(*spot.childNamed("AnimationHolder")), spot.name() + "Active");
    EXPECT_TRUE(s.othersFree());
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_TRUE(s.nextPhase->activeSelf()) << "the phase ends with its next-phase button";
    EXPECT_FALSE(s.open(s.picker)) << "the picker closes";
    // Long enough for the hide to end and a delayed callback to fire. The close must act neither
    // as a second finish nor as a cancelled placing.
    s.step(100);
    EXPECT_EQ(s.counted(), 1) << "the picker's close counts nothing more";
    EXPECT_TRUE(s.othersFree());
}

// Each way out of the picker without a choice gives every tool back and undoes the placing, so the spot can
// take the plaster again; a placing that stayed done would leave the tool uncountable and the phase unending.
TEST(HoldItemPicker, EveryWayOutOfThePickerUnlocksTheTools) {
    struct Case {
        const char* way;
        std::function<void(PickerScene&)> leave;
    };
    const Case cases[] = {
        {"close button", [](PickerScene& s) { s.menus->ClosePopUpMenu(s.picker); }},
        {"back key",
         [](PickerScene& s) {
             s.step(70);  // fully open after 1.2 s: the back key closes only such a popup
             s.world.input().pushBack();
         }},
        {"pause", [](PickerScene& s) { s.world.applicationPause(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        PickerScene s;
        Node& spot = *s.drawn()[0];
        s.placeOn(spot);
        s.step(3);
        // Without this, othersFree below could hold simply because nothing had been locked.
        ASSERT_TRUE(s.othersLocked());
        c.leave(s);
        s.step(2);
        // Only the pause case is still paused here. It takes its two steps while paused and is
        // then resumed, so the next step is normal play.
        if (s.world.paused()) s.world.applicationPause(false);
        s.step();
        EXPECT_TRUE(s.othersFree());
        EXPECT_FALSE(s.tool().popupRunning());
        EXPECT_TRUE(s.buttons->activeSelf());
        EXPECT_FALSE(s.tutorial->activeSelf());
        EXPECT_FALSE(s.tool().targets.itemsDone[0]) << "the spot is open again";
        EXPECT_EQ(s.counted(), 0);
        s.step(100);  // long after: no late lock
        EXPECT_TRUE(s.othersFree());

        s.moveHome();
        s.step();
        s.placeOn(spot);
        EXPECT_TRUE(s.open(s.picker)) << "the plaster can be put on again";
    }
}

TEST(HoldItemPicker, APickerThatCannotOpenLocksNothing) {
    PickerScene s;
    // The node passed is the Gauze tool, not a popup made by addPopup; what matters is that the
    // manager is already taken when the contact asks for the picker.
    s.menus->ShowPopUpMenu(s.other);  // some other popup holds the menu manager's lock
    s.placeOn(*s.drawn()[0]);
    s.step(30);
    EXPECT_FALSE(s.picker->activeSelf());
    EXPECT_TRUE(s.othersFree());
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_FALSE(s.tool().targets.itemsDone[0]);
}

TEST(HoldItemPicker, JustOpensPopupReopensOnAFinishedSpotAndCountsOnce) {
    // In this mode the contact leaves the spot undone; the done flag and the count come from the
    // choice.
    PickerScene s({.justOpensPopup = true,
                   .configure = [](HoldItemOverItem& h) { h.visuals.needSpriteSetAndAnimationPlay = true; }});
    PopupItem& stars = s.addEntry("Stars", "hospital/PlasterStars");
    PopupItem& hearts = s.addEntry("Hearts", "hospital/PlasterHearts");
    // This entry finishes the spot 0.5 s after the tap, while Hearts below finishes within the
    // tap, so both paths are covered.
    stars.needsWaitTime = true;
    stars.timeWait = 0.5f;
    s.step();
    Node& spot = *s.drawn()[0];
    s.placeOn(spot);
    EXPECT_FALSE(s.tool().targets.itemsDone[0]) << "the picker is the whole effect of the contact";
    EXPECT_TRUE(s.buttons->activeSelf()) << "the buttons come back at once";
    stars.PopupItemClicked();
    EXPECT_EQ(s.counted(), 0) << "the wait counts, not the choice";
    s.step(30);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.counted(), 1);
    EXPECT_EQ(s.slotSprite(spot), "hospital/PlasterStars");
    s.step(70);  // the picker's hide is over

    s.moveHome();
    s.step();
    // Makes sure that what follows takes the path of a finished tool, which locks after 0.4 s
    // instead of 0.05 s.
    ASSERT_TRUE(s.tool().CheckIfAllItemsAreFinished());
    s.placeOn(spot);
    EXPECT_TRUE(s.open(s.picker)) << "the finished tool is picked up again, and its spot opens the picker";
    // On a first placing three steps already lock the tools; here they must not, and twenty more
    // take it past 0.4 s.
    s.step(3);
    EXPECT_TRUE(s.otherDrag->enabled()) << "re-opening locks after 0.4 s";
    s.step(20);
    EXPECT_TRUE(s.othersLocked());
    hearts.PopupItemClicked();
    EXPECT_EQ(s.slotSprite(spot), "hospital/PlasterHearts") << "another design on the same spot";
    EXPECT_EQ(s.counted(), 1) << "choosing again counts nothing";
    EXPECT_TRUE(s.othersFree());
}

TEST(HoldItemPicker, AMiniGameToolDoesNotReopenOnAFinishedSpot) {
    PickerScene s({.justOpensPopup = true,
                   .configure = [](HoldItemOverItem& h) { h.panels.thisItemOpensMiniGame = true; }});
    // The finished, held state is set directly instead of being played through. The re-opening
    // test has justOpensPopup too, so thisItemOpensMiniGame is what keeps the picker shut here.
    s.tool().targets.itemsDone[0] = true;
    s.drag().isHoldingItem = true;
    s.moveOnto(*s.drawn()[0]);
    s.step(30);
    EXPECT_FALSE(s.picker->activeSelf());
    EXPECT_TRUE(s.drag().isHoldingItem);
    EXPECT_TRUE(s.othersFree());
}

TEST(HoldItemPicker, EachSpotOpensItsOwnPickerWithAppropriatePanels) {
    PickerScene s({.targets = 2, .appropriate = true});
    // Using spot 1 tells the two pickers apart: opening popupItems[0] for every spot would go
    // unnoticed with spot 0.
    Node& second = *s.tool().targets.targetItems[1];
    EXPECT_FALSE(s.tool().CheckIfAppropriatePanelIsOpened());
    s.placeOn(second);
    Node* own = s.tool().popups.popupItems[1].get();
    EXPECT_TRUE(s.open(own));
    EXPECT_FALSE(s.tool().popups.popupItems[0]->activeSelf());
    EXPECT_TRUE(s.tool().CheckIfAppropriatePanelIsOpened());
    s.release();
    EXPECT_FALSE(s.buttons->activeSelf()) << "letting go keeps the buttons away while a spot's picker is up";
    PopupItem& entry = s.addEntry("Stars", "hospital/PlasterStars", own);
    s.step();
    entry.PopupItemClicked();
    EXPECT_EQ(s.counted(), 0) << "one spot of two";
    EXPECT_TRUE(s.othersFree());
}

// A tool that flies to its spot: a near spot is snapped to at once, a far one takes several steps; the tool
// plays its animation there for 2 s with every tool locked, then opens its picker, and the tools stay locked.
TEST(HoldItemFlyTo, FliesOrSnapsThenAnimatesTwoSecondsThenOpensItsPicker) {
    // The near offset is about 0.045 long and the far one about 0.98, so the snap distance lies
    // between them; a limit outside that range breaks one of the rows.
    struct Case {
        const char* name;
        Vec3 offset;  // where the tool touches the spot, from the spot's centre
        bool snaps;
    };
    const Case cases[] = {{"near", {0.04f, 0.02f, 0}, true}, {"far", {0.9f, 0.4f, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerScene s({.flies = true, .configure = [](HoldItemOverItem& h) {
                           h.visuals.itemAnimatedWhenOverItem = true;
                           h.visuals.animationName = "SpongeActive";
                       }});
        Node& spot = *s.drawn()[0];
        s.press();
        // Placed by offset instead of moveOnto, because the distance at the contact decides
        // between snap and flight.
        s.toolNode().setPosition(spot.position() + c.offset);
        s.step();
        ASSERT_TRUE(s.tool().flying());
        Vec3 goal = spot.position();
        // Measured in x and y only. One step after the contact the near tool must be at the goal
        // and the far one must not.
        float apart = Vec2{s.toolNode().position().x - goal.x, s.toolNode().position().y - goal.y}.length();
        EXPECT_EQ(apart < 1e-4f, c.snaps) << "apart " << apart;
        s.step(10);
        EXPECT_NEAR(s.toolNode().position().x, goal.x, 1e-4f);
        EXPECT_TRUE(s.othersLocked());
        EXPECT_EQ(s.toolState(), "SpongeActive");
        EXPECT_FALSE(s.picker->activeSelf());
        s.step(110);  // past the 2 s on the spot
        EXPECT_TRUE(s.open(s.picker));
        EXPECT_EQ(s.toolState(), "SpongeIdle");
        // The picker's own lock comes one frame after it opens, so the check waits instead of
        // looking at the opening step itself.
        s.step(2);
        EXPECT_TRUE(s.othersLocked()) << "locked again from the frame after the picker opened";
        EXPECT_TRUE(s.drag().returnToStartPosition);
    }
}

TEST(HoldItemFlyTo, APauseInFlightSendsTheToolHomeAndUnlocks) {
    PickerScene s({.flies = true});
    s.placeOn(*s.drawn()[0]);
    s.step(3);
    ASSERT_TRUE(s.othersLocked());
    // No step runs between pause and resume, so the two calls alone have to cancel the flight.
    s.world.applicationPause(true);
    s.world.applicationPause(false);
    // In the test above the picker was open 121 steps after the contact began (1 + 10 + 110), so
    // 150 leave time for a picker that is still scheduled to show up.
    s.step(150);
    EXPECT_TRUE(s.othersFree());
    EXPECT_FALSE(s.picker->activeSelf()) << "the flight that was cut short opens nothing later";
    EXPECT_FALSE(s.tool().targets.itemsDone[0]);
}

// The dressing holds its placing back through a gate until the last tools are done.
class TestGate : public Behaviour, public PlacingGate {
    TW_COMPONENT(TestGate)
public:
    static void describe(TypeBuilder<TestGate>&) {}
    bool allowsPlacing() const override { return open; }
    bool open = false;
};
TW_REGISTER_AS(TestGate, "TestPlacingGate")

TEST(HoldItemPlacing, AGateHoldsThePlacingBackAndAToolWithAGateIsDroppedOncePlaced) {
    HoldScene s({.candidates = 1, .countMin = 1, .countMax = 1, .configure = [](HoldItemOverItem& h) {
                     h.placement.justDragToAppropriatePlace = true;
                 }});
    auto& gate = s.toolNode().add<TestGate>();
    Node& spot = *s.drawn()[0];
    s.press();
    s.moveOnto(spot);
    s.step();
    EXPECT_FALSE(s.tool().targets.itemsDone[0]);
    EXPECT_TRUE(s.drag().isHoldingItem);
    // The tool leaves the spot before the gate opens, so the placing comes from a fresh contact; a
    // gate that opens under a resting tool is not covered.
    s.moveHome();
    s.step();
    gate.open = true;
    s.moveOnto(spot);
    s.step();
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_FALSE(s.drag().isHoldingItem);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
}

// A tool without a picker counts on placing, each game its own way.
TEST(HoldItemPlacing, APlacedToolFinishesTheWayItsGameDoes) {
    // The flags are what differs between games after a placing; the quest count is 1 for all. In
    // Hand the tool stays held, with no done mark and no next-phase button, although it is
    // counted.
    struct Case {
        GameId game;
        bool doneMark;
        bool letsGo;
        bool nextPhase;
    };
    const Case cases[] = {{GameId::Hospital, true, true, true},
                          {GameId::Hand, false, false, false},
                          {GameId::Foot, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(contextName(c.game));
        HoldScene s({.game = c.game, .candidates = 1, .countMin = 1, .countMax = 1, .configure = [](HoldItemOverItem& h) {
                         h.placement.justDragToAppropriatePlace = true;
                     }});
        s.press();
        s.moveOnto(*s.drawn()[0]);
        s.step();
        EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
        EXPECT_EQ(s.markState() == "ItemDoneAnimation", c.doneMark);
        EXPECT_EQ(!s.drag().isHoldingItem, c.letsGo);
        EXPECT_EQ(s.nextPhase->activeSelf(), c.nextPhase);
    }
}

TEST(PopupEntry, ALockedEntryOpensOnlyForItsOwnMarker) {
    if (!kVideoLocks) GTEST_SKIP() << "the ad-free build has no video locks";
    struct Case {
        const char* stored;
        bool locked;
    };
    // Slot 1 opens for "htool1". "htool2" has the right prefix with the wrong index, "dtool1" the
    // right index with another prefix, and "0" and "ja" match neither part; these four leave the
    // entry locked.
    const Case cases[] = {{"htool1", false}, {"0", true}, {"htool2", true}, {"dtool1", true}, {"ja", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PickerScene s;
        // The stored value sits between two "0" slots, so reading a neighbour of slot 1 would keep
        // the entry locked and fail the first row. It must be in place before the picker is shown.
        globals(s.world, GameId::Hospital).unlockables = {"0", c.stored, "0"};
        PopupItem& e = s.addEntry("Stripes", "hospital/PlasterStripes");
        e.locked = true;
        e.lockIndex = 1;
        s.picker->setActive(true);  // an entry reads its slot when its picker first shows
        s.step();
        EXPECT_EQ(e.locked, c.locked);
        EXPECT_EQ(s.overlayShown(e), c.locked);
    }
    // No slots are filled in this scene: the authored lock falls away because of the game, not
    // because of a marker.
    PickerScene other({.game = GameId::Dentist});
    PopupItem& e = other.addEntry("Brace", "dentist/Brace");
    e.locked = true;
    other.picker->setActive(true);
    other.step();
    EXPECT_FALSE(e.locked) << "the dentist has no locked entries";
    EXPECT_FALSE(other.overlayShown(e));
}

// The picker open on the tool's spot with one entry authored as locked behind slot 2, which holds no marker.
PopupItem& lockedEntryOnItsSpot(PickerScene& s) {
    // Slots and lock are set before the contact opens the picker, because that is when the entry
    // reads its slot. The returned reference is valid only as long as the scene.
    globals(s.world, GameId::Hospital).unlockables = {"0", "0", "0"};
    PopupItem& e = s.addEntry("Stripes", "hospital/PlasterStripes");
    e.locked = true;
    e.lockIndex = 2;
    s.step();
    s.placeOn(*s.drawn()[0]);
    s.step(3);
    return e;
}

TEST(PopupEntry, ATapOnALockedEntryAsksForAVideoAndAWatchedVideoOpensItForGood) {
    if (!kVideoLocks) GTEST_SKIP() << "the ad-free build has no video locks";
    PickerScene s;
    PopupItem& e = lockedEntryOnItsSpot(s);

    e.PopupItemClicked();  // no video to play
    EXPECT_TRUE(s.open(s.noVideo));
    EXPECT_TRUE(s.open(s.picker)) << "the locked entry is not chosen";
    EXPECT_EQ(s.counted(), 0);
    EXPECT_TRUE(s.othersLocked());

    // Keeping the callback lets the test choose the moment the video ends. The provider returns
    // true for a video that plays; without a provider the tap showed the message instead.
    std::function<void()> finish;
    setRewardedVideoProvider(s.world, [&](World&, std::function<void()> watched) {
        finish = std::move(watched);
        return true;
    });
    e.PopupItemClicked();
    ASSERT_TRUE(finish);
    EXPECT_TRUE(e.locked) << "nothing opens before the video ends";
    finish();
    EXPECT_FALSE(e.locked);
    EXPECT_FALSE(s.overlayShown(e));
    // The slots are saved as one comma-separated string: slot 2 takes the marker and the two
    // before it keep "0".
    EXPECT_EQ(s.store->getString("Unlockables"), "0,0," + unlockMarker(GameId::Hospital, 2));
    EXPECT_TRUE(toolEntryUnlocked(s.world, GameId::Hospital, 2));
    EXPECT_EQ(s.counted(), 0) << "watching opens the entry; the child still chooses it";
    e.PopupItemClicked();
    EXPECT_EQ(s.counted(), 1);
}

// Both builds run this: with ads a locked entry stays locked until its video; without, it reads as open and is
// chosen at once. Neither writes an unlock marker by itself, so the stored progress is the same.
TEST(PopupEntry, ALockedEntryIsOpenOnlyInTheAdFreeBuildAndNothingIsStored) {
    PickerScene s;
    PopupItem& e = lockedEntryOnItsSpot(s);
    // The entry was authored as locked, so in the ad-free build this shows that the lock was
    // cleared although slot 2 holds no marker.
    EXPECT_EQ(e.locked, kVideoLocks);
    EXPECT_EQ(s.overlayShown(e), kVideoLocks);
    e.PopupItemClicked();
    EXPECT_EQ(s.counted(), kVideoLocks ? 0 : 1) << "only an open entry is chosen";
    EXPECT_EQ(s.open(s.noVideo), kVideoLocks) << "the ad-free build never asks for a video";
    EXPECT_FALSE(toolEntryUnlocked(s.world, GameId::Hospital, 2));
    EXPECT_EQ(globals(s.world, GameId::Hospital).unlockables, (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(s.store->getString("Unlockables").find("htool"), std::string::npos);
}

TEST(PopupEntry, DentistEntriesActByTheirName) {
    PickerScene s({.game = GameId::Dentist, .configure = [](HoldItemOverItem& h) {
                       h.visuals.needSpriteSetAndAnimationPlay = true;
                   }});
    Node& spot = *s.drawn()[0];
    auto* slots = spot.get<TargetItem>();
    // The brace fills two pictures: popupItemSprite goes to the spot's first Image and
    // popupItemSprite2 to this one.
    Node& second = s.world.createNode("Second", &spot);
    slots->imageHolderForAnimatedSprite2 = &second.add<Image>();
    PopupItem& sticker = s.addEntry("Sticker", "dentist/Star");
    PopupItem& brace = s.addEntry("Brace", "dentist/BraceBlue");
    brace.popupItemSprite2.name = "dentist/BraceBlueLower";
    s.step();

    s.placeOn(spot);
    {
        log::Capture logs;
        // addEntry ties this entry to the plaster, which has no StickerTool, so the tap only logs
        // and the picture stays empty. The capture spans this one call, so an earlier log line
        // cannot satisfy the check.
        sticker.PopupItemClicked();
        EXPECT_TRUE(logs.contains("needs the sticker tool"));
    }
    EXPECT_TRUE(s.othersFree()) << "an entry this build cannot honour still gives the tools back";
    EXPECT_TRUE(s.slotSprite(spot).empty());
    s.step(100);
    s.moveHome();
    s.step();
    s.placeOn(spot);
    brace.PopupItemClicked();
    EXPECT_EQ(s.slotSprite(spot), "dentist/BraceBlue");
    EXPECT_EQ(slots->imageHolderForAnimatedSprite2->sprite.name, "dentist/BraceBlueLower");
}

TEST(PopupEntry, DentistColourAndStickerEntriesDressTheStickerTool) {
    PickerScene s({.game = GameId::Dentist});
    Node& stickerNode = s.world.createNode("StickerTool", s.shelf);
    auto* sticker = dynamic_cast<StickerTool*>(s.addGameClass(stickerNode, "StickerTool"));
    ASSERT_NE(sticker, nullptr);
    sticker->stickerImageHolder = &s.world.createNode("StickerPicture", &stickerNode).add<Image>();
    PopupItem& colour = s.addEntry("Color", "");
    // Both entries are pointed away from the plaster to the node that carries the StickerTool,
    // since that is the component a tap changes.
    colour.itemForThisPopup = &stickerNode;
    colour.popupItemColor = Color{0.2f, 0.6f, 1, 1};
    PopupItem& star = s.addEntry("Sticker", "dentist/Star");
    star.itemForThisPopup = &stickerNode;
    s.step();

    colour.PopupItemClicked();
    EXPECT_FLOAT_EQ(sticker->toothColor.g, 0.6f);
    EXPECT_FLOAT_EQ(sticker->stickerImageHolder->color.r, 0.2f) << "the sticker picture shows the paint too";
    star.PopupItemClicked();
    EXPECT_EQ(sticker->stickerImageHolder->sprite.name, "dentist/Star");
    EXPECT_FLOAT_EQ(sticker->toothColor.g, 0.6f) << "a sticker keeps the chosen paint";
}

}  // namespace
}  // namespace tw::game::holdtest
