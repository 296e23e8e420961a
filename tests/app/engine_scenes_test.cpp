#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_library.h"
#include "support/engine_scenes.h"

using namespace tw;

// The engine test scenes are no part of the game, and layered over it they come after every game scene, so
// build positions the game indexes by stay where they are.
TEST(EngineTestScenes, StayOutOfTheGameAndFollowItsScenesWhenLayered) {
    AssetLibrary game(AssetLibrary::defaultRoot());
    EXPECT_EQ(game.buildIndex("EngineTest"), -1);
    EXPECT_EQ(game.buildIndex("StitchingBench"), -1);
    EXPECT_FALSE(game.exists(AssetKind::Scene, "Engine/EngineTest"));
    EXPECT_FALSE(game.exists(AssetKind::Scene, "Hospital/TapingTest"));
    EXPECT_FALSE(game.exists(AssetKind::Prefab, "Engine/RoundButton"));
    EXPECT_FALSE(game.exists(AssetKind::Sound, "engine/loop"));

    AssetLibrary layered(AssetLibrary::defaultRoot(), {twtest::engineTestAssets()});
    const int n = game.sceneCount();
    ASSERT_GT(n, 0);
    // Every test scene of the test build list, and nothing else, comes after the game's.
    std::ifstream list(twtest::engineTestAssets() / "build.json");
    const auto testScenes = nlohmann::json::parse(list).at("scenes");
    EXPECT_EQ(layered.sceneCount(), n + int(testScenes.size()));
    for (size_t i = 0; i < testScenes.size(); ++i)
        EXPECT_EQ(layered.sceneName(n + int(i)), testScenes[i].get<std::string>()) << i;
    for (int i = 0; i < n; ++i) EXPECT_EQ(layered.sceneName(i), game.sceneName(i)) << i;
    EXPECT_EQ(layered.buildIndex("EngineTest"), n);
    EXPECT_EQ(layered.buildIndex("EngineSecond"), n + 1);
    EXPECT_EQ(layered.buildIndex("TapingTest"), n + 2);
    EXPECT_EQ(layered.buildIndex("StitchingBench"), n + 3);
    EXPECT_EQ(layered.buildIndex("PotionBench"), n + 4);
}
