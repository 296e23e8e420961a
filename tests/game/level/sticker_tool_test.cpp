// Stickers, colours, reskins and video-locked tools of the ear and dentist games: what a held tool changes on
// the spots and teeth it touches, what a choice gives it, which pictures a reskin swaps, and how a video lock
// asks, unlocks and remembers.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/store/kv_store.h"
#include "engine/ui/image.h"
#include "game/level/item_drag_script.h"
#include "game/level/sticker_tool.h"
#include "game/level/video_item.h"
#include "game/shell/rewarded_video.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game {
namespace {

// A sticker or painting tool (drag behaviour, collider, a hold-over behaviour it must shed) and a row of
// spots: three tagged "Sticker", two tagged "Tooth" and one untagged picture, a world unit apart.
class StickerScene : public holdtest::TreatmentWorld {
public:
    // Every field is set before endBuild and activateBuilt, because the creation hooks run after
    // the fields are in place; a value set later would miss what those hooks read.
    explicit StickerScene(bool stickerTool, GameId game = GameId::Dentist) : TreatmentWorld(game, {}) {
        world.setBuildContext(std::string(contextName(game)));
        world.beginBuild();
        Node& root = world.createNode("Room");
        for (const char* tag : {"Sticker", "Sticker", "Sticker", "Tooth", "Tooth", ""}) {
            Node& s = world.createNode(std::string(tag[0] ? tag : "Plain") + std::to_string(spots.size()), &root);
            // Spot i stands at x = 2i, y = 3, so spot 3, the first tooth, is at x = 6. The gaps
            // are wider than the 0.5 boxes, so the tool touches one spot at a time.
            s.setPosition({float(2 * spots.size()), 3, 0});
            if (tag[0]) s.addTag(tag);
            s.add<Image>().setSprite("dentist/minigames/sticker_spot");
            auto& c = s.add<BoxCollider>();
            c.size = {0.5f, 0.5f};
            c.pickable = false;
            spots.push_back(&s);
        }
        Node& t = world.createNode("StickerTool", &root);
        t.setPosition(kHome);
        t.add<BoxCollider>().size = {0.5f, 0.5f};
        Node& pic = world.createNode("Sticker", &t);
        pic.add<Image>().setSprite("dentist/minigames/sticker_star");
        drag_ = dynamic_cast<ItemDragScript*>(addGameClass(t, "ItemDragScript"));
        // With no glide the tool stays exactly where sweep puts it; the test of the glide home
        // sets a speed of its own.
        drag_->draggingSpeed = 0;
        addGameClass(t, "HoldItemOverItem");
        tool_ = dynamic_cast<StickerTool*>(addGameClass(t, "StickerTool"));
        tool_->isStickerTool = stickerTool;
        tool_->toothColor = Color{0, 0, 1, 1};  // authored blue
        tool_->stickerImageHolder = pic.get<Image>();
        world.endBuild();
        world.activateBuilt(root);
        step();
    }
    static constexpr Vec3 kHome{0, -3, 0};

    StickerTool& tool() const { return *tool_; }
    ItemDragScript& drag() const { return *drag_; }
    Image& spot(size_t i) const { return *spots[i]->get<Image>(); }
    // The tool passes over spots i..., held or not, and comes back home.
    void sweep(std::initializer_list<size_t> over, bool held = true) {
        // The held flag is set straight on the drag behaviour, with no press, so a sweep tests the
        // touch alone.
        drag_->isHoldingItem = held;
        for (size_t i : over) {
            tool_->node().setPosition(spots[i]->position());
            step();
            // Going home between spots ends the touch, so the next spot counts as a new one even
            // when it is the same spot again, as in sweep({1, 1}).
            tool_->node().setPosition(kHome);
            step();
        }
        drag_->isHoldingItem = false;
    }

    // Filled in tag order, and tests address it by index: 0 to 2 are stickers, 3 and 4 teeth, 5
    // the untagged picture. The node names carry the index too, for example Sticker0, Tooth3 and
    // Plain5.
    std::vector<Node*> spots;

private:
    StickerTool* tool_ = nullptr;
    ItemDragScript* drag_ = nullptr;
};

TEST(StickerTool, AHeldToolStickersEverySpotItCrossesAndOnlyThose) {
    StickerScene s(true);
    EXPECT_EQ(s.tool().get<HoldItemOverItem>(), nullptr) << "the tool is only dragged";
    s.sweep({0, 1, 2, 3, 5});
    for (size_t i : {0, 1, 2}) EXPECT_EQ(s.spot(i).sprite.name, "dentist/minigames/sticker_star") << i;
    for (size_t i : {3, 5}) EXPECT_EQ(s.spot(i).sprite.name, "dentist/minigames/sticker_spot") << i;
    EXPECT_EQ(s.spot(3).color, (Color{1, 1, 1, 1})) << "a sticker tool paints nothing";

    // Another sticker afterwards: the spots stickered keep theirs, and a spot stickered again takes the new one.
    s.tool().setSticker({"dentist/minigames/sticker_heart"});
    s.sweep({1, 1});
    EXPECT_EQ(s.spot(0).sprite.name, "dentist/minigames/sticker_star");
    EXPECT_EQ(s.spot(1).sprite.name, "dentist/minigames/sticker_heart");
}

TEST(StickerTool, ALetGoToolGlidesBackToWhereTheScenePutIt) {
    StickerScene s(true);
    s.drag().draggingSpeed = 18;
    s.pressAt(s.tool().node());
    s.tool().node().setPosition(s.spots[1]->position());
    s.releaseAt(s.tool().node());
    // 200 steps give the glide time to end. Only x and y are compared, since a tool at rest lies
    // ItemDragScript::kRestDepth away from its start in z.
    s.step(200);
    EXPECT_NEAR(s.tool().node().position().x, StickerScene::kHome.x, 0.01f);
    EXPECT_NEAR(s.tool().node().position().y, StickerScene::kHome.y, 0.01f);
}

TEST(StickerTool, ATouchWhileNotHeldChangesNothing) {
    for (bool sticker : {true, false}) {
        StickerScene s(sticker);
        s.sweep({0, 3}, false);
        EXPECT_EQ(s.spot(0).sprite.name, "dentist/minigames/sticker_spot") << sticker;
        EXPECT_EQ(s.spot(3).color, (Color{1, 1, 1, 1})) << sticker;
    }
}

TEST(StickerTool, AToolWithoutAStickerLeavesAnEmptyPicture) {
    StickerScene s(true);
    // Clearing the picture this late works because the tool reads its holder at the touch. The
    // empty sprite is passed on like any other, so the spot loses sticker_spot.
    s.tool().stickerImageHolder->sprite = {};
    s.sweep({0});
    EXPECT_TRUE(s.spot(0).sprite.empty());
}

TEST(StickerTool, APaintingToolStartsWhiteAndPaintsOnlyTeethInItsColour) {
    StickerScene s(false);
    // The blue was set before the creation hooks ran, so the white comes from the tool itself,
    // which overwrites the authored colour as it starts.
    EXPECT_EQ(s.tool().toothColor, (Color{1, 1, 1, 1})) << "white whatever it was authored with";
    // A new picture is already white, so the tooth is greyed first; otherwise painting it white
    // would show no change.
    s.spot(3).color = Color{0.5f, 0.5f, 0.5f, 1};
    s.sweep({3, 0});
    EXPECT_EQ(s.spot(3).color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(s.spot(0).sprite.name, "dentist/minigames/sticker_spot") << "a painting tool puts no sticker";
    s.tool().setColor(Color{1, 0.8f, 0.2f, 1});  // a popup's colour entry
    s.sweep({4});
    EXPECT_EQ(s.spot(4).color, (Color{1, 0.8f, 0.2f, 1}));
    EXPECT_EQ(s.spot(3).color, (Color{1, 1, 1, 1})) << "a tooth painted before keeps its colour";
}

TEST(ColorStickerSelector, AStickerChoiceSetsTheToolsStickerAndAColourChoiceDoesNothing) {
    StickerScene s(true);
    Node& b = s.world.createNode("Choice");
    auto* choice = dynamic_cast<ColorStickerSelector*>(s.addGameClass(b, "ColorStickerSelector"));
    choice->tool = &s.tool();
    choice->stickerSprite = {"dentist/minigames/sticker_flower"};
    // The choice carries both a picture and a colour. While isSticker is false the picture is not
    // handed over, so the star stays.
    choice->isSticker = false;
    choice->toothColor = Color{1, 0, 0, 1};
    choice->SetStickerOrColor();
    EXPECT_EQ(s.tool().stickerImageHolder->sprite.name, "dentist/minigames/sticker_star");
    choice->isSticker = true;
    choice->SetStickerOrColor();
    EXPECT_EQ(s.tool().stickerImageHolder->sprite.name, "dentist/minigames/sticker_flower");
    // Here the choice is empty, not the tool: a sticker choice with no picture is skipped, whereas
    // a tool whose own holder is empty passes the emptiness on to a spot.
    choice->stickerSprite = {};
    choice->SetStickerOrColor();
    EXPECT_EQ(s.tool().stickerImageHolder->sprite.name, "dentist/minigames/sticker_flower") << "no picture, no change";
}

// ---- the reskin ------------------------------------------------------------------------------------------

TEST(Reskin, EveryPictureOfTheOldSheetInTheTreeTakesItsPlaceInTheNewOne) {
    holdtest::TreatmentWorld w(GameId::Dentist, {});
    w.world.setBuildContext("Dentist");
    w.world.beginBuild();
    Node& root = w.world.createNode("Chair");
    root.add<Image>().setSprite("dentist/minigames/sheet_plain/cap");
    Node& holder = w.world.createNode("NoPicture", &root);
    Node& bib = w.world.createNode("Bib", &holder);
    bib.add<Image>().setSprite("dentist/minigames/sheet_plain/bib");
    Node& other = w.world.createNode("Other", &root);
    other.add<Image>().setSprite("dentist/minigames/tooth_small");
    auto* reskin = dynamic_cast<TestisZaMenjanjeSprajtova*>(w.addGameClass(root, "TestisZaMenjanjeSprajtova"));
    reskin->testisOriginal = "dentist/minigames/sheet_plain";
    reskin->testisNova = "dentist/minigames/sheet_party";
    w.world.endBuild();
    w.world.activateBuilt(root);
    EXPECT_EQ(root.get<Image>()->sprite.name, "dentist/minigames/sheet_party/cap");
    EXPECT_EQ(bib.get<Image>()->sprite.name, "dentist/minigames/sheet_party/bib") << "below a node without a picture";
    EXPECT_EQ(other.get<Image>()->sprite.name, "dentist/minigames/tooth_small");
    // Only the sheet names were authored; this list was filled from the old sheet on waking.
    // tooth_small does not belong to that sheet, so its picture is left alone.
    EXPECT_EQ(reskin->sprajtoviOriginal.size(), 2u);
}

TEST(Reskin, ASheetOfOtherLengthIsLoggedAndSwapsOnlyWhatBothHave) {
    holdtest::TreatmentWorld w(GameId::Dentist, {});
    Node& root = w.world.createNode("Chair");
    root.setContext("Dentist");
    Node& cap = w.world.createNode("Cap", &root);
    cap.add<Image>().setSprite("dentist/minigames/sheet_plain/cap");
    auto* reskin = dynamic_cast<TestisZaMenjanjeSprajtova*>(w.addGameClass(root, "TestisZaMenjanjeSprajtova"));
    // The lists are filled by hand here. The bib has an entry in both, while the cap, second in
    // the old list, has nothing at that position in the new one.
    reskin->sprajtoviOriginal = {{"dentist/minigames/sheet_plain/bib"}, {"dentist/minigames/sheet_plain/cap"}};
    reskin->sprajtoviNova = {{"dentist/minigames/sheet_party/bib"}};
    reskin->SetujSprajt(&root);
    EXPECT_EQ(cap.get<Image>()->sprite.name, "dentist/minigames/sheet_plain/cap") << "no replacement, kept";

    log::Capture logs;
    reskin->testisOriginal = "dentist/minigames/sheet_plain";
    reskin->testisNova = "dentist/minigames/no_such_sheet";
    // Called by hand to load the lists anew from the names. The old sheet gives 2 pictures and the
    // new one none, so the cap again has nothing to change to.
    reskin->awake();
    EXPECT_TRUE(logs.contains("sprite sheet 'dentist/minigames/no_such_sheet' has no pictures"));
    EXPECT_TRUE(logs.contains("has 2 pictures"));
    EXPECT_EQ(cap.get<Image>()->sprite.name, "dentist/minigames/sheet_plain/cap");
}

// ---- video-locked tools ----------------------------------------------------------------------------------

class VideoScene : public holdtest::HoldScene {
public:
    explicit VideoScene(GameId game) : HoldScene(setup(game)) {
        tool().setEnabled(false);  // the level manager keeps a video tool locked
        drag().setEnabled(false);
        world.beginBuild();  // fields first, then the creation hooks, as a scene load does
        badge = &world.createNode("Lock", &toolNode());
        auto* video = dynamic_cast<VideoItem*>(addGameClass(toolNode(), "VideoItem"));
        // The index makes the store key: 4 is looked up and saved as Tool4.
        video->toolIndex = 4;
        video->videoItemLockedImage = badge;
        world.endBuild();
        world.activateBuilt(toolNode());
        step();
    }
    // Static because it runs to make the base class's argument, before this object's own part
    // exists.
    static holdtest::HoldSceneSetup setup(GameId game) {
        holdtest::HoldSceneSetup h;
        h.game = game;
        return h;
    }
    // All four must hold at once, so a false result says only that at least one is missing. Tests
    // that need the badge still showing check it separately.
    bool unlocked() const {
        return toolNode().get<VideoItem>() == nullptr && tool().enabled() && drag().enabled() && !badge->activeSelf();
    }
    Node* badge = nullptr;
};

TEST(VideoItem, TheDentistsVideoToolsStartUnlockedAndStoreIt) {
    VideoScene s(GameId::Dentist);
    EXPECT_TRUE(s.unlocked());
    EXPECT_EQ(s.store->getString("Tool4"), VideoItem::kUnlockWord);
    EXPECT_TRUE(VideoItem::unlockedBefore(s.world, 4));
    EXPECT_FALSE(VideoItem::unlockedBefore(s.world, 5));
}

// Both builds: an ear video tool is locked with ads and open without them, and neither stores an unlock.
TEST(VideoItem, AnEarVideoToolIsOpenOnlyInTheAdFreeBuildAndNothingIsStored) {
    VideoScene s(GameId::Ear);
    EXPECT_EQ(s.unlocked(), !kVideoLocks);
    EXPECT_EQ(s.badge->activeSelf(), kVideoLocks);
    EXPECT_FALSE(s.store->hasKey("Tool4"));
    EXPECT_FALSE(VideoItem::unlockedBefore(s.world, 4));
}

TEST(VideoItem, TwoPressesWithinTheWaitAskForOneVideoAndTheWatchedVideoUnlocks) {
    if (!kVideoLocks) GTEST_SKIP() << "the ad-free build has no video locks";
    VideoScene s(GameId::Ear);
    int asked = 0;
    std::function<void()> reward;
    // This provider plays nothing: it counts the request, keeps the callback for the test to call
    // later, and returns true to report that a video was started.
    setRewardedVideoProvider(s.world, [&](World&, std::function<void()> watched) {
        ++asked;
        reward = std::move(watched);
        return true;
    });
    ASSERT_FALSE(s.unlocked());
    s.press();
    s.release();
    s.press();
    s.release();
    EXPECT_EQ(asked, 1);
    // The division is cut to whole steps, so one more step is added to get past the end of the
    // wait.
    s.step(int(VideoItem::kPressWait / holdtest::TreatmentWorld::kStep) + 1);
    s.press();
    s.release();
    EXPECT_EQ(asked, 2) << "asked again once the wait is over";
    EXPECT_FALSE(s.store->hasKey("Tool4")) << "asking unlocks nothing";

    // Each request replaced the kept callback, so this is the second one. The step after it gives
    // the unlock an update to take effect before unlocked() looks.
    reward();
    s.step();
    EXPECT_TRUE(s.unlocked());
    EXPECT_EQ(s.store->getString("Tool4"), VideoItem::kUnlockWord);
    reward();  // a late second reward finds the VideoItem gone
    s.step();
}

TEST(VideoItem, GivingTheToolsBackLeavesAToolThatWaitsForItsVideoLocked) {
    if (!kVideoLocks) GTEST_SKIP() << "the ad-free build has no video locks";
    VideoScene s(GameId::Ear);
    Node& other = s.world.createNode("Other", s.shelf);
    auto* otherDrag = dynamic_cast<ItemDragScript*>(s.addGameClass(other, "ItemDragScript"));
    // Disabled like the video tool, so that the call below has to treat the two differently: this
    // one has no VideoItem and comes back.
    otherDrag->setEnabled(false);
    s.tool().EnableMovementForAllItems();  // a panel of the row closed
    EXPECT_TRUE(otherDrag->enabled());
    EXPECT_FALSE(s.drag().enabled()) << "no video, no tool";
    VideoItem* video = s.toolNode().get<VideoItem>();
    ASSERT_NE(video, nullptr);
    video->UnlockVideoItem();
    s.step();
    // The row is locked again, with two steps for the delayed call to run, so that the drag found
    // enabled below owes it to EnableMovementForAllItems and not to the unlock.
    s.tool().DisableMovementForAllItemsAfterTime(0);
    s.step(2);
    s.tool().EnableMovementForAllItems();
    EXPECT_TRUE(s.drag().enabled()) << "unlocked for good";
}

TEST(VideoItem, WithNoVideoToPlayTheToolStaysLockedAndNothingIsStored) {
    if (!kVideoLocks) GTEST_SKIP() << "the ad-free build has no video locks";
    VideoScene s(GameId::Ear);
    log::Capture logs;
    // This scene sets no provider, so the press gets as far as asking and finds nothing to play.
    s.press();
    s.release();
    EXPECT_TRUE(logs.contains("No video to show")) << "the press asked";
    EXPECT_FALSE(s.unlocked());
    EXPECT_TRUE(s.badge->activeSelf());
    EXPECT_FALSE(s.store->hasKey("Tool4"));
}

}  // namespace
}  // namespace tw::game
