// The hint bar of a held tool: one well per spot the tool treats, filled as the spots are treated, and nothing
// on the bar that has nothing to say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/hint_bar.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::holdtest {
namespace {

constexpr int kWells = 3;

// The bar the treatment scene has: an arrow and three wells, each with a picture and a done star.
HintBar& addHintBar(World& world, Node& panel) {
    auto& bar = panel.add<HintBar>();
    bar.pointer = &world.createNode("Pointer", &panel);
    for (int i = 0; i < kWells; ++i) {
        Node& well = world.createNode("Well" + std::to_string(i), &panel);
        world.createNode(HintBar::kPicture, &well).add<Image>();
        world.createNode(HintBar::kDone, &well).setActive(false);
        bar.slots.emplace_back(&well);
    }
    return bar;
}

Node& well(const HintBar& bar, int i) { return *bar.slots[size_t(i)].get(); }
Image& picture(const HintBar& bar, int i) { return *well(bar, i).childNamed(HintBar::kPicture)->get<Image>(); }
bool starred(const HintBar& bar, int i) { return well(bar, i).childNamed(HintBar::kDone)->activeSelf(); }
int wellsShown(const HintBar& bar) {
    int n = 0;
    for (int i = 0; i < kWells; ++i) n += well(bar, i).activeSelf();
    return n;
}

// Holding a tool shows one well per drawn spot with the spot's picture, more spots than wells fill the wells,
// and the wells fill with stars from the left whichever spot is treated first.
TEST(HoldItemHintBar, HoldingAToolShowsItsSpotsAndStarsTheTreatedOnes) {
    struct Case {
        int spots;
        int wells;
    };
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 3}}) {
        SCOPED_TRACE(std::to_string(c.spots) + " spots");
        HoldScene s({.candidates = c.spots, .countMin = c.spots, .countMax = c.spots, .progressTime = 0.2f});
        for (int i = 0; i < c.spots; ++i) s.spotImage(i).sprite.name = "spot" + std::to_string(i);
        HintBar& bar = addHintBar(s.world, *s.tutorial);

        s.press();
        ASSERT_TRUE(s.tutorial->activeSelf());
        EXPECT_TRUE(bar.pointer->activeSelf());
        EXPECT_EQ(wellsShown(bar), c.wells);
        std::vector<Node*> drawn = s.drawn();
        for (int i = 0; i < c.wells; ++i) {
            std::string spot = drawn[size_t(i)]->childNamed("AnimationHolder")->get<Image>()->sprite.name;
            EXPECT_EQ(picture(bar, i).sprite.name, spot) << i;
            EXPECT_FALSE(starred(bar, i)) << i;
            EXPECT_EQ(picture(bar, i).color.a, 1.0f) << i;
        }
        if (c.spots == 1) continue;  // treating the only spot finishes the tool, and the child lets go

        s.moveOnto(*drawn.back());
        s.step(15);
        ASSERT_TRUE(s.tool().targets.itemsDone.back());
        EXPECT_TRUE(starred(bar, 0)) << "the first well fills, whichever spot was treated";
        EXPECT_EQ(picture(bar, 0).color.a, HintBar::kDoneAlpha);
        for (int i = 1; i < c.wells; ++i) EXPECT_FALSE(starred(bar, i)) << i;
        EXPECT_EQ(wellsShown(bar), c.wells);

        // Let go and picked up again, the bar still counts what was treated.
        s.moveHome();
        s.release();
        EXPECT_FALSE(s.tutorial->activeSelf());
        s.press();
        EXPECT_TRUE(starred(bar, 0));
        EXPECT_FALSE(starred(bar, 1));
    }
}

// The bar is shared by every tool: a tool with fewer spots hides the wells and stars the one before left.
TEST(HintBar, EachShowStartsFromWhatItIsGiven) {
    World world;
    Node& panel = world.createNode("TutorialHolder");
    HintBar& bar = addHintBar(world, panel);

    bar.show({{"a"}, {"b"}, {"c"}}, 2);
    EXPECT_EQ(wellsShown(bar), 3);
    EXPECT_TRUE(starred(bar, 1));

    bar.show({{"d"}}, 0);
    EXPECT_EQ(wellsShown(bar), 1);
    EXPECT_EQ(picture(bar, 0).sprite.name, "d");
    EXPECT_FALSE(starred(bar, 0));
    EXPECT_EQ(picture(bar, 0).color.a, 1.0f);
    EXPECT_TRUE(bar.pointer->activeSelf());

    // A spot without a picture keeps its well (it still counts) but shows no blank picture.
    bar.show({{""}, {"e"}}, 0);
    EXPECT_EQ(wellsShown(bar), 2);
    EXPECT_FALSE(picture(bar, 0).node().activeSelf());
    EXPECT_TRUE(picture(bar, 1).node().activeSelf());

    // Nothing to treat: no arrow pointing at nothing, no empty wells.
    bar.show({}, 0);
    EXPECT_EQ(wellsShown(bar), 0);
    EXPECT_FALSE(bar.pointer->activeSelf());

    // Wells missing from the scene are skipped, not a crash.
    bar.slots[1] = NodeRef();
    bar.show({{"a"}, {"b"}, {"c"}}, 3);
    EXPECT_TRUE(starred(bar, 0));
    EXPECT_TRUE(starred(bar, 2));
}

TEST(HintBar, ASpotsPictureIsItsAnimationHoldersImageElseItsOwn) {
    World world;
    auto spot = [&](const char* name, const char* holderSprite, const char* ownSprite) {
        Node& n = world.createNode(name);
        if (ownSprite) n.add<Image>().sprite.name = ownSprite;
        if (holderSprite) world.createNode("AnimationHolder", &n).add<Image>().sprite.name = holderSprite;
        return &n;
    };
    struct Case {
        const char* what;
        const Node* spot;
        std::string picture;
    };
    Node* bare = spot("Bare", nullptr, nullptr);
    world.createNode("AnimationHolder", bare);  // a holder without an image
    for (const Case& c : {Case{"holder and own image", spot("Both", "holder", "own"), "holder"},
                          Case{"own image only", spot("Own", nullptr, "own"), "own"},
                          Case{"holder without an image", bare, ""},
                          Case{"no node", nullptr, ""}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HintBar::pictureOf(c.spot).name, c.picture);
    }
}

}  // namespace
}  // namespace tw::game::holdtest
