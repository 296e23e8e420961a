#pragma once
// A treatment shelf with a taping tool ("Tape"), a second tool in its row, an outer tool, the tape's spots on
// the patient and the level's panels, built in code. TapingLevelManager is registered by taping_item_test.cpp.
#include <functional>
#include <string>

#include "game/level/taping_item.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::holdtest {

// A level manager that lays nothing out and counts the ear game's camera step.
class TapingLevelManager final : public LevelManager {
    TW_COMPONENT(TapingLevelManager)
public:
    static void describe(TypeBuilder<TapingLevelManager>& t) { t.base<LevelManager>(); }
    void CameraButtonPhaseClicked() override { ++cameraSteps; }
    int cameraSteps = 0;

protected:
    bool createLevel() override { return true; }
};

struct TapingSetup {
    GameId game = GameId::Hospital;
    int spots = 1;
    int tapsNeeded = 3;
    std::string itemSound = "BandageSound";
    std::vector<int> phaseQuests = {1, 1};
    int currentPhase = 0;
    std::function<void(TapingItem&)> configure = nullptr;
};

// A treatment shelf with a taping tool ("Tape"), a second tool in its row, an outer tool, the tape's spots
// on the patient and the level's panels, built in code.
class TapingScene : public TreatmentWorld {
public:
    static constexpr Vec3 kShelfPlace{0, -3, 0};
    static constexpr Vec3 kSpotPlace{2, 3, 0};

    explicit TapingScene(TapingSetup o = {})
        : TreatmentWorld(o.game, {"shell/BandageSound", "shell/SmallParticle", "shell/BigParticle"}),
          opts(std::move(o)) {
        build();
    }

    TapingItem& tool() const { return *tool_; }
    Node& toolNode() const { return tool_->node(); }
    ItemDragScript& drag() const { return *toolNode().get<ItemDragScript>(); }
    ItemDragScript& rowTool() const { return *rowTool_; }
    ItemDragScript& outerTool() const { return *outerTool_; }
    ItemDragScript& innerTool() const { return *innerTool_; }
    TapingLevelManager& level() const { return *level_; }
    Node& spot(int i) const { return *spots_.at(size_t(i)); }
    Node& tapHint() const { return *toolNode().childNamed("TapHint"); }
    Node& pressed() const { return *toolNode().child(1); }

    void stepSeconds(double s) { step(int(s / kStep + 0.5)); }
    void press() { pressAt(toolNode()); }
    void release() { releaseAt(toolNode()); }
    void tap() {
        press();
        release();
    }
    // Grabs the tape and brings it over a spot, a little off its centre so the flight has a way to go.
    void bringOnto(const Node& n) {
        press();
        toolNode().setPosition(n.position() + Vec3{0.6f, -0.4f, 0});
        step();
    }
    // Taps until the tool stops taking taps, waiting out each tap; returns the taps made.
    int tapUntilDone(int most = 20) {
        int taps = 0;
        while (tool().readyForTapping && taps < most) {
            tap();
            ++taps;
            stepSeconds(TapingItem::kTapSeconds);
        }
        return taps;
    }
    std::string toolState() const { return state(toolNode()); }
    int counted() const { return level_->phaseQuestsCompleted.at(size_t(opts.currentPhase)); }

    TapingSetup opts;
    Node* mark = nullptr;
    Node* otherSpot = nullptr;

private:
    void build() {
        world.setBuildContext(std::string(contextName(opts.game)));
        world.beginBuild();
        Node& root = world.createNode("Level");
        level_ = &world.createNode("LevelManager", &root).add<TapingLevelManager>();
        addLevelPanels(root, *level_, opts.phaseQuests, opts.currentPhase);

        Node& spotsHolder = world.createNode("Spots", &root);
        for (int i = 0; i < opts.spots; ++i) {
            Node& s = world.createNode("TapeSpot" + std::to_string(i), &spotsHolder);
            s.setPosition(kSpotPlace + Vec3{3.0f * float(i), 0, 0});
            auto& c = s.add<BoxCollider>();
            c.size = {1, 1};
            c.pickable = false;
            world.createNode("AnimationHolder", &s).add<Image>().raycast = false;
            world.createNode("ParticleHolder", &s).add<ParticleSystem>().playOnAwake = false;
            world.createNode("Indicator", &s).setActive(false);
            spots_.push_back(&s);
        }
        // Another tool's spot, which the tape must not take for its own.
        otherSpot = &world.createNode("SpongeSpot", &spotsHolder);
        otherSpot->setPosition({-3, 3, 0});
        otherSpot->add<BoxCollider>().size = {1, 1};
        otherSpot->get<BoxCollider>()->pickable = false;

        Node& shelf = world.createNode("Items", &root);
        mark = &world.createNode("Marker0", &shelf);
        Node& t = world.createNode("Tape", &shelf);
        t.setPosition(kShelfPlace);
        t.add<BoxCollider>().size = {1, 1};
        addGameClass(t, "ItemDragScript");
        tool_ = dynamic_cast<TapingItem*>(addGameClass(t, "TapingItem"));
        world.createNode("OnShelf", &t);
        world.createNode("Pressed", &t).setActive(false);
        world.createNode("TapHint", &t).setActive(false);
        rowTool_ = makeTool("Sponge", &shelf, {-2, -3, 0});
        outerTool_ = makeTool("SideTool", &root, {4, -3, 0});
        level_->outerItems = {&outerTool_->node()};
        Node& inner = world.createNode("InnerItems", &root);
        level_->innerItemsHolder = &inner;
        innerTool_ = makeTool("Scissors", &inner, {0, 0, 0});

        TapingItem& h = *tool_;
        for (Node* s : spots_) {
            h.allTargetItems.push_back(s);
            h.hints.allIndicatorImagesObjectHolders.push_back(s->childNamed("Indicator"));
        }
        h.targetItemsCountMin = h.targetItemsCountMax = opts.spots;
        h.tapsNeeded = opts.tapsNeeded;
        h.itemSound = opts.itemSound;
        h.animationName = "TapePress";
        h.tappingAnimationHolder = &tapHint();
        h.hints.buttonsHolder = buttons;
        h.hints.tutorialObjectHolder = tutorial;
        h.hints.tutorialImageHolder = tutorialImage->get<Image>();
        h.hints.thisItemTutorialImage.name = "shell/Tape";
        h.hints.tutorialCheckImageObjectHolder = checkHolder;
        h.finishedUsingItemMarkHolder = mark;
        h.thisItemMakesCharacterSad = true;
        h.playFinishedItemUsingParticle = true;
        if (opts.configure) opts.configure(h);
        world.endBuild();
        world.activateBuilt(root);
        h.SetItemAwake();
        drag().ItemDragAwake();
        drag().draggingSpeed = 0;  // the tool stays where the test puts it
        rowTool_->ItemDragAwake();
        outerTool_->ItemDragAwake();
        innerTool_->ItemDragAwake();

        animatePanels(*level_, *mark);
        h.anim = &addAnimator(t, {"Neutral", "TapeIdle", "TapePress", "TapeTapingFinal"});
        step();
    }
    ItemDragScript* makeTool(const char* name, Node* parent, Vec3 at) {
        Node& n = world.createNode(name, parent);
        n.setPosition(at);
        return dynamic_cast<ItemDragScript*>(addGameClass(n, "ItemDragScript"));
    }

    TapingItem* tool_ = nullptr;
    TapingLevelManager* level_ = nullptr;
    ItemDragScript* rowTool_ = nullptr;
    ItemDragScript* outerTool_ = nullptr;
    ItemDragScript* innerTool_ = nullptr;
    std::vector<Node*> spots_;
};

inline bool near(Vec3 a, Vec3 b) { return Vec3::distance(a, b) < 1e-4f; }

}  // namespace tw::game::holdtest
