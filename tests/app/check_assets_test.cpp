// --check-assets on small broken trees (tests/fixtures/assets/checks) and on the game's own assets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/app.h"
#include "engine/assets/asset_library.h"
#include "engine/core/reflect.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

const fs::path kFixtures = fs::path(TW_SOURCE_DIR) / "tests/fixtures/assets/checks";

// A copy of the clean fixture tree with the files of the named fixtures laid over it.
struct FixtureTree {
    // Must stay above root, which is initialised from dir.path(); members are built in the order
    // they are declared.
    twtest::TempDir dir{"tw-check"};
    fs::path root = dir.path();
    explicit FixtureTree(std::initializer_list<const char*> overlays) {
        fs::copy(kFixtures / "clean", root, fs::copy_options::recursive);
        // Laid on in the order given, so a later fixture wins over an earlier one. Without
        // overwrite_existing the copy would throw on a file the clean tree already has. An overlay
        // can add or replace files but not take one away.
        for (const char* o : overlays)
            fs::copy(kFixtures / o, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

struct CheckRun {
    int status = 0;
    std::string out, err;
};

// The --check-assets mode on a tree, as the command line runs it.
CheckRun checkTree(const fs::path& root) {
    // Copied into a string before setenv, which may invalidate the pointer getenv gave. The
    // pointer is still tested for null afterwards, to tell an unset variable from an empty one.
    const char* old = std::getenv("TW_ASSETS");
    std::string saved = old ? old : "";
    // checkAssets takes only the two streams, so the tree to check is handed to it through the
    // environment.
    setenv("TW_ASSETS", root.c_str(), 1);
    std::ostringstream out, err;
    CheckRun r;
    r.status = tw::checkAssets(out, err);
    // The variable belongs to the whole process, so it is put back for the tests that run after
    // this one.
    if (old)
        setenv("TW_ASSETS", saved.c_str(), 1);
    else
        unsetenv("TW_ASSETS");
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace

// The baseline for the fixture cases: they are laid over this same tree, so it must give no error
// or warning of its own.
TEST(CheckAssets, CleanFixtureTreePasses) {
    FixtureTree t({});
    std::vector<std::string> warnings;
    // Comparing with an empty list, rather than asking for emptiness, prints the messages
    // themselves when the test fails.
    EXPECT_EQ(tw::AssetLibrary(t.root).checkAll(&warnings), std::vector<std::string>{});
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST(CheckAssets, EachNameThatReachesNothingFailsNamingFileAndItem) {
    struct Case {
        const char* fixture;
        const char* expected;
    };
    // Each expected text is matched as a part of the error output, so some leave out the start of
    // the message or stop early, as "is not one" does.
    const Case cases[] = {
        {"button_scene_without_file",
         "scenes/Hospital/Main.scene.json: Root: Button.onClick: scene 'Ghost' has no file"},
        {"button_scene_not_built",
         "scenes/Hospital/Main.scene.json: Root: Button.onClick: scene 'Third' is not in the build list"},
        {"code_scene_without_file", "scenes/Hospital/Main.scene.json: Root: SplashScene: scene 'Ghost' has no file"},
        {"build_list_scene_without_file", "build.json: scene 'Ghost' has no file"},
        {"button_state_missing",
         "scenes/Hospital/Main.scene.json: Root: Button.onClick: state 'Jump' is not in controller Hospital/Fixture"},
        {"code_state_missing",
         "scenes/Hospital/Main.scene.json: Root: LevelManager: state 'FrontToBackTurn' is not in controller "
         "Hospital/Hand of the animator on 'Root/Hand'"},
        {"button_parameter_missing",
         "scenes/Hospital/Main.scene.json: Root: Button.onClick: parameter 'Nope' is not in controller "
         "Hospital/Fixture"},
        {"button_sound_unknown",
         "scenes/Hospital/Main.scene.json: Root: Button.onClick: sound 'Nope' is not one of the Hospital game's "
         "sound names"},
        {"field_sound_unknown", "scenes/Hospital/Main.scene.json: Root: HoldItemOverItem: sound 'Nope' is not one"},
        {"event_sound_unknown",
         "Hospital/Main: Root: Animator Hospital/Fixture: state Idle: event PlaySound: sound 'Nope'"},
        {"button_operation_unknown",
         "scenes/Hospital/Main.scene.json: Root: Button.onClick: no component of node 'Root' has an operation "
         "'NoSuchOp'"},
        {"event_operation_unknown", "state Idle: event NoSuchOp: no component on 'Root' has this operation"},
        {"unused_controller_operation_unknown",
         "animators/Hospital/Unused.controller.json: state Idle: event NoSuchOp: no behaviour has this operation"},
        {"listed_scene_exists", "missing_scenes.json: scene 'Second' exists (scenes/Hospital/Second.scene.json)"},
        {"listed_scene_named_by_nothing", "missing_scenes.json: scene 'Ghost' is named by nothing"},
    };
    // A new tree for each case keeps one fixture's fault from showing up in the next.
    for (const Case& c : cases) {
        FixtureTree t({c.fixture});
        CheckRun r = checkTree(t.root);
        EXPECT_EQ(r.status, 1) << c.fixture;
        EXPECT_THAT(r.err, HasSubstr(c.expected)) << c.fixture;
        // A failed check writes nothing to the normal output, so "assets ok" cannot appear beside
        // an error.
        EXPECT_EQ(r.out, "") << c.fixture;
    }
}

TEST(CheckAssets, KnownMissingSceneIsAWarningNamingWhoNamesIt) {
    // Either fixture alone fails with status 1 in the cases above: the first names a scene without
    // a file, the second lists one that nothing names. Together each answers the other, and only a
    // warning is left.
    FixtureTree t({"code_scene_without_file", "listed_scene_named_by_nothing"});  // lists 'Ghost', which is named
    CheckRun r = checkTree(t.root);
    EXPECT_EQ(r.status, 0) << r.err;
    // Compared whole, not in part, so a second warning or a stray error also fails the test.
    EXPECT_EQ(r.err,
              "warning: missing_scenes.json: scene 'Ghost' is not made yet; named by scenes/Hospital/Main.scene.json: "
              "Root: SplashScene\n");
    EXPECT_THAT(r.out, HasSubstr("assets ok"));
}

// Every scene the game names is made: the known-missing list is gone and the check warns of nothing.
TEST(CheckAssets, GameAssetsPassWithEveryNamedSceneMade) {
    const fs::path root = fs::path(TW_SOURCE_DIR) / "assets";
    std::vector<std::string> warnings;
    tw::AssetLibrary assets(root);
    // A build without the ad layer has none of its types; the game's own check passes over its prefabs too.
    if (!tw::TypeRegistry::instance().find("OrvantoPlugin")) assets.leaveOutOfChecks("Publishing");
    // Called on the library directly, so TW_ASSETS plays no part. Whatever is left out has to be
    // named before this call.
    EXPECT_EQ(assets.checkAll(&warnings), std::vector<std::string>{});
    // Checked apart from the errors, because a warning alone still lets --check-assets end with
    // status 0.
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(root / "missing_scenes.json"));
}
