#pragma once
// A tooth filling panel built in code beside the hold-over scene's filling tool (a drag-to-place tool that
// opens the panel on its teeth): the panel's ItemGame, the filling paste with its collider and game, six
// stars in a row at y = kStarY, the cavity with its hole and caries effect, the close button, its hint and
// the ear game's hint. The paste rests at kRest, away from every star.
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/minigames/item_game.h"
#include "game/minigames/tooth_filling/tooth_filling.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::fillingtest {

using holdtest::addAnimator;
using holdtest::HoldScene;

struct FillingSetup {
    GameId game = GameId::Dentist;
    int targets = 2;  // teeth of the filling tool
    bool partOfPhase = false;
    std::vector<int> phaseQuests = {1, 1};
};

class FillingScene : public HoldScene {
public:
    static constexpr float kStarY = 1;
    static constexpr Vec3 kRest{0, -3.5f, 0};
    static float starX(int k) { return -5 + 2.0f * float(k); }  // Star1 at -3 ... Star6 at 7

    explicit FillingScene(FillingSetup s = {})
        : HoldScene(holdtest::panelToolSetup(s.game, s.targets, s.phaseQuests)), setup(s) {
        for (const char* c : {"shell/FruitInBlenderSound", "shell/WrongFruitBlenderedSound"}) audio.addClip(c, 60);
        buildPanel();
        tool().panels.itemPanel = panel;
    }

    ToothFillingGame& game() const { return *game_; }
    Node& star(int k) const { return *stars.at(size_t(k - 1)); }  // k = 1..6
    float alpha(int k) const { return star(k).get<CanvasGroup>()->alpha; }
    Button& closeButton() const { return *closeButtonNode->get<Button>(); }
    bool holeShown() const { return hole->get<Image>()->enabled(); }

    // The child drops the filling tool on drawn target `t`, which opens the panel.
    void openOn(int t) {
        dropOn(t);
        step();
    }
    void close() {
        panel->setActive(false);
        step();
    }
    // The paste touches the stars k, one after another, as a finger tracing would.
    void touch(std::initializer_list<int> ks) {
        for (int k : ks) {
            filling->setPosition(star(k).position());
            step();
            filling->setPosition(kRest);
            step();
        }
    }
    void traceAll() { touch({1, 2, 3, 4, 5, 6}); }
    void wait(double seconds) { step(int(seconds / kStep) + 1); }
    // The finger's frame, and one more in which the paste it moved meets what lies there.
    void fingerDown(Vec3 at) {
        world.input().pushDown(screenAt(at));
        step(2);
    }
    void fingerTo(Vec3 at) {
        world.input().pushMove(screenAt(at));
        step(2);
    }
    void fingerUp() {
        world.input().pushUp(world.input().pointerPosition());
        step();
    }
    Vec2 screenAt(Vec3 at) const {
        Vec3 p = world.camera().worldToScreen(at);
        return {p.x, p.y};
    }

    FillingSetup setup;
    Node* panel = nullptr;
    Node* filling = nullptr;
    Node* cavity = nullptr;
    Node* hole = nullptr;
    Node* closeButtonNode = nullptr;
    Node* closeHint = nullptr;
    Node* hint = nullptr;
    std::vector<Node*> stars;

private:
    void buildPanel() {
        world.setBuildContext(std::string(contextName(setup.game)));
        world.beginBuild();
        Node& root = world.createNode("ToothFillingPanel");
        panel = &root;
        auto* marker = dynamic_cast<ItemGame*>(addGameClass(root, "ItemGame"));
        marker->partOfPhase = setup.partOfPhase;
        cavity = &world.createNode("Cavity", &root);
        addAnimator(*cavity, {"Idle", "Filling Animation", "CariesExplode"});
        world.createNode("CariesPS", cavity);
        hole = &world.createNode("Hole", &root);
        hole->add<Image>();
        for (int k = 1; k <= ToothFillingGame::kStars; ++k) {
            Node& s = world.createNode("Star" + std::to_string(k), &root);
            s.addTag("Star");
            s.setPosition({starX(k), kStarY, 0});
            s.add<CanvasGroup>();
            auto& c = s.add<BoxCollider>();
            c.size = {0.5f, 0.5f};
            c.pickable = false;
            stars.push_back(&s);
        }
        closeButtonNode = &world.createNode("ButtonClose", &root);
        closeButtonNode->add<Button>();
        closeHint = &world.createNode("CloseHint", closeButtonNode);
        closeHint->setActive(false);
        hint = &world.createNode("Hint", &root);
        addAnimator(world.createNode("Hand", hint), {"Idle", "ShowHint"});
        hint->setActive(false);

        filling = &world.createNode("Filling", &root);
        filling->setPosition(kRest);
        auto& fc = filling->add<BoxCollider>();
        fc.size = {0.4f, 0.4f};
        fc.pickable = false;
        game_ = dynamic_cast<ToothFillingGame*>(addGameClass(*filling, "ToothFillingGame"));
        ToothFillingGame& g = *game_;
        for (Node* s : stars) g.stars.emplace_back(s);
        g.fillingAnimationHolder = cavity->get<Animator>();
        g.closeButtonFinishedAnimationHolder = closeHint;
        g.holeInToothImageHolder = hole->get<Image>();
        g.closeFillingWindowButton = closeButtonNode->get<Button>();
        g.itemForThisGame = &tool();
        g.tutorialHolder = hint;
        // The ItemGame sits on the filling's parent, as in the panel prefab.
        (void)marker;
        root.setActive(false);
        world.endBuild();
        world.activateBuilt(root);
        step();
    }
    ToothFillingGame* game_ = nullptr;
};

}  // namespace tw::game::fillingtest
