/*
 * Turns the command line into one mode and an exit code. runProgram() tests help, schema dump,
 * asset check and headless in that order, so the first one asked for wins and the window is what
 * remains. Script and monkey runs share one translation of the options into DriverOptions.
 * Arguments that cannot be parsed give 2, a failed script, monkey run or asset check gives 1.
 */
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>

#include "app/app.h"
#include "app/driver.h"
#include "app/monkey.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace tw {

namespace {

DriverOptions driverOptionsOf(const CommandLine& o, const ProgramSetup& setup) {
    DriverOptions d;
    d.dataDir = o.dataDir;
    d.screenshotDir = o.screenshotDir;
    d.settingsFile = o.settingsFile;
    // Only values that were given replace the defaults of DriverOptions; without a seed option it
    // stays 1.
    if (o.seed) d.seed = *o.seed;
    if (o.now) d.now = *o.now;
    // Width and height have to be given together: the height is read without a test of its own.
    if (o.width) {
        d.width = *o.width;
        d.height = *o.height;
    }
    if (o.frameTime) d.frameTime = *o.frameTime;
    d.startScene = o.scene;
    d.assetLayers = setup.assetLayers;
    // An empty path is not the same as leaving the optional unset; it is what asks for no cache.
    if (o.noRasterCache) d.rasterCache = std::filesystem::path();
    return d;
}

int runMonkeyMode(const CommandLine& o, std::ostream& err, const ProgramSetup& setup) {
    MonkeyOptions m;
    // Callers must have checked that o.monkey is set, as runHeadless() does.
    m.seconds = *o.monkey;
    if (o.seed) m.seed = *o.seed;
    if (!o.monkeyGame.empty()) m.game = monkeyGameNamed(o.monkeyGame);
    m.driver = driverOptionsOf(o, setup);
    MonkeyResult r = runMonkey(m);
    if (!r.passed) {
        err << r.report;
        return 1;
    }
    std::cout << r.report;
    return 0;
}

}  // namespace

int runHeadless(const CommandLine& o, std::ostream& err, const ProgramSetup& setup) {
    if (o.monkey) return runMonkeyMode(o, err, setup);
    std::ifstream in(o.script, std::ios::binary);
    if (!in) {
        err << o.script << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    DriverOptions d = driverOptionsOf(o, setup);
    bool ok = false;
    std::string failure;
    {
        // The inner scope destroys the driver before the result is reported, so its quit hooks and
        // last store flush come before the "passed" line. The failure is copied out because
        // failure() refers to a member of the driver.
        Driver driver(d);
        ok = driver.runScript(text.str(), o.script);
        failure = driver.failure();
    }
    if (!ok) {
        err << failure << "\n";
        return 1;
    }
    log::info("Script passed: ", o.script);
    return 0;
}

int checkAssets(std::ostream& out, std::ostream& err, const ProgramSetup& setup) {
    AssetLibrary assets(AssetLibrary::defaultRoot(), setup.assetLayers);
    // A build without the publishing layer ships its prefab unused.
    if (!TypeRegistry::instance().find("OrvantoPlugin")) assets.leaveOutOfChecks("Publishing");
    std::vector<std::string> warnings;
    std::vector<std::string> errors = assets.checkAll(&warnings);
    // Warnings are printed but leave the exit code alone.
    for (auto& w : warnings) err << "warning: " << w << "\n";
    for (auto& e : errors) err << e << "\n";
    if (!errors.empty()) {
        err << errors.size() << (errors.size() == 1 ? " asset error\n" : " asset errors\n");
        return 1;
    }
    out << "assets ok (" << assets.list(AssetKind::Scene).size() << " scenes, " << assets.list(AssetKind::Prefab).size()
        << " prefabs)\n";
    return 0;
}

int runProgram(const std::vector<std::string>& args, const ProgramSetup& setup) {
    CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "tumbleward: " << parsed.error << "\n" << usageText();
        return 2;
    }
    const CommandLine& options = *parsed.options;
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.dumpSchema) {
        std::cout << describeTypes();
        return 0;
    }
    if (options.checkAssets) return checkAssets(std::cout, std::cerr, setup);
    if (options.headless) return runHeadless(options, std::cerr, setup);
    return runWindow(options, setup);
}

}  // namespace tw
