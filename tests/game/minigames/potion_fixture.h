/*
 * Gives the potion tests a playable scene, built in full by the constructor: first the panel with
 * its manager, then the tool's ClickItem, then one step. The order matters, because the ClickItem
 * stores the panel pointer that buildPanel sets. Tests act through simulated input, where open
 * taps the tool, dropOnBlender drags a bottle and settle steps the world until the manager is idle
 * again. They read results from the scripts and from the public node pointers, which they also use
 * to move or close things directly.
 */
#pragma once
// A potion panel built in code beside the hold-over scene's tool, which carries a ClickItem and so starts
// locked. Positions are world units: the bottles stand in a row at y = kBottleY, the blender ("BlenderImage",
// two levels below the blender group) at kBlender, the pouring spot above it. A pour is played as a finger
// would: press the bottle, move to the blender, let go.
#include <array>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "game/level/click_item.h"
#include "game/minigames/item_game.h"
#include "game/minigames/potion/magic_potion.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::potiontest {

using holdtest::addAnimator;
using holdtest::HoldScene;
using holdtest::HoldSceneSetup;

// An aggregate with defaults, so a test names just the field it changes, as in {.seed = 77}.
struct PotionSetup {
    GameId game = GameId::Hospital;
    uint32_t seed = 5489;
    bool partOfPhase = false;
};

class PotionScene : public HoldScene {
public:
    // Taken from the manager, so the row of bottles and the manager's potion count cannot drift
    // apart.
    static constexpr int kBottles = MagicPotionManager::kPotionCount;
    static constexpr float kBottleY = -2;
    static constexpr Vec3 kBlender{0, 2, 0};
    // Half a unit left of the blender and 1.5 above it, far enough that a test can tell a bottle
    // at the spot from one still at the blender.
    static constexpr Vec3 kSpot{-0.5f, 3.5f, 0};
    // Differs on purpose from the 12 given to each bottle below, so a test can see whether a
    // bottle got its own speed back after a pour.
    static constexpr float kSpeed = 20;

    // holdSetup is static because it runs for the base class, before this class's members exist.
    explicit PotionScene(PotionSetup s = {}) : HoldScene(holdSetup(s)), setup(s) {
        for (const char* c : {"shell/FruitInBlenderSound", "shell/WrongFruitBlenderedSound", "shell/GlassSound"})
            audio.addClip(c, 60);
        buildPanel();
        addClickItem();
        step();
    }

    MagicPotionManager& manager() const { return *manager_; }
    // The index is checked by at(): a negative k turns into a huge size_t and throws instead of
    // reading outside the row.
    PotionScript& bottle(int k) const { return *bottles.at(size_t(k))->get<PotionScript>(); }
    ItemDragScript& bottleDrag(int k) const { return *bottles.at(size_t(k))->get<ItemDragScript>(); }
    PotionScript& slot(int i) const { return *slots.at(size_t(i))->get<PotionScript>(); }
    ClickItem& click() const { return *toolNode().get<ClickItem>(); }
    // Returns a copy of what the slots show now. A spoiled brew redraws the slots but not a copy
    // taken earlier, so call this again after a wrong pour.
    std::vector<int> recipe() const {
        std::vector<int> r;
        for (int i = 0; i < 3; ++i) r.push_back(slot(i).potionIndex);
        return r;
    }
    bool onRecipe(int k) const {
        for (int p : recipe())
            if (p == k) return true;
        return false;
    }
    // The lowest bottle index that no slot asks for. Ticked potions still count as being on the
    // recipe, so this never returns one of them. The -1 would make at() throw in dropOnBlender.
    int wrongPotion() const {
        for (int k = 0; k < kBottles; ++k)
            if (!onRecipe(k)) return k;
        return -1;
    }
    bool closeInteractive() const { return closeButton->get<Button>()->interactable; }

    // Opens the panel by a tap on the locked tool, and lets its start sequence run.
    void open() {
        press();
        release();
        // The small margin carries the wait past the end of the start sequence, not just up to it.
        wait(MagicPotionManager::kStartWait + 0.05);
    }
    // The finger picks bottle k up and brings it over the blender (the contact starts the pour), then lets go.
    void dropOnBlender(int k) {
        pressAt(*bottles.at(size_t(k)));
        world.input().pushMove(screenOf(*blender));
        // A dragged bottle follows the finger at a limited speed, so it needs several steps to get
        // from the row to the blender before the finger lets go.
        step(12);
        world.input().pushUp(screenOf(*blender));
        step();
    }
    // Runs until no bottle pours and no new recipe is being drawn (or `limit` seconds).
    void settle(double limit = 8) {
        for (double t = 0; t < limit; t += kStep) {
            // Here a true result has to mean that no bottle is pouring, whatever the call's name
            // suggests. The restarting check is needed as well, because after a wrong pour the
            // bottle is done while the new recipe is still being drawn. When the limit runs out
            // the loop just ends, so callers assert the state they need.
            if (manager().CheckIfAtLeastOnePotionIsPouring() && !manager().restarting()) break;
            step();
        }
    }
    void pour(int k) {
        dropOnBlender(k);
        settle();
    }
    // Rounds down and adds one step, so the wait is not cut short by the division; even wait(0)
    // advances the world once.
    void wait(double seconds) { step(int(seconds / kStep) + 1); }

    PotionSetup setup;
    Node* panel = nullptr;
    Node* missionRow = nullptr;
    Node* blenderGroup = nullptr;
    Node* blender = nullptr;
    Node* spot = nullptr;
    Node* closeButton = nullptr;
    Node* closeHint = nullptr;
    Node* autoButton = nullptr;
    Node* puff = nullptr;
    Node* realGraphics = nullptr;
    Node* lockedGraphics = nullptr;
    // Slots are in recipe order, and bottles[k] is the bottle whose potionIndex is k. The world
    // owns the nodes; these are plain pointers.
    std::vector<Node*> slots;
    std::vector<Node*> bottles;

private:
    static HoldSceneSetup holdSetup(const PotionSetup& s) {
        HoldSceneSetup h;
        h.game = s.game;
        // One candidate, and a count fixed at one, leave the tool a single item to treat, which
        // tests reach as drawn()[0].
        h.candidates = h.countMin = h.countMax = 1;
        h.seed = s.seed;
        return h;
    }

    void buildPanel() {
        world.setBuildContext(std::string(contextName(setup.game)));
        world.beginBuild();
        Node& root = world.createNode("PotionPanel");
        panel = &root;
        missionRow = &world.createNode("Missions", &root);
        for (int i = 0; i < 3; ++i) {
            Node& s = world.createNode("Slot" + std::to_string(i), missionRow);
            s.add<Image>();
            s.setPosition({float(-2 + 2 * i), 5, 0});
            auto* script = dynamic_cast<PotionScript*>(addGameClass(s, "PotionScript"));
            // Slots and bottles share PotionScript; this flag tells them apart, false for a slot
            // on the recipe and true for a bottle.
            script->potion = false;
            slots.push_back(&s);
        }
        blenderGroup = &world.createNode("BlenderGroup", &root);
        Node& jar = world.createNode("Jar", blenderGroup);
        std::array<Image*, 3> liquid{};
        for (int i = 0; i < 3; ++i) liquid[size_t(i)] = &world.createNode("Liquid" + std::to_string(i + 1), &jar).add<Image>();
        puff = &world.createNode("Puff", &jar);
        // Kept silent at the start, so a playing puff in a test was set off by the game.
        puff->add<ParticleSystem>().playOnAwake = false;
        blender = &world.createNode(PotionScript::kBlenderName, &jar);
        blender->setPosition(kBlender);
        auto& bc = blender->add<BoxCollider>();
        bc.size = {1, 1};
        bc.pickable = false;
        spot = &world.createNode("PouringSpot", &root);
        spot->setPosition(kSpot);
        for (int k = 0; k < kBottles; ++k) {
            Node& b = world.createNode("Potion" + std::to_string(k), &root);
            // Bottles stand one unit apart and centred: bottle 0 at x = -3.5, bottle 7 at 3.5.
            b.setPosition({float(-3.5 + k), kBottleY, 0});
            b.add<Image>();  // what the finger presses; the collider is on only while the bottle is held
            auto& c = b.add<BoxCollider>();
            c.size = {0.4f, 0.4f};
            c.pickable = true;
            c.setEnabled(false);
            auto* d = dynamic_cast<ItemDragScript*>(addGameClass(b, "ItemDragScript"));
            d->draggingSpeed = 12;
            auto* p = dynamic_cast<PotionScript*>(addGameClass(b, "PotionScript"));
            p->potion = true;
            p->potionIndex = k;
            auto& stream = world.createNode("Stream", &b).add<ParticleSystem>();
            stream.playOnAwake = false;
            // Each bottle gets its own colour, so a test can tell whose potion tinted the brew.
            // With eight bottles, bottle 2 pours (0.25, 0.5, 0.75).
            stream.startColor = {float(k) / kBottles, 0.5f, 1 - float(k) / kBottles, 1};
            bottles.push_back(&b);
        }
        closeButton = &world.createNode("ButtonClose", &root);
        closeButton->add<Button>();
        closeHint = &world.createNode("CloseHint", closeButton);
        closeHint->setActive(false);
        autoButton = &world.createNode("AutoBrewButton", &root);
        Node& blocker = world.createNode("ClickBlocker", &root);
        auto* marker = dynamic_cast<ItemGame*>(addGameClass(root, "ItemGame"));
        marker->partOfPhase = setup.partOfPhase;
        manager_ = dynamic_cast<MagicPotionManager*>(addGameClass(root, "MagicPotionManager"));
        MagicPotionManager& m = *manager_;
        for (Node* s : slots) m.missionItems.emplace_back(s);
        for (Node* b : bottles) m.potionObjects.emplace_back(b);
        // The sprite at index k belongs to potion k; the recipe checks rely on this match between
        // name and index.
        for (int k = 0; k < kBottles; ++k) m.allPotions.push_back(SpriteName{"potion_" + std::to_string(k)});
        m.potionsDraggingSpeed = kSpeed;
        m.liquidImage1 = liquid[0];
        m.liquidImage2 = liquid[1];
        m.liquidImage3 = liquid[2];
        m.puffParticleHolder = puff;
        m.potionPouringPosition = spot;
        m.closeButton = closeButton;
        m.item = &tool();
        m.clickBlocker = &blocker;
        m.blender = blender;
        m.closeButtonFinishedAnimationHolder = closeHint;
        m.makePotionAutomaticallyButton = autoButton;
        root.setActive(false);  // closed until the tool opens it
        world.endBuild();
        world.activateBuilt(root);
        addAnimator(*missionRow, {"MissionRowIdle", "SwapMissionPotions"});
        for (Node* s : slots) addAnimator(*s, {"MissionPotionIdle", "MissionPotionUsed"});
        for (Node* b : bottles) addAnimator(*b, {"PotionIdle", "PotionPour", "PotionAppear"});
    }

    void addClickItem() {
        Node& t = toolNode();
        lockedGraphics = &world.createNode("Locked", &t);
        realGraphics = &world.createNode("Real", &t);
        // This animator is the one the tool must use once it is unlocked.
        addAnimator(*realGraphics, {"SpongeIdle", "SpongeActive", "SpongeGrabbed"});
        auto* c = dynamic_cast<ClickItem*>(addGameClass(t, "ClickItem"));
        c->actualItemGraphics = realGraphics;
        c->miniGameNotPlayedGraphics = lockedGraphics;
        c->miniGamePanel = panel;
    }

    MagicPotionManager* manager_ = nullptr;
};

}  // namespace tw::game::potiontest
