#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_library.h"

namespace fs = std::filesystem;

// The asset check reads animators against the nodes they animate.
TEST(AnimatorAssetCheck, ReportsMissingTrackNodesAndEventReceivers) {
    fs::path root = fs::temp_directory_path() / ("tw-animcheck-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes/T");
    fs::create_directories(root / "animators/T");
    std::ofstream(root / "build.json") << R"({"scenes": ["S"]})";
    std::ofstream(root / "animators/T/Pop.controller.json") << R"({
        "default": "Show",
        "states": {"Show": {"clip": {"length": 1, "tracks": [{"path": "Gone", "property": "scale", "keys": [[0, [1, 1, 1]]]}],
                                       "events": [{"time": 0.5, "op": "NoSuchOp"}]}}}})";
    std::ofstream(root / "scenes/T/S.scene.json") << R"({"context": "T", "nodes": [
        {"name": "Popup", "components": [{"type": "Animator", "controller": "T/Pop"}]}]})";
    tw::AssetLibrary lib(root);
    auto errors = lib.checkAll();
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("no node 'Gone'"), std::string::npos) << all;
    EXPECT_NE(all.find("NoSuchOp"), std::string::npos) << all;
    EXPECT_NE(all.find("T/S"), std::string::npos) << all;  // names the scene
    fs::remove_all(root);
}
