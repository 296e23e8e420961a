/*
 * Drives the ad test panel the way a grown-up reaches it: open the parents' corner, pass the
 * grown-up gate, tap the ad test button, then tap the panel's own buttons. Taps on the panel
 * change the scene-change counters in the world's ad state, which the panel shows as text. A test
 * has to call build first, as it fills corner.
 */
#include "publishing/ad_test_panel.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/meta/meta_fixture.h"
#include "game/meta/parents_corner.h"
#include "publishing/orvanto_plugin.h"
#include "support/grown_up_answer.h"

namespace tw::publishing {
namespace {

using game::ParentsCorner;

// Holds a Dentist world with the parents' corner, with or without the ad plugin.
class AdTestPanelTest : public ::testing::Test {
protected:
    void build(bool withPlugin) {
        ASSERT_TRUE(t.build("Dentist", R"({ "name": "PopUps", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "size": [0, 0], "children": [ { "prefab": "Shell/ParentsCorner" } ] })"));
        // The plugin prefab is the switch between the two tests: without it the corner hides its
        // ad test button.
        if (withPlugin) ASSERT_NE(t.assets.instantiatePrefab(t.world, "Publishing/OrvantoPlugin"), nullptr);
        t.run(t.kFrame);
        corner = t.at("Canvas/PopUps/ParentsCorner")->get<ParentsCorner>();
    }
    void tap(Node* n) { n->get<Button>()->click(); }
    // Gives null when the panel is not there, so a test has to check it before use.
    Node* panel() { return t.world.findQuiet(ParentsCorner::kAdTestPanel); }
    Node* cornerPart(const char* path) { return corner->node().find(path); }

    game::test::MetaWorld t;
    ParentsCorner* corner = nullptr;
};

TEST_F(AdTestPanelTest, ReachedOnlyThroughTheParentsCornerItRunsTheCadenceAndShowsBothCounters) {
    build(true);
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->activeSelf());
    corner->AskToOpen();
    // Asking to open brings up the gate first, so the panel must stay hidden here.
    EXPECT_FALSE(panel()->activeSelf());
    ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
    Node* open = cornerPart(ParentsCorner::kAdTestButton);
    ASSERT_TRUE(open->activeInHierarchy());
    tap(open);
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_FALSE(corner->node().activeSelf());

    for (const char* b : {"Panel/InterstitialButton", "Panel/InterstitialButton", "Panel/FullScreenInterstitialButton",
                          "Panel/VideoButton"})
        tap(panel()->find(b));
    t.run(t.kFrame);
    // Two interstitial taps make the first counter 2 and one full-screen tap makes the second 1.
    // The video tap changes neither.
    EXPECT_EQ(panel()->find(AdTestPanel::kCounters)->get<Text>()->text,
              "countChangeScene : 2\ncountChangeSceneForFullScreen : 1");
    EXPECT_EQ(adsRunState(t.world).countChangeScene, 2);

    // Nothing downloaded (no server): the picture does not show, and the panel makes way all the same.
    tap(panel()->find("Panel/FullScreenPictureButton"));
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_FALSE(OrvantoPlugin::USE(t.world)->overlay(HouseAd::FullScreen)->activeSelf());
}

TEST_F(AdTestPanelTest, WithoutTheAdLayerTheCornerOffersNoAdTest) {
    build(false);
    corner->AskToOpen();
    ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
    EXPECT_FALSE(cornerPart(ParentsCorner::kAdTestButton)->activeSelf());
}

}  // namespace
}  // namespace tw::publishing
