/*
 * Checks how requestRewardedVideo works with the provider installed in the world. The provider
 * gets a callback to run when the video has been watched, and returns whether one plays. With no
 * provider or a false answer the request returns false and VideoNotAvailable opens in the scene;
 * on true the reward waits for the callback.
 */
#include "game/shell/rewarded_video.h"

#include <gtest/gtest.h>

#include "game/shell/menu_scene_fixture.h"

namespace tw::game::menutest {
namespace {

// A video-locked choice, in a build with or without an ad layer: no video means the message and no reward.
TEST_F(MenuManagerTest, ARewardedVideoThatCannotPlayOpensTheMessageOverThePickerAndNeverRewards) {
    struct Case {
        const char* what;
        RewardedVideoProvider provider;
    };
    const Case cases[] = {
        {"no ad layer", nullptr},
        {"an ad layer without a video", [](World&, std::function<void()>) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuManager& m = enter("HospitalLevel");
        setRewardedVideoProvider(world, c.provider);
        m.ShowPopUpMenu(popup("PlastersPopup"));
        // Lets the picker finish its 1.2 s opening, so that the message arrives over a fully open
        // popup.
        run(1.3);
        int rewards = 0;
        EXPECT_FALSE(requestRewardedVideo(world, [&] { ++rewards; }));
        run(1.3);
        EXPECT_TRUE(popup("VideoNotAvailable")->activeSelf());
        EXPECT_TRUE(popup("PlastersPopup")->activeSelf());
        EXPECT_EQ(m.popups.currentPopUpMenu.get(), popup("VideoNotAvailable"));
        m.ClosePopUpMenu(popup("VideoNotAvailable"));
        run(1.3);
        EXPECT_EQ(m.popups.currentPopUpMenu.get(), popup("PlastersPopup")) << "the picker takes the lock back";
        EXPECT_EQ(rewards, 0);
    }
}

TEST_F(MenuManagerTest, AVideoThatPlaysRewardsOnceItEndsAndOpensNoMessage) {
    enter("HospitalMainScene");
    std::function<void()> ending;
    setRewardedVideoProvider(world, [&](World&, std::function<void()> watched) {
        // Keeping the callback lets the test end the video when it likes: no reward after 0.5 s,
        // one after the call.
        ending = std::move(watched);
        return true;
    });
    int rewards = 0;
    EXPECT_TRUE(requestRewardedVideo(world, [&] { ++rewards; }));
    run(0.5);
    EXPECT_EQ(rewards, 0);
    ASSERT_TRUE(ending);
    ending();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(popup("VideoNotAvailable")->activeSelf());
}

TEST_F(MenuManagerTest, ASceneWithoutTheMessageLogsAndGoesOn) {
    // Set before the load because the builder reads it then.
    withoutManager = true;
    world.loadSceneNow("HospitalMainScene");
    world.step(kFrame);
    log::Capture lines;
    EXPECT_FALSE(requestRewardedVideo(world, [] { FAIL() << "no video, no reward"; }));
    EXPECT_TRUE(lines.contains("VideoNotAvailable"));
    world.step(kFrame);
}

}  // namespace
}  // namespace tw::game::menutest
