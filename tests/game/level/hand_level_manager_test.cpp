// The hand and foot games' level managers: pictures from the per-patient tables, the three phases with the hand
// turning over and the camera ending the treatment, and the foot game's shuffled shelf.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui/image.h"
#include "game/level/foot_level_manager.h"
#include "game/level/hold_item_over_item.h"
#include "level_manager_fixture.h"
#include "support/game_nodes.h"

namespace tw::game::leveltest {
namespace {
using testing::addAsGame;

std::vector<SpriteName> sprites(std::initializer_list<const char*> names) {
    std::vector<SpriteName> out;
    for (const char* n : names) out.push_back({n});
    return out;
}

// One scene of the game, built into a world of its own.
struct FixedScene {
    // Declared before the world and so destroyed after it: build hands the world a pointer to this
    // audio, which must not go first.
    NullAudio audio;
    World world;
    HandLevelManager* manager = nullptr;
    Node *canvas = nullptr, *holder = nullptr, *items = nullptr, *next = nullptr, *previous = nullptr,
         *camera = nullptr, *nextPatient = nullptr, *celebration = nullptr;
    Animator *phases = nullptr, *hand = nullptr;
    std::vector<Image*> fingers, cuts;
    Image *front = nullptr, *back = nullptr, *wound = nullptr;
    std::vector<Node*> shelfTools, marks;

    size_t voices(const std::string& sound) const {
        size_t n = 0;
        for (const auto& v : audio.voices()) n += v.sound == "shell/" + sound;
        return n;
    }
    static std::string sprite(const Image* i) { return i->sprite.name; }

    // A scene of the game: two figures, a front and back picture, three fingers (one table for all) and two cuts
    // (a picture per cut and patient), the buttons, and a shelf of twenty tools and marks in turn.
    void build(GameId game, int patient, std::function<void()> beforeWake = {}) {
        // Call build once per scene: the lists of fingers, cuts, tools and marks are appended to
        // and not cleared, so a second call would leave entries of both builds in them.
        installAudio(world, &audio);
        for (const char* s : {"shell/BigParticle", "shell/CameraSound", "shell/CharacterUnlockedSound"})
            audio.addClip(s, 60);
        audio.addClip(std::string(spriteFolder(game)) + "/Music", 60);
        const std::string context(contextName(game));
        Node& sounds = world.createNode("SoundManager");
        addAsGame(sounds, std::string(gameNamespace(game)) + "::SoundManager");
        globals(world, game).selectedCharacterIndex = patient;

        world.beginBuild();
        canvas = &world.createUiNode("Canvas");
        canvas->setContext(context);
        world.createUiNode("TopLimit", canvas);
        Node& level = world.createUiNode("Level", canvas);
        phases = &level.add<Animator>();
        phases->setController(controller({"Phase1", "Phase1To2", "Phase2To3", "Phase3To2", "Phase2To1"}));
        Node& handNode = world.createUiNode("Hand", canvas);
        hand = &handNode.add<Animator>();
        hand->setController(controller({"HandIdle", "FrontToBackTurn", "BackToFrontTurn"}));
        front = &world.createUiNode("Front", &handNode).add<Image>();
        back = &world.createUiNode("Back", &handNode).add<Image>();
        for (int i = 0; i < 3; ++i) fingers.push_back(&world.createUiNode("Finger" + std::to_string(i), &handNode).add<Image>());
        for (int i = 0; i < 2; ++i) cuts.push_back(&world.createUiNode("Cut" + std::to_string(i), &handNode).add<Image>());
        wound = &world.createUiNode("Wound", &handNode).add<Image>();
        Node& templates = world.createUiNode("Characters", canvas);
        // The figures sit under an inactive node and CharacterHolder starts empty, so a figure the
        // tests find in the holder was put there by the manager.
        templates.setActive(false);
        std::vector<Node*> figures;
        for (int i = 0; i < 2; ++i) {
            Node& c = world.createUiNode("Character" + std::to_string(i), &templates);
            world.createUiNode("AnimationHolder", &c).add<Animator>();
            figures.push_back(&c);
        }
        holder = &world.createUiNode("CharacterHolder", canvas);
        items = &world.createUiNode("Items", canvas);
        for (int i = 0; i < 10; ++i) {
            Node& t = world.createUiNode("Tool" + std::to_string(i), items);
            // The x and z here are values a dealt shelf does not keep: the shuffle test expects a
            // place from the row's table and z 0. An x still at 9000 therefore shows that no
            // shuffle ran. Tools 0 to 4 form the row at -600, tools 5 to 9 the row at -300.
            t.setLocalPosition({9000, i < 5 ? -600.0f : -300.0f, 4});
            addAsGame(t, std::string(gameNamespace(game)) + "::ItemDragScript");
            shelfTools.push_back(&t);
            // Created right after its tool, so tools fall on the even children and marks on the
            // odd ones: Tool3 is child 6 and Mark3 child 7.
            Node& m = world.createUiNode("Mark" + std::to_string(i), items);
            marks.push_back(&m);
        }
        auto button = [&](const char* name, bool active) {
            Node& b = world.createUiNode(name, canvas);
            b.add<CanvasGroup>();
            b.setActive(active);
            return &b;
        };
        next = button("NextPhaseButton", false);
        previous = button("PreviousPhaseButton", true);
        // This button is hidden by its group's alpha while staying active; the next and camera
        // buttons start inactive instead. The phase tests look at both kinds of hiding.
        previous->get<CanvasGroup>()->alpha = 0;
        camera = button("CameraButton", false);
        nextPatient = button("NextPatientButton", false);
        celebration = button("Celebration", false);
        celebration->add<Animator>().setController(controller({"Hidden", "Celebrate"}, 3));

        // The namespace picks the class registered for the game. The cast is unchecked, so each
        // game's LevelManager has to derive from HandLevelManager.
        manager = static_cast<HandLevelManager*>(addAsGame(level, std::string(gameNamespace(game)) + "::LevelManager"));
        // Two tasks open the way out of the first phase and one the way out of the second; the
        // third has none, as the camera button ends it. The phase tests pass the same numbers to
        // finishPhase.
        manager->phaseQuests = {2, 1, 0};
        manager->phasesAnimator = phases;
        manager->handAnimator = hand;
        manager->nextPhaseButton = next;
        manager->previousPhaseButton = previous;
        manager->cameraPhaseButton = camera;
        manager->nextPatientButton = nextPatient;
        manager->celebrationHolder = celebration;
        manager->characterHolder = holder;
        manager->innerItemsHolder = items;
        for (Node* f : figures) manager->characters.emplace_back(f);
        manager->frontHandImageHolder = front;
        manager->handFronts = sprites({"f/front0", "f/front1"});
        manager->backHandImageHolder = back;
        manager->handBacks = sprites({"f/back0", "f/back1"});
        for (Image* f : fingers) manager->fingerImageHolders.emplace_back(f);
        manager->fingers = sprites({"f/finger0", "f/finger1"});
        for (Image* c : cuts) manager->frontHandCutsHolders.emplace_back(c);
        // Two pictures per patient, in holder order: patient 1's second cut is at 1 × 2 + 1 = 3,
        // f/cut1b, so patient 1 needs all four.
        manager->frontHandCuts = sprites({"f/cut0a", "f/cut0b", "f/cut1a", "f/cut1b"});
        manager->sewingWoundImageHolder = wound;
        manager->sewingWoundColours = {{1, 0, 0, 1}, {0, 0, 1, 1}};
        // The last chance to change the wiring: the manager's fields are filled by now but it has
        // not woken, so what is added or removed here is what it wakes to.
        if (beforeWake) beforeWake();
        world.endBuild();
        world.activateBuilt(*canvas);
    }
    // Reports tasks straight to the manager in place of the tools, so the count has to match the
    // phase's entry in phaseQuests for the way on to open.
    void finishPhase(int tasks) {
        for (int i = 0; i < tasks; ++i) manager->completeToolTask();
    }
};

class FixedLevelTest : public ::testing::Test, public FixedScene {};

TEST_F(FixedLevelTest, EachPatientGetsItsOwnPicturesAndFigure) {
    for (int patient : {0, 1}) {
        SCOPED_TRACE(patient);
        // A scene of its own for each patient, hiding the fixture's members, which can take only
        // one build.
        FixedScene scene;
        scene.build(GameId::Hand, patient);
        ASSERT_TRUE(scene.manager->created());
        EXPECT_EQ(levelStatics(scene.world, GameId::Hand).levelManager.get(), scene.manager);
        const std::string p = std::to_string(patient);
        EXPECT_EQ(sprite(scene.front), "f/front" + p);
        EXPECT_EQ(sprite(scene.back), "f/back" + p);
        for (Image* f : scene.fingers) EXPECT_EQ(sprite(f), "f/finger" + p);
        // One picture per cut and patient: patient × holders + holder.
        EXPECT_EQ(sprite(scene.cuts[0]), "f/cut" + p + "a");
        EXPECT_EQ(sprite(scene.cuts[1]), "f/cut" + p + "b");
        EXPECT_EQ(scene.wound->color, scene.manager->sewingWoundColours[size_t(patient)]);
        ASSERT_EQ(scene.holder->childCount(), 1u);
        EXPECT_EQ(scene.manager->characterAnimator.get(), scene.holder->child(0)->child(0)->get<Animator>());
        EXPECT_EQ(scene.manager->phaseQuestsCompleted, (std::vector<int>{0, 0, 0}));
    }
}

TEST_F(FixedLevelTest, AShortPictureTableLeavesTheSceneAsAuthored) {
    // Set up before build so that errors written while the manager wakes are caught.
    ErrorLines errors;
    // Patient 1 needs four cut pictures (two holders); three are too few.
    build(GameId::Hand, 1, [this] { manager->frontHandCuts.pop_back(); });
    EXPECT_FALSE(manager->created());
    EXPECT_FALSE(levelStatics(world, GameId::Hand).levelManager);
    // The front table is complete, yet its picture stays empty too: one short table has to stop
    // the whole setup, not just the cuts.
    EXPECT_EQ(sprite(front), "");
    EXPECT_EQ(holder->childCount(), 0u);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("frontHandCuts has 3 pictures, patient 1 needs 4"), std::string::npos);
    // Its buttons then do nothing.
    manager->NextPhaseClicked();
    manager->CameraButtonPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 0);
    EXPECT_FALSE(nextPatient->activeSelf());
}

TEST_F(FixedLevelTest, APatientWithoutAFigureSetsNothingUp) {
    ErrorLines errors;
    build(GameId::Foot, 2);
    EXPECT_FALSE(manager->created());
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(shelfTools[0]->localPosition().x, 9000);  // no shuffle either
}

// A game and whether its figure is switched off while the back is showing: the cases below expect
// the Hand figure to stay and the Foot figure to go.
struct TurnCase {
    GameId game;
    bool figureHidesOnTheBack;
};

class FixedLevelPhases : public FixedLevelTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(FixedLevelPhases, FrontThenBackThenTheCamera) {
    const TurnCase c = GetParam();
    build(c.game, 0);
    ASSERT_TRUE(manager->created());
    Node* figure = holder->child(0);
    // Looks at the group alone, not at whether the node is active, so the next and camera buttons
    // get a separate activeSelf check.
    auto visible = [](Node* n) { return n->get<CanvasGroup>()->alpha == 1 && n->get<CanvasGroup>()->interactable; };

    finishPhase(2);
    EXPECT_TRUE(next->activeSelf());
    manager->NextPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 1);
    EXPECT_TRUE(visible(previous));
    EXPECT_EQ(phases->currentStateName(), "Phase1To2");
    EXPECT_EQ(hand->currentStateName(), "FrontToBackTurn");
    EXPECT_EQ(figure->activeSelf(), !c.figureHidesOnTheBack);
    // The back is not skipped: the way on waits for its tasks.
    EXPECT_FALSE(next->activeSelf());
    finishPhase(1);
    EXPECT_TRUE(next->activeSelf());

    manager->NextPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 2);
    EXPECT_FALSE(visible(next));
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_TRUE(visible(camera));
    EXPECT_EQ(phases->currentStateName(), "Phase2To3");

    // Back to the front and forward again: every button as it was.
    manager->PreviousPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 1);
    EXPECT_TRUE(visible(next));
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_EQ(phases->currentStateName(), "Phase3To2");
    manager->PreviousPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 0);
    EXPECT_FALSE(visible(previous));
    EXPECT_EQ(phases->currentStateName(), "Phase2To1");
    EXPECT_EQ(hand->currentStateName(), "BackToFrontTurn");
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    manager->PreviousPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 0);

    // No tasks are reported again: both phases were finished earlier and going back does not undo
    // them, so two clicks reach the camera.
    manager->NextPhaseClicked();
    manager->NextPhaseClicked();
    EXPECT_EQ(nextPatient->activeSelf(), false);
    manager->CameraButtonPhaseClicked();
    EXPECT_EQ(voices("CameraSound"), 1u);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(nextPatient->activeSelf());
    for (int i = 0; i < 40; ++i) world.step(kFrame);
    EXPECT_TRUE(celebration->activeSelf());
    EXPECT_EQ(celebration->get<Animator>()->currentStateName(), "Celebrate");
}

TEST_P(FixedLevelPhases, TheTurnButtonTurnsTheHandOnly) {
    const TurnCase c = GetParam();
    build(c.game, 1);
    Node* figure = holder->child(0);
    manager->ToggleTurnHandButton();  // resting: neither turn is playing
    EXPECT_EQ(hand->currentStateName(), "HandIdle");
    // Put into a turn by hand, since the button chooses the opposite of the turn that is showing:
    // from BackToFrontTurn it goes to FrontToBackTurn, and the next press reverses that.
    hand->play("BackToFrontTurn");
    manager->ToggleTurnHandButton();
    EXPECT_EQ(hand->currentStateName(), "FrontToBackTurn");
    EXPECT_EQ(figure->activeSelf(), !c.figureHidesOnTheBack);
    manager->ToggleTurnHandButton();
    EXPECT_EQ(hand->currentStateName(), "BackToFrontTurn");
    EXPECT_TRUE(figure->activeSelf());
}

// The last argument names each case after its game's context. GoogleTest needs these names to be
// distinct and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Games, FixedLevelPhases,
                         ::testing::Values(TurnCase{GameId::Hand, false}, TurnCase{GameId::Foot, true}),
                         [](const auto& info) { return std::string(contextName(info.param.game)); });

// The foot shelf: twenty children, tools at the even places. Every seed deals each row as some order of its
// five places; over enough seeds every one of the 120 orders turns up, and each tool's done mark follows it.
TEST(FootShuffle, EverySeedDealsAnOrderAndEveryOrderIsDealt) {
    std::set<std::vector<int>> firstRows, secondRows;
    // If the orders are equally likely, one row needs about 120 × 5.37, or 644, deals on average
    // to show all 120, so 3000 leaves wide room; the loop ends early once both rows are complete.
    // The seeds are fixed, so failures can be repeated.
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        FixedScene scene;
        // Seeded before build, because the shelf is dealt while the manager wakes.
        scene.world.random().seed(seed);
        std::vector<Node*> doneMarks;
        scene.build(GameId::Foot, 0, [&] {
            for (size_t i = 0; i < scene.shelfTools.size(); ++i) {
                auto* hold = static_cast<HoldItemOverItem*>(addAsGame(*scene.shelfTools[i], "FootDoctor::HoldItemOverItem"));
                // These tools have no targets, so none are asked for; the component is here to tie
                // each tool to its done mark before the deal.
                hold->targets.targetItemsCountMin = hold->targets.targetItemsCountMax = 0;
                hold->finishing.itemDoneMark = &scene.marks[i]->add<Animator>();
            }
        });
        ASSERT_TRUE(scene.manager->created());
        std::vector<int> rows[2];
        for (size_t i = 0; i < scene.shelfTools.size(); ++i) {
            Node* tool = scene.shelfTools[i];
            const Vec3 at = tool->localPosition();
            const bool first = i < 5;
            EXPECT_EQ(at.y, first ? -600 : -300);
            EXPECT_EQ(at.z, 0);
            const auto& xs = first ? FootLevelManager::kFirstRowX : FootLevelManager::kSecondRowX;
            // An exact comparison: the tool must stand on one of the row's own x values, not near
            // one. The index found is what gets recorded, so a first tool at xs[2] puts 2 at the
            // front of its row.
            auto place = std::find(xs.begin(), xs.end(), at.x);
            ASSERT_NE(place, xs.end()) << "seed " << seed << " tool " << i << " at " << at.x;
            rows[first ? 0 : 1].push_back(int(place - xs.begin()));
            // The mark sits 40 further along x and 35 less in y: a first-row tool at y -600 has
            // its mark at -635.
            EXPECT_EQ(scene.marks[i]->localPosition().x, at.x + 40);
            EXPECT_EQ(scene.marks[i]->localPosition().y, at.y - 35);
            // Home is where it was dealt.
            EXPECT_EQ(tool->get<ItemDragScript>()->startPosition.x, at.x);
        }
        for (auto& row : rows) {
            // Sorted in a copy, because the dealt order itself goes into the set below. Two tools
            // sharing a place would give, say, 0, 0, 2, 3, 4 and fail.
            std::vector<int> sorted = row;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4})) << "seed " << seed;
        }
        firstRows.insert(rows[0]);
        secondRows.insert(rows[1]);
        if (firstRows.size() == 120 && secondRows.size() == 120) break;
    }
    EXPECT_EQ(firstRows.size(), 120u);
    EXPECT_EQ(secondRows.size(), 120u);
}

TEST(FootShuffle, TheSameSeedDealsTheSameShelf) {
    auto deal = [](uint32_t seed) {
        FixedScene scene;
        scene.world.random().seed(seed);
        scene.build(GameId::Foot, 0);
        std::vector<float> xs;
        for (Node* t : scene.shelfTools) xs.push_back(t->localPosition().x);
        return xs;
    };
    EXPECT_EQ(deal(7), deal(7));
    // Two different seeds can deal alike; 7 and 8 are a pair expected not to, so a change to the
    // random generator or to the dealing could call for another pair.
    EXPECT_NE(deal(7), deal(8));
}

}  // namespace
}  // namespace tw::game::leveltest
