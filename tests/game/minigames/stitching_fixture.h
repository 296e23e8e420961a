#pragma once
// A stitching panel built in code beside the hold-over scene's needle tool: the tool is a drag-to-place tool
// that opens the panel on its targets; the panel holds up to three threads across a wound and the needle.
// Positions are world units: thread k runs down at x = kThreadX[k] from its first end (y = kFirstY) to its
// second (y = kSecondY); the needle rests at kRest, away from every end.
#include <array>
#include <string>

#include "engine/physics/box_collider.h"
#include "game/minigames/item_game.h"
#include "game/minigames/stitching/needle_controls.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::stitchtest {

using holdtest::addAnimator;
using holdtest::HoldScene;
using holdtest::HoldSceneSetup;

struct StitchSetup {
    GameId game = GameId::Hospital;
    int threads = 3;
    int targets = 1;  // of the needle tool
    bool partOfPhase = false;
    std::vector<int> phaseQuests = {1, 1};
};

inline HoldSceneSetup holdSetup(const StitchSetup& s) {
    return holdtest::panelToolSetup(s.game, s.targets, s.phaseQuests);
}

class StitchScene : public HoldScene {
public:
    static constexpr std::array<float, 3> kThreadX{-2, 0, 2};
    static constexpr float kFirstY = 1.5f;
    static constexpr float kSecondY = -1.5f;
    static constexpr Vec3 kRest{0, 3.5f, 0};

    explicit StitchScene(StitchSetup s = {}) : HoldScene(holdSetup(s)), setup(s) {
        for (const char* c : {"shell/WoundStichedSound", "shell/BlueDirtSound"}) audio.addClip(c, 60);
        buildPanel();
        tool().panels.itemPanel = panel;
    }

    NeedleControls& controls() const { return *controls_; }
    NeedleScript& script() const { return *needle->get<NeedleScript>(); }
    Node& thread(int k) const { return *threadNodes.at(size_t(k)); }
    bool stitched(int k) const { return thread(k).child(1)->get<Image>()->enabled(); }
    Node& end(int k, int which) const { return *thread(k).childNamed(endName(k, which)); }
    static std::string endName(int k, int which) { return "Collider" + std::to_string(k + 1) + std::to_string(which); }

    // The child drops the needle tool on drawn target `t`, which opens the panel; its start sequence ends.
    void openOn(int t) {
        dropOn(t);
        step(int(NeedleControls::kStartWait / kStep) + 2);
    }
    // Touches the ends named "Collider<k><which>", one after another, as a needle passing through them would.
    void touch(std::initializer_list<std::string> names) {
        for (const std::string& n : names) {
            Node* at = nullptr;
            for (Node* t : threadNodes)
                if (Node* c = t->childNamed(n)) at = c;
            ASSERT_NE(at, nullptr) << n;
            needle->setPosition(at->position());
            step();
            needle->setPosition(kRest);
            step();
        }
    }
    void stitchAll() {
        for (int k = 0; k < setup.threads; ++k) touch({endName(k, 1), endName(k, 2)});
    }
    void wait(double seconds) { step(int(seconds / kStep) + 1); }
    std::string woundState() const { return state(*wound); }

    StitchSetup setup;
    Node* panel = nullptr;
    Node* woundHolder = nullptr;
    Node* wound = nullptr;
    Node* needle = nullptr;
    Node* closeHint = nullptr;
    std::vector<Node*> threadNodes;

private:
    void buildPanel() {
        world.setBuildContext(std::string(contextName(setup.game)));
        world.beginBuild();
        Node& root = world.createNode("StitchingPanel");
        panel = &root;
        woundHolder = &world.createNode("WoundHolder", &root);
        wound = &world.createNode("Wound", woundHolder);
        wound->add<Image>();
        addAnimator(*wound, {"Empty", "FirstStich", "SecondStich", "ThirdStich"});
        for (int k = 0; k < setup.threads; ++k) {
            Node& t = world.createNode("Thread" + std::to_string(k + 1), woundHolder);
            addAnimator(t, {"Empty", "Stiched"});
            world.createNode("Guide", &t).add<Image>();
            world.createNode("Stitch", &t).add<Image>().setEnabled(false);
            for (int which : {1, 2}) {
                Node& e = world.createNode(endName(k, which), &t);
                e.setPosition({kThreadX[size_t(k)], which == 1 ? kFirstY : kSecondY, 0});
                auto& c = e.add<BoxCollider>();
                c.size = {0.4f, 0.4f};
                c.pickable = false;
            }
            threadNodes.push_back(&t);
        }
        needle = &world.createNode("Needle", &root);
        needle->setPosition(kRest);
        needle->add<BoxCollider>().size = {0.3f, 0.3f};
        needle->addComponent(*TypeRegistry::instance().find(twtest::registeredName(setup.game, "NeedleScript")));
        closeHint = &world.createNode("CloseHint", &root);
        controls_ = dynamic_cast<NeedleControls*>(
            root.addComponent(*TypeRegistry::instance().find(twtest::registeredName(setup.game, "NeedleControls"))));
        auto* marker = dynamic_cast<ItemGame*>(root.addComponent(*TypeRegistry::instance().find(twtest::registeredName(setup.game, "ItemGame"))));
        marker->partOfPhase = setup.partOfPhase;
        NeedleControls& n = *controls_;
        n.needleMovementSpeed = 20;
        n.needle = needle;
        n.needleStartPosition = kRest;
        n.woundAnimationHolder = wound->get<Animator>();
        n.closeButtonFinishedAnimationHolder = closeHint;
        n.needleItem = &tool();
        for (Node* t : threadNodes) n.threads.emplace_back(t);
        root.setActive(false);  // closed until the tool opens it
        world.endBuild();
        world.activateBuilt(root);
        step();
    }
    NeedleControls* controls_ = nullptr;
};

}  // namespace tw::game::stitchtest
