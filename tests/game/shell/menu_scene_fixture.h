/*
 * Supplies the world, its services and the frame stepping that the menu tests run on. The
 * constructor hooks store, assets and platform into the world, lists the scene names and sets the
 * build callback. enter loads a scene, which calls back into buildMenuScene, then steps one frame
 * and hands out the manager. The two flags are read while a scene is built, so they must be set
 * before the load.
 */
#pragma once
// Menu scenes built in code for the menu manager tests: every scene name of the five games builds the same
// layout (popups from the shared prefabs under "Canvas/PopUps", the loading curtain, a sound and a back button)
// with the menu manager of the game the name belongs to.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"
#include "game/variants/store_keys.h"
#include "game/variants/unlocks.h"
#include "game/variants/variant_table.h"
#include "platform/desktop_platform.h"
#include "support/scene_set.h"
#include "support/type_names.h"
#include "tests/support/game_nodes.h"

namespace tw::game::menutest {

inline constexpr double kFrame = 1.0 / 60;
inline const LocalDateTime kMonday{2026, 1, 5, 10, 0, 0};
inline const LocalDateTime kSunday{2026, 1, 4, 10, 0, 0};

inline DesktopPlatformOptions headlessOptions() {
    DesktopPlatformOptions o;
    o.headless = true;
    return o;
}

using twtest::registeredName;

inline Component* addByName(Node& n, const std::string& type) { return testing::addAsGame(n, type); }

// The popups every test scene holds below "Canvas/PopUps"; all start hidden through disabledObjects.
inline const char* const kPopups[] = {"PopUpRate",        "PopUpInterstitial", "PopUpDialog", "PlastersPopup",
                                      "HammerPopup",      "ThermometersPopup", "ColorsPopup", "VideoNotAvailable",
                                      "WatchVideoDialog", "NailPanel1",        "SewingWound", "Settings"};

class MenuManagerTest : public ::testing::Test {
protected:
    MenuManagerTest() : platform(world, headlessOptions()) {
        world.services().store = store.get();
        world.services().assets = &assets;
        world.services().platform = &platform;
        world.setSceneSource(&scenes);
        // A fixed clock keeps code that depends on the date from giving different results from one
        // run to the next.
        world.wallClock().useVirtualTime(kMonday);
        for (GameId g : kAllGames) {
            const SceneNames& s = variant(g).scenes;
            // An empty table entry is skipped, so that it does not become a loadable scene name.
            for (std::string_view n : {s.mainMenu, s.map, s.select, s.characterSelect, s.level})
                if (!n.empty()) scenes.names.emplace_back(n);
        }
        // Added by hand, as it does not come from the five table fields read above.
        scenes.names.emplace_back("DentistSplash");
        scenes.build = [this](World& w, const std::string& name) { return buildMenuScene(w, name); };
    }

    // Every name of the list builds the same menu layout for the game the name belongs to.
    bool buildMenuScene(World& w, const std::string& name) {
        // A name that no game claims gets the hospital's layout. With withoutManager set, nothing
        // is built and the load still succeeds, which gives an empty scene.
        GameId game = gameOfScene(name).value_or(GameId::Hospital);
        if (withoutManager) return true;
        w.beginBuild();
        Node& canvas = w.createUiNode("Canvas");
        canvas.add<Canvas>();
        Node& popups = w.createUiNode("PopUps", &canvas);
        std::vector<NodeRef> hidden;
        for (const char* p : kPopups) {
            Node* popup = assets.instantiatePrefab(w, "Shell/Popup", &popups);
            popup->setName(p);
            addByName(*popup, registeredName(game, "Menu"));
            hidden.emplace_back(popup);
        }
        // This popup is not renamed, so the name PopUpMessage under which the tests find it has to
        // come from the prefab.
        Node* message = assets.instantiatePrefab(w, "Shell/PopupMessage", &popups);
        addByName(*message, registeredName(game, "Menu"));
        hidden.emplace_back(message);
        Node& sound = w.createUiNode("SoundButton", &canvas);
        sound.add<Image>().setSprite("shell/button_circle_blue");
        w.createUiNode("Icon", &sound).add<Image>().setSprite("shell/icon_sound_on");
        Node& breath = w.createUiNode("BreathParticle", &canvas);
        Node& back = w.createUiNode("BackButton", &canvas);
        back.add<Image>();
        // Starts unclickable so that a test can tell when the manager has enabled it.
        back.add<Button>().interactable = false;
        Node* curtain = withoutCurtain ? nullptr : assets.instantiatePrefab(w, "Shell/Curtain", &canvas);
        // The cast is unchecked, so the type registered for the game must derive from MenuManager.
        // Its references are filled in before activateBuilt, and the picker fields rely on the
        // names given in the loop above.
        auto* m = static_cast<MenuManager*>(addByName(canvas, registeredName(game, "MenuManager")));
        m->disabledObjects = hidden;
        m->loadingHolder = NodeRef(curtain);
        m->plastersPopup = NodeRef(popups.childNamed("PlastersPopup"));
        m->hammersPopup = NodeRef(popups.childNamed("HammerPopup"));
        m->thermometersPopup = NodeRef(popups.childNamed("ThermometersPopup"));
        m->colorsPopup = NodeRef(popups.childNamed("ColorsPopup"));
        m->breathParticle = NodeRef(&breath);
        m->soundButton = NodeRef(&sound);
        w.endBuild();
        w.activateBuilt(canvas);
        return true;
    }

    // Loads a scene and runs its first frame.
    MenuManager& enter(const std::string& scene) {
        // The step runs the manager's first frame. The result is dereferenced, so a test that sets
        // withoutManager has to load its scene without enter.
        world.loadSceneNow(scene);
        world.step(kFrame);
        return *manager();
    }
    MenuManager* manager() {
        Node* canvas = world.findQuiet("Canvas");
        return canvas ? canvas->get<MenuManager>() : nullptr;
    }
    Node* popup(const std::string& name) { return world.findQuiet("Canvas/PopUps/" + name); }
    void run(double seconds) {
        // Rounds up to whole frames: 0.35 s is 21 frames and 0.01 s is 1. The small subtraction
        // keeps a quotient such as 69.0000000001 from costing an extra frame.
        for (int i = 0, n = int(std::ceil(seconds / kFrame - 1e-9)); i < n; ++i) world.step(kFrame);
    }
    void back() {
        // The press is queued first, and the step then lets the scene see it.
        world.input().pushBack();
        world.step(kFrame);
    }
    std::string curtainState() {
        Node* n = world.findQuiet("Canvas/LoadingHolder/Curtain");
        auto* a = n ? n->get<Animator>() : nullptr;
        return a ? a->currentStateName() : "";
    }
    bool curtainBlocks() {
        // A false result can mean that there is no curtain as well as that it lets touches
        // through.
        Node* n = world.findQuiet("Canvas/LoadingHolder");
        auto* g = n ? n->get<CanvasGroup>() : nullptr;
        return g && g->blocksRaycasts;
    }
    GlobalState& g(GameId game) { return globals(world, game); }

    // world stays ahead of platform, which is constructed from it, as members are built in
    // declaration order. The constructor body then takes pointers to store, assets, platform and
    // scenes, which exist by that time.
    World world;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    AssetLibrary assets{AssetLibrary::defaultRoot()};
    DesktopPlatform platform;
    twtest::SceneSet scenes;
    bool withoutCurtain = false;
    bool withoutManager = false;
};

}  // namespace tw::game::menutest
