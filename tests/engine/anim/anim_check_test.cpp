/*
 * Builds a one-scene project in a temporary directory whose animator names a node and an operation
 * that don't exist, runs the library's check over it and looks for both names in the reported
 * errors.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_library.h"
#include "support/temp_dir.h"

// The asset check reads animators against the nodes they animate.
TEST(AnimatorAssetCheck, ReportsMissingTrackNodesAndEventReceivers) {
    twtest::TempDir root("tw-animcheck");
    root.write("build.json", R"({"scenes": ["S"]})");
    root.write("animators/T/Pop.controller.json", R"({
        "default": "Show",
        "states": {"Show": {"clip": {"length": 1, "tracks": [{"path": "Gone", "property": "scale", "keys": [[0, [1, 1, 1]]]}],
                                       "events": [{"time": 0.5, "op": "NoSuchOp"}]}}}})");
    root.write("scenes/T/S.scene.json", R"({"context": "T", "nodes": [
        {"name": "Popup", "components": [{"type": "Animator", "controller": "T/Pop"}]}]})");
    tw::AssetLibrary lib(root);
    auto errors = lib.checkAll();
    // The errors are joined into one text so that their order doesn't matter and a failure prints
    // the whole list.
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("no node 'Gone'"), std::string::npos) << all;
    EXPECT_NE(all.find("NoSuchOp"), std::string::npos) << all;
    EXPECT_NE(all.find("T/S"), std::string::npos) << all;  // names the scene
}
