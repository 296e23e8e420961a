/*
 * Leaves the hub game for the scene it is given, first removing the two hub nodes that would
 * otherwise outlive the scene load.
 */
#include "game/shell/goto_other_game.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/shell/global_variables.h"
#include "game/shell/sound_manager.h"
#include "game/variants/variant_table.h"

namespace tw::game {

void GotoOtherGame::describe(TypeBuilder<GotoOtherGame>& t) {
    t.op("LoadOtherGame", &GotoOtherGame::LoadOtherGame).naming("scene");
}

void GotoOtherGame::LoadOtherGame(std::string levelName) {
    SceneSource* scenes = world().sceneSource();
    if (levelName.empty() || !scenes || scenes->buildIndex(levelName) < 0) {
        log::error("Can't switch to the game of scene '", levelName, "': it is not in the build list");
        return;
    }
    GameId hub = hubGame();
    if (SoundManager* sound = SoundManager::instance(world(), hub)) world().destroy(&sound->node());
    // The holder was marked to survive scene loads, so loading alone would not remove it. Its
    // GlobalState belongs to the World, not to the node.
    if (Node* holder = globals(world(), hub).globalVariables.get()) world().destroy(holder);
    world().loadScene(levelName);
}

}  // namespace tw::game

TW_REGISTER_AS(tw::game::GotoOtherGame, "GotoOtherGame")
