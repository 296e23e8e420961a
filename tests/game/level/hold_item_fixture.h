#pragma once
// A small treatment scene for the hold-over tool, built in code: a tool on a shelf (collider, drag behaviour,
// hold-over behaviour, animator, particle holder), candidate spots with pictures and particles, the hint panel,
// the button bar, a done mark, a patient animator and a level manager that skips the level file.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/assets/asset_library.h"
#include "engine/audio/null_audio.h"
#include "engine/core/reflect.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/store/kv_store.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/shell/sound_manager.h"
#include "support/type_names.h"

namespace tw::game::holdtest {

// A level manager whose creation step lays nothing out: the test gives it its phases.
class TestLevelManager final : public LevelManager {
    TW_COMPONENT(TestLevelManager)
public:
    static void describe(TypeBuilder<TestLevelManager>& t) { t.base<LevelManager>(); }

    // The dentist's and ear game's steps, counted.
    int waterStarts = 0;
    int earZooms = 0;
    NodeRef injuries;
    void ActivateWaterInMouth() override { ++waterStarts; }
    void PlayEarZoomAnimation() override { ++earZooms; }
    Node* injuriesHolderNode() const override { return injuries.get(); }

protected:
    bool createLevel() override { return true; }
};

struct HoldSceneSetup {
    GameId game = GameId::Hospital;
    int candidates = 3;
    int countMin = 3;
    int countMax = 3;
    float progressTime = 3;
    float speed = 1;
    bool hints = true;
    std::vector<int> phaseQuests = {1, 1};
    int currentPhase = 0;
    uint32_t seed = 5489;
    bool layOut = true;  // ask for the draw as the level manager does (copies that draw on creation need not)
    std::function<void(HoldItemOverItem&)> configure = nullptr;  // before the tool's creation hooks run
};

// An animator that knows the given states (one-second clips, nothing animated).
// A drag-to-place tool that opens a mini-game's panel on each of its `targets` targets.
inline HoldSceneSetup panelToolSetup(GameId game, int targets, std::vector<int> phaseQuests) {
    HoldSceneSetup h;
    h.game = game;
    h.candidates = targets;
    h.countMin = h.countMax = targets;
    h.phaseQuests = std::move(phaseQuests);
    h.configure = [](HoldItemOverItem& tool) {
        tool.placement.justDragToAppropriatePlace = true;
        tool.panels.opensPanel = true;
        tool.panels.thisItemOpensMiniGame = true;
    };
    return h;
}

inline Animator& addAnimator(Node& n, std::initializer_list<const char*> states) {
    nlohmann::json list = nlohmann::json::object();
    for (const char* s : states) list[s] = {{"clip", {{"length", 1}, {"tracks", nlohmann::json::array()}}}};
    auto& a = n.add<Animator>();
    nlohmann::json ctrl = {{"states", list}, {"default", *states.begin()}};
    a.setController(parseController(ctrl, n.name(), nullptr).controller);
    return a;
}

// The world of a small treatment scene built in code: a store, the game's assets, audio whose given clips are
// long (a started sound is still playing when the test looks), the game's sound manager, and the level's
// panels every tool uses (button bar, hint panel with its picture and check icon, patient, next-phase button,
// success particles) hooked to a level manager.
class TreatmentWorld {
public:
    TreatmentWorld(GameId game, std::initializer_list<const char*> longClips)
        : library(AssetLibrary::defaultRoot()), audio(soundsIn(library)), game_(game) {
        world.services().store = store.get();
        world.services().assets = &library;
        installAudio(world, &audio);
        for (const char* s : longClips) audio.addClip(s, 60);
        Node& soundNode = world.createNode("SoundManager");
        soundNode.setContext(std::string(contextName(game)));
        addGameClass(soundNode, "SoundManager");
    }

    static constexpr double kStep = 0.02;  // one fixed step per frame
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(kStep);
    }
    Vec2 screenOf(const Node& n) const {
        Vec3 s = world.camera().worldToScreen(n.position());
        return {s.x, s.y};
    }
    // A finger down, or up, where the node stands, and one frame.
    void pressAt(const Node& n) {
        world.input().pushDown(screenOf(n));
        step();
    }
    void releaseAt(const Node& n) {
        world.input().pushUp(screenOf(n));
        step();
    }
    // How many times a sound was started.
    size_t voices(const std::string& sound) const {
        size_t n = 0;
        for (const auto& v : audio.voices()) n += v.sound == "shell/" + sound;
        return n;
    }
    std::string state(const Node& n) const {
        auto* a = n.get<Animator>();
        return a ? a->currentStateName() : "<no animator>";
    }
    Component* addGameClass(Node& n, const char* cls) const {
        return n.addComponent(*TypeRegistry::instance().find(twtest::registeredName(game_, cls)));
    }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    AssetLibrary library;
    NullAudio audio;
    World world;
    Node* buttons = nullptr;
    Node* tutorial = nullptr;
    Node* tutorialImage = nullptr;
    Node* checkHolder = nullptr;
    Node* checkIcon = nullptr;
    Node* patient = nullptr;
    Node* nextPhase = nullptr;
    Node* success = nullptr;

protected:
    // Under `root`, before the tools; the level manager gets the phases, the particles and the button.
    void addLevelPanels(Node& root, LevelManager& level, const std::vector<int>& phaseQuests, int currentPhase) {
        level.phaseQuests = phaseQuests;
        level.phaseQuestsCompleted.assign(phaseQuests.size(), 0);
        level.currentPhase = currentPhase;
        success = &world.createNode("SuccessParticleHolder", &root);
        success->add<ParticleSystem>().playOnAwake = false;
        nextPhase = &world.createNode("NextPhaseButton", &root);
        nextPhase->setActive(false);
        level.successParticleHolder = success;
        level.nextPhaseButton = nextPhase;
        patient = &world.createNode("AnimationHolder", &root);
        buttons = &world.createNode("ButtonsHolder", &root);
        tutorial = &world.createNode("TutorialHolder", &root);
        tutorial->setActive(false);
        tutorialImage = &world.createNode("TutorialImage", tutorial);
        tutorialImage->add<Image>();
        checkHolder = &world.createNode("CheckHolder", tutorial);
        checkIcon = &world.createNode("CheckIcon", checkHolder);
    }
    // Once the scene is built: the patient's, the check icon's and the mark's animators.
    void animatePanels(LevelManager& level, Node& mark) {
        addAnimator(*patient, {"Neutral", "CharacterIdle", "CharacterSad", "CharacterHappy", "CharacterDNormalIdle",
                               "Idle", "Sad"});
        level.characterAnimator = patient->get<Animator>();
        addAnimator(*checkIcon, {"Neutral", "CheckIconInvis", "CheckIconVisible", "CheckIconFinished"});
        addAnimator(mark, {"ItemNotDone", "ItemDoneAnimation"});
        levelStatics(world, game_).levelManager = &level;
    }

private:
    GameId game_;
};

class HoldScene : public TreatmentWorld {
public:
    static constexpr Vec3 kShelfPlace{0, -3, 0};

    explicit HoldScene(HoldSceneSetup o = {})
        : TreatmentWorld(o.game, {"shell/SpongeSound", "shell/SmallParticle", "shell/BigParticle"}),
          opts(std::move(o)) {
        world.random().seed(opts.seed);
        build();
    }

    // The tool's copy of the game.
    HoldItemOverItem& tool() const { return *tool_; }
    ItemDragScript& drag() const { return *drag_; }
    Node& toolNode() const { return tool_->node(); }
    TestLevelManager& level() const { return *level_; }
    // A candidate spot; those not drawn are gone after the first frame.
    Node& spot(int i) const { return *spots_.at(size_t(i)).get(); }
    bool spotExists(int i) const { return bool(spots_.at(size_t(i))); }
    Image& spotImage(int i) const { return *spot(i).childNamed("AnimationHolder")->get<Image>(); }
    Node& hint(int i) const { return *hints_.at(size_t(i)); }

    // Presses the tool where it stands, through the pointer, as a finger would.
    void press() { pressAt(toolNode()); }
    void release() { releaseAt(toolNode()); }
    // Moves the pointer by (dx, dy) screen pixels in the next frame (the tool itself does not follow).
    void rubBy(float dx, float dy) {
        Vec2 p = world.input().pointerPosition();
        world.input().pushMove({p.x + dx, p.y + dy});
        step();
    }
    // Puts the tool over a drawn target (or any node) and back on its shelf place.
    void moveOnto(const Node& n) { toolNode().setPosition(n.position()); }
    void moveHome() { toolNode().setPosition(kShelfPlace); }
    // The child drops the tool on drawn target `t` (a panel tool opens its panel there); the tool goes home.
    void dropOn(int t) {
        drag().isHoldingItem = true;
        moveOnto(*tool().targets.targetItems.at(size_t(t)).get());
        step();
        moveHome();
    }

    std::string toolState() const { return state(toolNode()); }
    std::string patientState() const { return state(*patient); }
    std::string markState() const { return state(*mark); }
    std::string checkIconState() const { return state(*checkIcon); }
    bool playing(const std::string& sound) { return SoundManager::isSoundPlaying(world, opts.game, sound); }
    int targetIndex(int spotIndex) const { return tool().targetIndexOf(spots_.at(size_t(spotIndex)).get()); }
    // The spot nodes the tool drew, in draw order.
    std::vector<Node*> drawn() const {
        std::vector<Node*> out;
        for (const NodeRef& t : tool().targets.targetItems) out.push_back(t.get());
        return out;
    }

    HoldSceneSetup opts;
    Node* shelf = nullptr;
    Node* spotsHolder = nullptr;
    Node* mark = nullptr;

private:
    void build() {
        world.setBuildContext(std::string(contextName(opts.game)));  // every node below is the game's
        world.beginBuild();
        Node& root = world.createNode("Level");
        level_ = &world.createNode("LevelManager", &root).add<TestLevelManager>();
        addLevelPanels(root, *level_, opts.phaseQuests, opts.currentPhase);

        spotsHolder = &world.createNode("Spots", &root);
        world.createNode("Decoration", &root);  // a later sibling, so bringing the spots forward shows
        Node& hintsHolder = world.createNode("Hints", &root);
        for (int i = 0; i < opts.candidates; ++i) {
            Node& s = world.createNode("Spot" + std::to_string(i), spotsHolder);
            s.setPosition({float(10 + 3 * i), 3, 0});
            auto& c = s.add<BoxCollider>();
            c.size = {1, 1};
            c.pickable = false;
            Node& pic = world.createNode("AnimationHolder", &s);
            auto& img = pic.add<Image>();
            img.raycast = false;
            world.createNode("ParticleHolder", &s).add<ParticleSystem>().playOnAwake = false;
            spots_.push_back(&s);
            hints_.push_back(&world.createNode("Hint" + std::to_string(i), &hintsHolder));
        }

        shelf = &world.createNode("Shelf", &root);
        mark = &world.createNode("Marker0", shelf);
        Node& t = world.createNode("Sponge", shelf);
        t.setPosition(kShelfPlace);
        t.add<BoxCollider>().size = {1, 1};
        drag_ = dynamic_cast<ItemDragScript*>(addGameClass(t, "ItemDragScript"));
        drag_->draggingSpeed = 0;  // the tool stays where the test puts it
        tool_ = dynamic_cast<HoldItemOverItem*>(addGameClass(t, "HoldItemOverItem"));
        world.createNode("ParticleHolder", &t).add<ParticleSystem>().playOnAwake = false;

        HoldItemOverItem& h = *tool_;
        for (int i = 0; i < opts.candidates; ++i) {
            h.targets.allTargetItems.push_back(spots_[size_t(i)]);
            h.visuals.allFadeoutImages.emplace_back(spots_[size_t(i)]->childNamed("AnimationHolder")->get<Image>());
            if (opts.hints) h.hints.allIndicatorImagesObjectHolders.emplace_back(hints_[size_t(i)]);
        }
        h.targets.targetItemsCountMin = opts.countMin;
        h.targets.targetItemsCountMax = opts.countMax;
        h.targets.progressTime = opts.progressTime;
        h.targets.itemsProgressSpeed = opts.speed;
        h.hints.buttonsHolder = buttons;
        h.hints.tutorialObjectHolder = tutorial;
        h.hints.tutorialImageHolder = tutorialImage->get<Image>();
        h.hints.thisItemTutorialImage.name = "shell/Sponge";
        h.hints.tutorialCheckImageObjectHolder = checkHolder;
        h.finishing.finishedUsingItemMarkHolder = mark;
        if (opts.configure) opts.configure(h);
        world.endBuild();
        world.activateBuilt(root);
        if (opts.layOut && !h.traits().setupOnCreation) h.SetItemAwake();
        drag_->ItemDragAwake();

        animatePanels(*level_, *mark);
        h.visuals.anim = &addAnimator(t, {"Neutral", "SpongeIdle", "SpongeActive", "SpongeGrabbed"});
        h.finishing.itemDoneMark = mark->get<Animator>();
        step();
    }
    HoldItemOverItem* tool_ = nullptr;
    ItemDragScript* drag_ = nullptr;
    TestLevelManager* level_ = nullptr;
    std::vector<NodeRef> spots_;
    std::vector<Node*> hints_;
};

}  // namespace tw::game::holdtest
