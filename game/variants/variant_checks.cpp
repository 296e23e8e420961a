// The asset check of the scenes that the variant table names by role: every game whose main menu is built
// must have each of its scenes as a file in the build list (or on the known-missing list). A tree without
// the game's main menu (an engine test tree) holds no such game and is left alone.
#include <string>
#include <utility>

#include "engine/assets/asset_library.h"
#include "game/variants/variant_table.h"

namespace tw::game {
namespace {

const bool registered = [] {
    AssetLibrary::addCheck([](AssetLibrary& assets, std::vector<std::string>& errors) {
        for (GameId g : kAllGames) {
            const GameVariant& v = variant(g);
            if (assets.buildIndex(std::string(v.scenes.mainMenu)) < 0) continue;
            const std::pair<const char*, std::string_view> roles[] = {
                {"loading", v.scenes.loading},    {"splash", v.scenes.splash},
                {"main menu", v.scenes.mainMenu}, {"map", v.scenes.map},
                {"select", v.scenes.select},      {"patient selection", v.scenes.characterSelect},
                {"treatment", v.scenes.level},    {"next patient", v.nextPatientScene},
            };
            for (auto& [role, name] : roles) {
                std::string who = "variant table: " + std::string(contextName(g)) + " " + role + " scene";
                std::string problem = assets.nameProblem({"scene", std::string(name), nullptr}, nullptr, who);
                if (!problem.empty()) errors.push_back(who + ": " + problem);
            }
        }
    });
    return true;
}();

}  // namespace
}  // namespace tw::game
