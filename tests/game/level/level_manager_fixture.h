/*
 * Builds a scene in code in which a LevelManager can wake, and keeps pointers to its nodes for the
 * tests to check. build() writes the level file, opens it through an AssetLibrary, creates the
 * nodes, fills in the manager's fields, and only then ends the build and activates the canvas, so
 * every change to the scene must come before that point. SceneSetup holds what a test may vary,
 * and its beforeWake hook comes last. reset() lets one test build several times in the same world.
 */
#pragma once
// The treatment scene in miniature for the level manager tests: a shelf of twelve tools of a fake kind, the
// four shared done marks, spots, patient templates, buttons, settings, clock, success particles and the
// celebration of the treatment's end.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/assets/asset_library.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/tool_behaviour.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"
#include "support/temp_dir.h"

namespace tw::game::leveltest {

// A tool whose answers are public fields, so a test can set its kind, finished state and targets
// directly and read back what the manager did to it.
class LevelTestTool : public ToolBehaviour {
    TW_COMPONENT(LevelTestTool)
public:
    Kind kind = Kind::HoldOver;
    bool finished = false;
    std::optional<bool> targetsStay;  // unset: the kind's own answer
    // Counts set-ups, so a test can tell a tool that was set up once from one that was skipped or
    // set up twice.
    int setUps = 0;
    NodeRef mark;
    std::vector<NodeRef> targets;
    // No field is registered for reflection; build() and the tests assign them in code.
    static void describe(TypeBuilder<LevelTestTool>&) {}
    Kind toolKind() const override { return kind; }
    void SetItemAwake() override { ++setUps; }
    bool CheckIfAllItemsAreFinished() const override { return finished; }
    // Hands out the address of the field, so the manager can swap the tool's own mark for a shared
    // one, and tests see the swap in mark.
    NodeRef* finishedMark() override { return &mark; }
    bool treatedTargetsStay() const override { return targetsStay.value_or(ToolBehaviour::treatedTargetsStay()); }
    std::vector<NodeRef>* candidateTargets() override { return &targets; }
    const std::vector<NodeRef>* drawnTargets() const override { return &targets; }  // draws them all
};

using Kind = ToolBehaviour::Kind;
// Two more than kTenTools lists: tools 9 and 10 are left over there and count as unused.
inline constexpr int kToolCount = 12;
inline constexpr double kFrame = 1.0 / 60;

// A controller whose states all have a clip of the same length. The first name becomes the default
// state, so the order matters and the list must not be empty.
inline std::shared_ptr<const AnimatorController> controller(std::initializer_list<const char*> states,
                                                            float length = 0.5f) {
    nlohmann::json j;
    j["default"] = *states.begin();
    for (const char* s : states) j["states"][s] = {{"clip", {{"length", length}}}};
    return parseController(j, "Test", nullptr).controller;
}

// Makes a dependency list as long as items, because the reader refuses a shorter one. Each comma
// gives "0," and a last "0" closes the list: "5,6,7" becomes "0,0,0".
inline std::string zeros(const std::string& items) {
    std::string out;
    for (char c : items)
        if (c == ',') out += "0,";
    return out + "0";
}
// codes is passed as text, not numbers, so a test can use a code such as " 3". Nothing here checks
// that phases, codes and items agree, which lets a test write a level that doesn't add up.
inline std::string level(const std::string& id, int phases, const std::string& codes, const std::string& items) {
    return "<level id=\"" + id + "\"><numberOfPhases>" + std::to_string(phases) + "</numberOfPhases><itemsPerPhase>" +
           codes + "</itemsPerPhase><itemsList>" + items + "</itemsList><itemDependsOnThisItemList>" + zeros(items) +
           "</itemDependsOnThisItemList><itemThatNeedsToBeDoneBeforeThisOne>" + zeros(items) +
           "</itemThatNeedsToBeDoneBeforeThisOne></level>";
}
inline const std::string kTenTools = "11,0,1,2,3,4,5,6,7,8";  // list position 0 is tool 11: positions are not indices

// What differs between the scenes the tests build.
struct SceneSetup {
    // Phases of 3 + 3 + 3 + 1 tools, which uses up the ten entries of kTenTools.
    std::string levels = level("1", 4, "3,3,3,1", kTenTools);
    // Indexed by shelf number, not by list position. An empty entry leaves the node on the shelf
    // with its drag script but without a tool behaviour.
    std::vector<std::optional<Kind>> kinds = std::vector<std::optional<Kind>>(kToolCount, Kind::HoldOver);
    // Counts from 0, so patient 2 needs a level "3" in the file.
    int patient = 0;
    // The manager asks for four; with fewer it refuses to set up.
    int markers = 4;
    bool managerFirst = true;  // the manager wakes before the tools, as on "Canvas"
    bool withAssets = true;
    std::function<void(class LevelManagerTest&)> beforeWake;  // runs once the nodes exist, before any hook
};

// Error lines written while it lives.
class ErrorLines {
public:
    // The sink holds this, so the object must stay where it was made, and the destructor has to
    // remove the sink before lines is gone.
    ErrorLines()
        : id_(log::addSink([this](log::Level l, std::string_view m) {
              if (l == log::Level::Error) lines.emplace_back(m);
          })) {}
    ~ErrorLines() { log::removeSink(id_); }
    // Declared before id_ and so constructed before the sink that writes to it is added.
    std::vector<std::string> lines;

private:
    int id_;
};

// The members are public so that beforeWake hooks, which are plain lambdas, can reach them.
class LevelManagerTest : public ::testing::Test {
public:
    twtest::TempDir root{"tw-level-manager"};
    std::unique_ptr<AssetLibrary> assets;
    // Declared before world and so destroyed after it; the pointer given to installAudio stays
    // valid for the world's whole life.
    NullAudio audio;
    World world;
    LevelManager* manager = nullptr;
    // Raw pointers that are not updated when the manager removes an unused tool. Look such a node
    // up by its path before using its entry here.
    std::vector<Node*> tools, ownMarks, markers, characters;
    // spots[i] holds the two targets of tool i, or nothing when that tool has no kind.
    std::vector<std::vector<Node*>> spots;
    Node *shelf = nullptr, *holder = nullptr, *nextPhase = nullptr, *previousPhase = nullptr, *nextPatient = nullptr,
         *settings = nullptr, *clock = nullptr, *success = nullptr, *celebration = nullptr, *plain = nullptr;
    Image* wound = nullptr;

    LevelManagerTest() {
        installAudio(world, &audio);
        for (const char* s : {"shell/BigParticle", "shell/SmallClockSound", "shell/CharacterUnlockedSound", "hospital/Music"})
            audio.addClip(s, 60);
        // Created outside "Canvas", so reset() leaves it in place and later builds share it.
        Node& sounds = world.createNode("SoundManager");
        sounds.setContext("Hospital");
        sounds.add<SoundManager>();
    }
    // How many times a sound was started.
    size_t voices(const std::string& sound) const {
        size_t n = 0;
        // Adds 1 for each voice whose name matches exactly. The prefix is fixed, so only sounds
        // under "shell/" can be counted.
        for (const auto& v : audio.voices()) n += v.sound == "shell/" + sound;
        return n;
    }

    LevelTestTool* tool(int i) const { return tools[size_t(i)]->get<LevelTestTool>(); }
    Animator* animatorOf(Node* n) const { return n ? n->get<Animator>() : nullptr; }
    // The "?" turns a missing node or animator into a readable mismatch instead of a null
    // dereference.
    std::string stateOf(Node* n) const { return animatorOf(n) ? animatorOf(n)->currentStateName() : "?"; }

    // Removes the scene so the next build starts over in the same world.
    void reset() {
        // Before the first build there is no canvas and nothing to destroy, so a loop may call
        // this at its start. The removal is immediate because the next build creates nodes with
        // the same paths in the same world.
        if (Node* old = world.findQuiet("Canvas")) world.destroyImmediate(old);
        // build() appends to these lists; without clearing, tool 0 of the second build would sit
        // at index 12.
        tools.clear(), ownMarks.clear(), markers.clear(), characters.clear(), spots.clear();
    }

    void build(const SceneSetup& setup = {}) {
        // Written before the library below is made. The name is the one the Hospital game looks
        // for.
        root.write("text/HospitalLevels.xml", "<?xml version=\"1.0\"?><xml>" + setup.levels + "</xml>");
        {
            log::Mute mute;  // no build list in this library
            assets = std::make_unique<AssetLibrary>(root);
        }
        world.services().assets = setup.withAssets ? assets.get() : nullptr;
        globals(world, GameId::Hospital).selectedCharacterIndex = setup.patient;

        world.beginBuild();
        Node& canvas = world.createUiNode("Canvas");
        // Only the node's place among the children is settled here, which is what managerFirst
        // varies; the component is added further down, when the nodes it refers to exist.
        Node* managerNode = setup.managerFirst ? &world.createNode("LevelManager", &canvas) : nullptr;
        world.createUiNode("TopLimit", &canvas);
        Node& spotHolder = world.createNode("Spots", &canvas);
        shelf = &world.createNode("Shelf", &canvas);
        shelf->add<Animator>().setController(
            controller({"Phase1", "Phase1To2", "Phase2To3", "Phase3To4", "Phase2To1", "Phase3To2"}));
        Node& items = world.createNode("Items", shelf);
        for (int i = 0; i < kToolCount; ++i) {
            Node& t = world.createNode("Tool" + std::to_string(i), &items);
            // Far from any laid-out place and different for each tool, with a z that layout sets
            // to 0, so an untouched tool can be told from a placed one.
            t.setLocalPosition({5000.0f + float(i), 77, 3});
            t.add<ItemDragScript>();
            tools.push_back(&t);
            Node& mark = world.createNode("Mark" + std::to_string(i), &items);
            mark.setLocalPosition({-1, -1, 0});
            ownMarks.push_back(&mark);
            // Comes before the continue so that spots stays in step with tools even for a node
            // without a kind.
            spots.emplace_back();
            if (!setup.kinds[size_t(i)]) continue;
            auto& behaviour = t.add<LevelTestTool>();
            behaviour.kind = *setup.kinds[size_t(i)];
            behaviour.mark = &mark;
            for (const char* s : {"a", "b"}) {
                Node& spot = world.createNode("Spot" + std::to_string(i) + s, &spotHolder);
                spots.back().push_back(&spot);
                behaviour.targets.emplace_back(&spot);
            }
        }
        for (int i = 0; i < setup.markers; ++i) {
            Node& m = world.createNode("Marker" + std::to_string(i), &items);
            m.add<Animator>().setController(controller({"ItemIdle", "ItemNotDone", "ItemDoneAnimation"}));
            markers.push_back(&m);
        }
        plain = &world.createNode("Plain", &items);  // a shelf node with no tool behaviour
        Node& templates = world.createUiNode("Characters", &canvas);
        // The templates are inactive as a group, so a placed patient is visible only if it was put
        // under another parent.
        templates.setActive(false);
        for (int i = 0; i < 3; ++i) {
            Node& c = world.createUiNode("Character" + std::to_string(i), &templates);
            // Rotation, scale and position differ for each figure, which shows which one was
            // copied: figure 2 has rotation 15, x scale 2.5 and x position 30.
            c.setLocalRotation(5.0f * float(i + 1));
            c.setLocalScale({0.5f + float(i), 0.75f, 1});
            c.setAnchoredPosition({10.0f * float(i + 1), -20});
            world.createUiNode("AnimationHolder", &c).add<Animator>();
            characters.push_back(&c);
        }
        holder = &world.createUiNode("CharacterHolder", &canvas);
        holder->setAnchoredPosition({0, 180});
        auto button = [&](const char* name, bool active) {
            Node& b = world.createUiNode(name, &canvas);
            b.add<CanvasGroup>();
            b.setActive(active);
            return &b;
        };
        nextPhase = button("NextPhaseButton", false);
        previousPhase = button("PreviousPhaseButton", true);
        nextPatient = button("NextPatientButton", false);
        settings = &world.createUiNode("SettingsButtonHolder", &canvas);
        world.createUiNode("Settings", settings)
            .add<Animator>()
            .setController(controller({"SettingsIdle", "OpenSettings", "CloseSettings"}, 0.05f));
        clock = &world.createUiNode("ClockAnimationHolder", &canvas);
        clock->setActive(false);
        world.createUiNode("Clock", clock).add<Animator>().setController(controller({"ClockIdle", "SmallClockActive"}));
        success = &world.createUiNode("SuccessParticleHolder", &canvas);
        success->add<ParticleSystem>().playOnAwake = false;
        wound = &world.createUiNode("Wound", &canvas).add<Image>();
        celebration = &world.createUiNode("Celebration", &canvas);
        celebration->add<Animator>().setController(controller({"CelebrationHidden", "Celebrate"}, 3));
        celebration->setActive(false);
        if (!managerNode) managerNode = &world.createNode("LevelManager", &canvas);

        manager = &managerNode->add<LevelManager>();
        // The order here defines the tool numbers used in itemsList.
        for (Node* t : tools) manager->allItems.emplace_back(t);
        for (Node* m : markers) manager->finishedItemsMarkers.emplace_back(m);
        for (Node* c : characters) manager->characters.emplace_back(c);
        manager->characterHolder = holder;
        manager->phasesAnimator = shelf->get<Animator>();
        manager->nextPhaseButton = nextPhase;
        manager->previousPhaseButton = previousPhase;
        manager->nextPatientButton = nextPatient;
        manager->settingsButtonHolder = settings;
        manager->clockAnimationHolder = clock;
        manager->successParticleHolder = success;
        manager->sewingWoundImageHolder = wound;
        manager->celebrationHolder = celebration;
        // One colour for each of the three patients, picked by patient index.
        manager->sewingWoundColours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        // Runs after the fields are filled in, so a hook may change the manager as well as add
        // nodes.
        if (setup.beforeWake) setup.beforeWake(*this);
        world.endBuild();
        world.activateBuilt(canvas);
    }

    void expectAt(Node* n, float x, float y, float z = 0) {
        SCOPED_TRACE(n->name());
        EXPECT_FLOAT_EQ(n->localPosition().x, x);
        EXPECT_FLOAT_EQ(n->localPosition().y, y);
        EXPECT_FLOAT_EQ(n->localPosition().z, z);
    }
    // Nothing was laid out or removed, and the manager did not register.
    void expectUntouched() {
        // One frame first, so that removals put off to the end of a frame would show up in the
        // checks below.
        world.step(kFrame);
        EXPECT_FALSE(manager->created());
        EXPECT_FALSE(levelStatics(world, GameId::Hospital).levelManager);
        EXPECT_EQ(holder->childCount(), 0u);
        for (int i = 0; i < kToolCount; ++i) {
            // Must hold before tools[i] is used, since the pointer would dangle if the node had
            // been removed.
            ASSERT_NE(world.findQuiet("Canvas/Shelf/Items/Tool" + std::to_string(i)), nullptr) << i;
            expectAt(tools[size_t(i)], 5000.0f + float(i), 77, 3);
            // Needs a LevelTestTool on all twelve nodes, so don't call this for a setup with an
            // empty kind.
            EXPECT_EQ(tool(i)->setUps, 0);
        }
    }
};

}  // namespace tw::game::leveltest
