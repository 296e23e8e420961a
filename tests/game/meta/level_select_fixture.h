/*
 * Lets a test describe a selection scene in a few settings and then drive it frame by frame. A
 * SelectionSceneSetup is turned into scene text by selectionSceneText; SelectWorld::enterCarousel
 * files that text under the game's selection scene name, and when the world loads the name,
 * SelectScenes::buildScene finds the text and builds from it. SelectWorld must have its services
 * in place before it creates the sound manager or enters a scene. After that, tests move time with
 * run and runUntilScene, send touches with press, move and release, and read the result from
 * nodes, animator states and recorded voices.
 */
#pragma once
// A world for the patient-selection tests: the real assets and store defaults, a silent audio device that
// records every sound, the game's progress holder and sound manager, and scenes by name. The hospital's
// selection scene is the real one; the other games' selection scenes are made from a small carousel text;
// every treatment scene is a stand-in with a menu manager and a curtain, so a test can finish a patient.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/meta/level_select_manager.h"
#include "game/meta/scroll_rect_snap_controller.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"
#include "game/variants/variant_table.h"
#include "platform/desktop_platform.h"
#include "support/scene_set.h"
#include "support/type_names.h"
#include "tests/support/game_nodes.h"

namespace tw::game::selecttest {

// The fixed step of each frame, in seconds.
inline constexpr double kFrame = 1.0 / 60;

using twtest::registeredName;

// A selection scene of `cards` cards in the form the five games author it. Dentist and ear: each card holds
// the listOfLevels entry "Entry" and a lock with its flap; hand: cards 4 and 5 hold a "LockHolder".
struct SelectionSceneSetup {
    // With the default five cards, numbered 0 to 4, only card 4 gets a "LockHolder"; a sixth card
    // is needed to see the one on card 5.
    GameId game = GameId::Hand;
    int cards = 5;
    bool horizontal = true;
    // These go to the snap controller only. The layout component takes its own cell size and
    // spacing from layoutExtra, so a test that depends on real positions has to make the two
    // agree.
    float cell = 600, spacing = 100;
    float focused = 1, unfocused = 0.6f, shade = 0.5f;
    bool shading = true;
    // Card numbers in both lists count from 0.
    std::vector<int> inactiveCards;  // authored inactive
    std::vector<int> nativeCards;    // named "NativeAd<i>" instead of "Card<i>"
    // Pasted straight after the layout's type, so a text that is not empty must begin with a
    // comma.
    std::string layoutExtra;         // e.g. R"(, "cellSize": [500, 700], "spacing": 50)"

    // Starts a chain such as of(GameId::Ear).count(3).row(false). The setters return a reference
    // to the same object, here a temporary, so pass the chain on directly or copy it into a value;
    // a reference kept to it would dangle.
    static SelectionSceneSetup of(GameId g) {
        SelectionSceneSetup s;
        s.game = g;
        return s;
    }
    SelectionSceneSetup& row(bool h) {
        horizontal = h;
        return *this;
    }
    SelectionSceneSetup& count(int n) {
        cards = n;
        return *this;
    }
    SelectionSceneSetup& shadeLevel(float f) {
        shade = f;
        return *this;
    }
    // Replaces the whole list, so a second call does not add to the first.
    SelectionSceneSetup& inactive(std::vector<int> v) {
        inactiveCards = std::move(v);
        return *this;
    }
    SelectionSceneSetup& native(std::vector<int> v) {
        nativeCards = std::move(v);
        return *this;
    }
    SelectionSceneSetup& layout(std::string extra) {
        layoutExtra = std::move(extra);
        return *this;
    }
};

// Both the card nodes and the paths that point to them take their names from here, so they cannot
// drift apart. With nativeCards {2} the names run Card0, Card1, NativeAd2, Card3: the number stays
// the card's position.
inline std::string cardName(const SelectionSceneSetup& s, int i) {
    for (int k : s.nativeCards)
        if (k == i) return "NativeAd" + std::to_string(i);
    return "Card" + std::to_string(i);
}

// Joins the pieces into one JSON text. Values are pasted in without escaping, so names and extras
// must already be valid JSON.
inline std::string selectionSceneText(const SelectionSceneSetup& s) {
    const std::string content = "Canvas/ScrollView/Content";
    // In these two games a card's click goes to a separate LevelSelectManager node; in the others
    // it goes to the content node, which holds the snap controller.
    bool lsm = s.game == GameId::Dentist || s.game == GameId::Ear;
    std::string cards, shadeImages, levels;
    // Fills three lists in step: entry i of the cards, of the shade images and of the levels
    // belongs to the same card, and i is also the argument of its SelectCharacter click.
    for (int i = 0; i < s.cards; ++i) {
        std::string name = cardName(s, i);
        bool inactive = false;
        for (int k : s.inactiveCards) inactive |= k == i;
        // Left open after "arg": the card's number and the closing braces are added where the card
        // is put together.
        std::string click = lsm ? R"({ "target": "Canvas/LevelSelectManager", "op": "SelectCharacter", "arg": )"
                                : R"({ "target": ")" + content + R"(", "op": "SelectCharacter", "arg": )";
        std::string extra;
        if (lsm)
            extra = R"(, { "name": "Entry", "size": [10, 10] },
                { "name": "LockImage", "components": [ { "type": "Image" } ],
                  "children": [ { "name": "Klapa", "components": [ { "type": "Image" } ] } ] })";
        if (s.game == GameId::Hand && (i == 4 || i == 5)) extra = R"(, { "name": "LockHolder" })";
        // The comma goes before every card but the first, since JSON allows none at the end of a
        // list.
        cards += std::string(i ? "," : "") + R"({ "name": ")" + name + R"(", "active": )" +
                 (inactive ? "false" : "true") + R"(, "size": [50, 50],
            "components": [ { "type": "Image" }, { "type": "Animator", "controller": "Hospital/Card" },
                            { "type": "Button", "onClick": [ )" +
                 click + std::to_string(i) + R"( } ] } ],
            "children": [ { "name": "Patient" }, { "name": "Burst", "components": [ { "type": "Image" } ] } )" +
                 extra + "] }";
        shadeImages += std::string(i ? "," : "") + "\"" + content + "/" + name + "\"";
        // Collected for every game but written out only in the level-select-manager branch below,
        // the one case in which the cards have an "Entry" child.
        levels += std::string(i ? "," : "") + "\"" + content + "/" + name + "/Entry\"";
    }
    std::string layout = s.horizontal ? "HorizontalLayout" : "VerticalLayout";
    // Writes six decimals, so 0.6f becomes 0.600000.
    auto num = [](float f) { return std::to_string(f); };
    std::string text = R"({ "context": ")" + std::string(contextName(s.game)) + R"(", "nodes": [
      { "name": "Canvas", "ui": true,
        "components": [ { "type": "Canvas" },
                        { "type": ")" +
                       registeredName(s.game, "MenuManager") + R"(", "loadingHolder": "Canvas/LoadingHolder" } ],
        "children": [
          { "name": "ScrollView", "size": [100, 100],
            "components": [ { "type": "Image", "color": "#00000000" },
                            { "type": "ScrollRect", "content": ")" +
                       content + R"(" } ],
            "children": [ { "name": "Content", "size": [10, 10],
              "components": [ { "type": ")" +
                       layout + "\"" + s.layoutExtra + R"( },
                              { "type": ")" +
                       registeredName(s.game, "ScrollRectSnapController") + R"(",
                                "cellSizeX": )" +
                       num(s.cell) + R"(, "cellSizeY": )" + num(s.cell) + R"(, "spacing": )" + num(s.spacing) +
                       R"(, "horizontalList": )" + (s.horizontal ? "true" : "false") + R"(, "lerpingSpeed": 0.25,
                                "focusedElementScale": )" +
                       num(s.focused) + R"(, "unfocusedElementsScale": )" + num(s.unfocused) +
                       R"(, "shadeUnfocusedCharacters": )" + (s.shading ? "true" : "false") +
                       R"(, "shadePercentage": )" + num(s.shade) + R"(, "shadeImages": [ )" + shadeImages + R"( ],
                                "backwardButton": "Canvas/BackwardButton", "forwardButton": "Canvas/ForwardButton" } ],
              "children": [ )" +
                       cards + R"( ] } ] },
          { "name": "BackwardButton", "position": [-400, -700], "size": [160, 160],
            "components": [ { "type": "Image" }, { "type": "Button", "onClick": [
              { "target": ")" +
                       content + R"(", "op": "BackwardButtonPressed" } ] } ] },
          { "name": "ForwardButton", "position": [400, -700], "size": [160, 160],
            "components": [ { "type": "Image" }, { "type": "Button", "onClick": [
              { "target": ")" +
                       content + R"(", "op": "ForwardButtonPressed" } ] } ] } )";
    // The canvas's list of children is still open here, so the added nodes start with a comma. The
    // particles list holds a null on purpose of the test text, so the manager also meets an empty
    // slot.
    if (lsm)
        text += R"(, { "name": "LevelSelectManager", "components": [ { "type": ")" +
                registeredName(s.game, "LevelSelectManager") + R"(", "listOfLevels": [ )" + levels +
                R"( ], "menuManager": "Canvas", "watchVideoPopup": "Canvas/PopUps/WatchVideo",
                     "particles": [ "Canvas/Sparkles", null ] } ] },
              { "name": "Sparkles" },
              { "name": "PopUps", "children": [ { "prefab": "Shell/Popup", "name": "WatchVideo", "active": false,
                  "components": [ { "type": ")" +
                registeredName(s.game, "Menu") + R"(" } ] } ] } )";
    // The curtain is the canvas's last child and the node that the menu manager's loadingHolder
    // names; the brackets after it close the children, the canvas and the whole text.
    text += R"(, { "prefab": "Shell/Curtain", "name": "LoadingHolder" } ] } ] })";
    return text;
}

// Scene names of the games' selection and treatment scenes; the hospital's selection is the real scene.
class SelectScenes : public twtest::SceneSet {
public:
    // Keeps only a pointer to the library, which must therefore outlive this object. Each game
    // adds its selection scene and its treatment scene to the known names.
    explicit SelectScenes(AssetLibrary& lib) {
        library = &lib;
        for (GameId g : kAllGames) {
            names.emplace_back(variant(g).scenes.characterSelect);
            names.emplace_back(variant(g).scenes.level);
        }
        names.emplace_back("HospitalMainScene");
    }
    bool buildScene(World& world, const std::string& name) override {
        GameId game = gameOfScene(name).value_or(GameId::Hospital);
        world.setBuildContext(std::string(contextName(game)));
        if (texts.count(name)) return SceneSet::buildScene(world, name);
        if (name == "HospitalCharacterSelect" || name == "HospitalMainScene") return library->buildScene(world, name);
        // A treatment scene: only what the next-patient action needs.
        std::string text = R"({ "context": ")" + std::string(contextName(game)) + R"(", "nodes": [
          { "name": "Canvas", "ui": true, "components": [ { "type": "Canvas" },
              { "type": ")" +
                           registeredName(game, "MenuManager") + R"(", "loadingHolder": "Canvas/LoadingHolder" } ],
            "children": [ { "prefab": "Shell/Curtain", "name": "LoadingHolder" } ] } ] })";
        return library->buildSceneFromText(world, text, name);
    }
};

// Owns the world and everything it is wired to. The services, the audio and the scene source
// receive addresses of members, so the object has to stay where it was made.
class SelectWorld {
public:
    // Without a store it makes an empty one in memory; a test that needs earlier progress hands in
    // a store already filled, and ownership passes to this object.
    explicit SelectWorld(GameId g = GameId::Hospital, std::unique_ptr<KeyValueStore> s = nullptr)
        : game(g),
          store(s ? std::move(s) : KeyValueStore::inMemory()),
          assets(AssetLibrary::defaultRoot()),
          audio(soundsIn(assets)),
          scenes(assets) {
        DesktopPlatformOptions o;
        o.headless = true;
        platform = std::make_unique<DesktopPlatform>(world, o);
        world.services().store = store.get();
        world.services().assets = &assets;
        world.services().platform = platform.get();
        installAudio(world, &audio);
        world.setSceneSource(&scenes);
        // The clock starts from a fixed moment, so results do not depend on when the tests run.
        world.wallClock().useVirtualTime({2026, 3, 4, 10, 0, 0});
        // The progress holder and the sound manager, as the game's splash makes them.
        world.setBuildContext(std::string(contextName(game)));
        // The build context has to be set before this point, as the holder and the sound manager
        // belong to the chosen game.
        Node& holder = world.createNode("GlobalVariables");
        addByName(holder, registeredName(game, "GlobalVariables"));
        Node* sounds = assets.instantiatePrefab(world, "Shell/SoundManager_" + std::string(contextName(game)));
        EXPECT_NE(sounds, nullptr);
        // Keeps the sound manager alive when a test loads one scene after another.
        world.dontDestroyOnLoad(sounds);
    }

    static Component* addByName(Node& n, const std::string& type) { return testing::addAsGame(n, type); }

    // Loads a scene and runs its first frame.
    void enter(const std::string& scene) {
        world.loadSceneNow(scene);
        world.step(kFrame);
    }
    // The setup's game picks the scene, while g() and the progress holder follow the game given to
    // the constructor. The defaults differ, Hand here and Hospital there, so name the same game in
    // both.
    void enterCarousel(const SelectionSceneSetup& setup) {
        std::string name(variant(setup.game).scenes.characterSelect);
        scenes.texts[name] = selectionSceneText(setup);
        enter(name);
    }
    void run(double seconds) {
        // Rounds up to whole frames: 0.51 seconds is 30.6 frames and runs 31. Taking off 1e-9
        // keeps a quotient that lands a hair above a whole number, such as 30.0000000001, from
        // costing an extra frame. Zero seconds runs none.
        for (int i = 0, n = int(std::ceil(seconds / kFrame - 1e-9)); i < n; ++i) world.step(kFrame);
    }
    // Runs frames until the scene is active (at most `limit` seconds); false when it never came.
    bool runUntilScene(const std::string& scene, double limit = 5) {
        // Looks before each step, so a scene that is already active costs no frame; the check
        // after the loop covers the last step.
        for (double t = 0; t < limit; t += kFrame) {
            if (world.activeSceneName() == scene) return true;
            world.step(kFrame);
        }
        return world.activeSceneName() == scene;
    }

    // A missing node fails the test but still gives null, so callers that go on must check for it.
    Node* at(const std::string& path) {
        Node* n = world.findQuiet(path);
        if (!n) ADD_FAILURE() << "no node " << path;
        return n;
    }
    // A missing node or animator gives a marker text, so a comparison fails with a readable
    // message and does not crash.
    std::string state(const std::string& path) {
        Node* n = at(path);
        auto* a = n ? n->get<Animator>() : nullptr;
        return a ? a->currentStateName() : "<no animator>";
    }
    size_t voices(const std::string& sound) const {
        size_t n = 0;
        // Each comparison adds 0 or 1. Callers pass the name without its "shell/" prefix.
        for (const auto& v : audio.voices()) n += v.sound == "shell/" + sound;
        return n;
    }
    // Dereferences without a check, so use it only in a scene with this content path and a snap
    // controller on it.
    ScrollRectSnapController& carousel() { return *at("Canvas/ScrollView/Content")->get<ScrollRectSnapController>(); }
    MenuManager& menu() { return *MenuManager::of(world); }
    GlobalState& g() { return globals(world, game); }

    // The finger, in screen pixels of the default 1080 x 1920 screen.
    Vec2 screenOf(const std::string& path) {
        Node* n = at(path);
        // Takes the middle of the node's rectangle in its own space, then goes to world and on to
        // screen space. A rectangle from (-80, -80) of size 160 x 160 has its middle at (0, 0).
        // For a missing node the world's origin stands in, after at() has recorded the failure.
        Vec2 c = n ? n->transformPoint(n->rectMin() + n->rectSize() * 0.5f) : Vec2{};
        Vec3 s = world.camera().worldToScreen({c.x, c.y, 0});
        return {s.x, s.y};
    }
    // Each touch helper queues one event and runs one frame, so a press and its release never fall
    // into the same frame.
    void press(Vec2 p) {
        world.input().pushDown(p);
        world.step(kFrame);
    }
    void move(Vec2 p) {
        world.input().pushMove(p);
        world.step(kFrame);
    }
    void release(Vec2 p) {
        world.input().pushUp(p);
        world.step(kFrame);
    }
    void tap(const std::string& path) {
        // Worked out once before the press, so the finger lifts where it went down even if the
        // node moves or scales in between. The tap goes through the input system, unlike a direct
        // click on the button.
        Vec2 p = screenOf(path);
        press(p);
        release(p);
    }

    GameId game;
    // Members are built in the order declared here. The audio and the scenes are initialised from
    // the assets, so assets must stay above both.
    World world;
    std::unique_ptr<KeyValueStore> store;
    AssetLibrary assets;
    NullAudio audio;
    std::unique_ptr<DesktopPlatform> platform;
    SelectScenes scenes;
};

}  // namespace tw::game::selecttest
