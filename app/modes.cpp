#include <fstream>
#include <ostream>
#include <sstream>

#include "app/app.h"
#include "app/driver.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"

namespace tw {

int runHeadless(const CommandLine& o, std::ostream& err) {
    std::ifstream in(o.script, std::ios::binary);
    if (!in) {
        err << o.script << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    DriverOptions d;
    d.dataDir = o.dataDir;
    d.screenshotDir = o.screenshotDir;
    d.settingsFile = o.settingsFile;
    if (o.seed) d.seed = *o.seed;
    if (o.now) d.now = *o.now;
    if (o.width) {
        d.width = *o.width;
        d.height = *o.height;
    }
    if (o.frameTime) d.frameTime = *o.frameTime;
    d.startScene = o.scene;
    bool ok = false;
    std::string failure;
    {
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

int checkAssets(std::ostream& out, std::ostream& err) {
    AssetLibrary assets(AssetLibrary::defaultRoot());
    std::vector<std::string> errors = assets.checkAll();
    for (auto& e : errors) err << e << "\n";
    if (!errors.empty()) {
        err << errors.size() << (errors.size() == 1 ? " asset error\n" : " asset errors\n");
        return 1;
    }
    out << "assets ok (" << assets.list(AssetKind::Scene).size() << " scenes, " << assets.list(AssetKind::Prefab).size()
        << " prefabs)\n";
    return 0;
}

}  // namespace tw
