/*
 * Drives the drag component of a shelf tool through pointer events and fixed frames, and checks
 * how it is picked up, follows the pointer, is let go and glides home. The shared fixture builds a
 * small scene in a World, and its input helpers queue an event and then step, so a test reads the
 * state after the frame that handled it. Two stub components supply the answers the drag code asks
 * of a tool. Setting up has an order: ItemDragAwake records the current local place and scale as
 * home, and the first step after it reads the top line. The picker fixture adds a level manager
 * with menus, reached through the dentist game's level statics.
 */
#include "game/level/item_drag_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/level/level_manager.h"
#include "game/level/tool_behaviour.h"
#include "game/shell/menu_manager.h"
#include "support/type_names.h"

namespace tw::game {
namespace {

// A tool of any kind whose answers the test sets.
class DragTestTool : public ToolBehaviour {
    TW_COMPONENT(DragTestTool)
public:
    // The defaults describe an unfinished hold-over tool, a combination that can be picked up in
    // the hospital, so most tests need no further setup.
    Kind kind = Kind::HoldOver;
    bool finished = false;
    bool swap = false;
    // The pictures for a tool away from the shelf and for one at home. They matter when swap is
    // on; arriving home then hides the first and shows the second.
    NodeRef away, rest;
    static void describe(TypeBuilder<DragTestTool>&) {}
    Kind toolKind() const override { return kind; }
    bool CheckIfAllItemsAreFinished() const override { return finished; }
    bool swapsGraphics() const override { return swap; }
    Node* activeGraphics() const override { return away.get(); }
    Node* inactiveGraphics() const override { return rest.get(); }
};

// The side tool while parked on its target.
class DragTestParkedTool : public Behaviour, public SelfReturningTool {
    TW_COMPONENT(DragTestParkedTool)
public:
    // While this is true a release neither restores the scale nor starts the way home, because the
    // tool looks after its own return.
    bool busy = true;
    static void describe(TypeBuilder<DragTestParkedTool>&) {}
    bool doingWork() const override { return busy; }
};

}  // namespace
}  // namespace tw::game

// The namespaces are closed around the registrations, which use full names at global scope. Types
// in the unnamed namespace can still be reached this way within the same source file.
TW_REGISTER_AS(tw::game::DragTestTool, "DragTestTool")
TW_REGISTER_AS(tw::game::DragTestParkedTool, "DragTestParkedTool")

namespace tw::game {
namespace {

// A tenth of a second turns speeds into easy fractions: a draggingSpeed of 3 moves the tool 0.3 of
// the way per frame.
constexpr double kFrame = 0.1;
constexpr float kPxPerUnit = 192;  // 1920 px over the camera's 10 units
constexpr float kTopLineY = 3;     // world y of "Canvas/TopLimit"

// The component is registered under a name that depends on the game, so build() has to look it up
// by name instead of adding a fixed type.
std::string dragType(GameId game) { return twtest::registeredName(game, "ItemDragScript"); }

Vec2 screenOf(World& w, Vec3 world) { return w.camera().worldToScreen(world).xy(); }

// A shelf under a tenth-scale parent (so local units differ from world units), a top line and one tool.
class DragTest : public ::testing::Test {
protected:
    World world;
    Node* shelf = nullptr;
    Node* tool = nullptr;
    ItemDragScript* drag = nullptr;
    DragTestTool* kind = nullptr;

    // Can be called again in the same world once the old Canvas and shelf are destroyed. The
    // ASSERTs in here leave just this function, not the calling test. Without a tool, kind keeps
    // its former value.
    void build(GameId game = GameId::Hospital, const std::string& name = "Item1", bool withTool = true) {
        world.setBuildContext(std::string(contextName(game)));  // as the game's scene would
        Node& canvas = world.createNode("Canvas");
        world.createNode("TopLimit", &canvas).setPosition({0, kTopLineY, 0});
        shelf = &world.createNode("Shelf");
        shelf->setLocalScale({0.1f, 0.1f, 1});
        tool = &world.createNode(name, shelf);
        tool->setLocalPosition({-10, -20, 0});  // world (-1, -2)
        // Ten local units are one world unit under the shelf, about 192 px on screen, so a press
        // at the tool's centre hits it.
        tool->add<BoxCollider>().size = {10, 10};
        if (withTool) kind = &tool->add<DragTestTool>();
        const TypeInfo* type = TypeRegistry::instance().find(dragType(game));
        ASSERT_NE(type, nullptr);
        drag = static_cast<ItemDragScript*>(tool->addComponent(*type));
        // Makes sure the variant of the wanted game was created; otherwise a table of games could
        // test one variant over and over.
        ASSERT_EQ(drag->game(), game);
        // After the position is set, because the place at this moment becomes home.
        drag->ItemDragAwake();
        world.step(kFrame);  // first frame: the top line is read
    }
    void press(Vec2 screen) {
        world.input().pushDown(screen);
        world.step(kFrame);
    }
    void pressTool() { press(screenOf(world, tool->position())); }
    void moveTo(Vec2 screen, double dt = kFrame) {
        world.input().pushMove(screen);
        world.step(dt);
    }
    // Lets go wherever the pointer was last, so a test decides the drop point with moveTo.
    void release() {
        world.input().pushUp(world.input().pointerPosition());
        world.step(kFrame);
    }
    // Gives up quietly after maxFrames, 20 s by default, so a tool that does not arrive cannot
    // hang the test. Callers have to check the place or the flag themselves.
    void stepUntilHome(int maxFrames = 200) {
        for (int i = 0; i < maxFrames && drag->returningToStartPosition; ++i) world.step(kFrame);
    }
};

// An eps of 0 asks for exact equality, used where the tool has to snap to a place or must not have
// moved at all.
void expectNear(Vec3 got, Vec3 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST_F(DragTest, SetUpTakesTheShelfPlaceAsHome) {
    build();
    tool->setLocalScale({2, 3, 1});
    tool->setLocalPosition({5, 6, 7});
    // Both flags are raised first, so the checks show that setting up clears them and not that
    // they were already false.
    drag->isHoldingItem = drag->returningToStartPosition = true;
    drag->ItemDragAwake();
    EXPECT_FALSE(drag->isHoldingItem);
    EXPECT_FALSE(drag->returningToStartPosition);
    expectNear(drag->startPosition, {5, 6, 7});
    expectNear(drag->originalScale, {2, 3, 1});
}

TEST_F(DragTest, DragGoalIsCappedAtTheTopLineAfterTheOffset) {
    struct Case {
        const char* what;
        float pointerY, offsetY;
        float wantWorldY;
    };
    // The world's zero lies at 960 px, so the line at 3 units is 960 + 3 * 192 = 1536 px.
    const float line = 960 + kTopLineY * kPxPerUnit;  // 1536 px
    // The cap applies to the sum of pointer and offset. In the last row 1546 - 100 = 1446 px stays
    // below the line and gives about 2.53 units; capping the pointer first would give 1436 px and
    // about 2.48.
    const Case cases[] = {
        {"below the line", 1000, 50, (1050 - 960) / kPxPerUnit},
        {"the offset lifts it over the line", line - 30, 100, kTopLineY},
        {"pointer above the line", line + 200, -50, kTopLineY},
        {"a downward offset is kept under the line", line + 10, -100, (line - 90 - 960) / kPxPerUnit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        drag->draggingSpeed = 1e6f;  // a factor far above 1 is capped: the tool lands on the goal
        drag->offsetVector = {30, c.offsetY, 0};
        pressTool();
        ASSERT_TRUE(drag->isHoldingItem);
        moveTo({540, c.pointerY});
        Vec3 at = tool->position();
        // The pointer is at the middle, 540 px, and the sideways offset of 30 px moves the goal to
        // 570, which is about 0.156 units.
        EXPECT_NEAR(at.x, (570 - 540) / kPxPerUnit, 1e-3);
        EXPECT_NEAR(at.y, c.wantWorldY, 1e-3);
        EXPECT_NEAR(at.z, ItemDragScript::kDragDepth, 1e-3);
        release();
        // The next round builds its own Canvas, and the top line is found by its path, so the old
        // one has to go first.
        world.destroyImmediate(world.find("Canvas"));
        world.destroyImmediate(shelf);
    }
}

TEST_F(DragTest, SomeToolsHaveALowerTopLine) {
    struct Case {
        GameId game;
        const char* name;
        float drop;
    };
    // The drop is in world units and depends on both the game and the tool's name: GasMask has
    // none in the hospital but 2 in the dentist and ear games.
    const Case cases[] = {
        {GameId::Hospital, "Item6", 1.0f},   {GameId::Hospital, "GasMask", 0},    {GameId::Dentist, "GasMask", 2.0f},
        {GameId::Ear, "GasMask", 2.0f},      {GameId::Ear, "Item6", 0},           {GameId::Hand, "Item6", 1.0f},
        {GameId::Hand, "RendgenItem", 1.4f}, {GameId::Foot, "RendgenItem", 1.0f}, {GameId::Foot, "Item6", 1.0f},
        {GameId::Foot, "Item1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(contextName(c.game)) + " " + c.name);
        build(c.game, c.name);
        // A drop of 1 puts the limit at 960 + 2 * 192 = 1344 px instead of 1536.
        EXPECT_NEAR(drag->topLimit.y, 960 + (kTopLineY - c.drop) * kPxPerUnit, 1e-2);
        world.destroyImmediate(world.find("Canvas"));
        world.destroyImmediate(shelf);
    }
}

TEST_F(DragTest, WithoutATopLineTheToolIsNotPinnedToTheBottom) {
    // Has to exist before the step below, since the missing line is reported when the first frame
    // looks for it.
    log::Capture logs;
    Node& other = world.createNode("Other");
    tool = &world.createNode("Item1", &other);
    tool->add<DragTestTool>();
    drag = &tool->add<ItemDragScript>();
    drag->draggingSpeed = 1e6f;
    drag->ItemDragAwake();
    world.step(kFrame);
    EXPECT_TRUE(logs.contains("Canvas/TopLimit"));
    // The tool has no collider here and cannot be pressed, so the hold is set directly; the
    // pointer event supplies the place to follow.
    drag->isHoldingItem = true;
    world.input().pushDown({540, 1800});
    world.step(kFrame);
    // 840 px above the middle is 4.375 units, higher than the usual line at 3, so without a line
    // there is no cap either.
    EXPECT_NEAR(tool->position().y, (1800 - 960) / kPxPerUnit, 1e-3);
}

TEST_F(DragTest, FollowAndGlideHomeMoveAFractionOfTheWayEachFrame) {
    build();
    drag->draggingSpeed = 3;  // 0.3 of the way per 0.1 s frame while held, 0.2 on the way home
    pressTool();
    Vec3 before = tool->position();
    // The goal is taken at the drag depth, so the tool also moves 0.3 of the way in z on this
    // frame.
    Vec3 goal = world.camera().screenToWorld({900, 700, ItemDragScript::kDragDepth});
    moveTo({900, 700});
    expectNear(tool->position(), before + (goal - before) * 0.3f);

    release();  // the release frame already glides
    // Home keeps the recorded x and y but uses the fixed rest depth for z, not the z the tool had
    // on the shelf.
    Vec3 home{drag->startPosition.x, drag->startPosition.y, ItemDragScript::kRestDepth};
    Vec3 from = tool->localPosition();
    world.step(kFrame);
    expectNear(tool->localPosition(), from + (home - from) * 0.2f);
    EXPECT_TRUE(drag->returningToStartPosition);

    // Within 0.2 local units of home the glide snaps there exactly.
    tool->setLocalPosition({home.x + 0.3f, home.y, home.z});
    world.step(kFrame);
    // One frame covers 0.2 of the 0.3 units left, so 0.24 remain, which is still outside the snap
    // range. The next frame would leave 0.192, which is inside it, and so the tool lands exactly
    // on home.
    EXPECT_NEAR(tool->localPosition().x, home.x + 0.24f, 1e-4);
    EXPECT_TRUE(drag->returningToStartPosition);
    world.step(kFrame);
    expectNear(tool->localPosition(), home, 0);
    EXPECT_FALSE(drag->returningToStartPosition);
}

TEST_F(DragTest, AReleaseWithReturnSwitchedOffLeavesTheToolUntilItIsSwitchedOn) {
    build();
    drag->draggingSpeed = 1e6f;
    drag->returnToStartPosition = false;
    pressTool();
    moveTo({800, 900});
    release();
    Vec3 dropped = tool->localPosition();
    for (int i = 0; i < 20; ++i) world.step(kFrame);
    expectNear(tool->localPosition(), dropped, 0);
    // The return stays pending while it is switched off. Switching it on later is enough to start
    // the glide, without another press or release.
    EXPECT_TRUE(drag->returningToStartPosition);

    drag->returnToStartPosition = true;
    stepUntilHome();
    expectNear(tool->localPosition(), {-10, -20, ItemDragScript::kRestDepth});
}

TEST_F(DragTest, PauseDropsTheToolAndSendsItHome) {
    build();
    drag->draggingSpeed = 1e6f;
    drag->scaleWhenGrabbed = true;
    drag->scaleVector = {1.5f, 1.5f, 1};
    pressTool();
    EXPECT_EQ(tool->localScale(), (Vec3{1.5f, 1.5f, 1}));
    moveTo({800, 900});
    // No release is sent in this test: the pause alone has to end the hold, restore the scale and
    // start the way home.
    world.applicationPause(true);
    EXPECT_FALSE(drag->isHoldingItem);
    EXPECT_TRUE(drag->returningToStartPosition);
    EXPECT_EQ(tool->localScale(), (Vec3{1, 1, 1}));
    world.applicationPause(false);
    stepUntilHome();
    expectNear(tool->localPosition(), {-10, -20, ItemDragScript::kRestDepth});
    // The pointer was not lifted by the test, and still the tool must not jump back into the hand
    // after the resume.
    EXPECT_FALSE(drag->isHoldingItem);
}

TEST_F(DragTest, WhichPressesPickTheToolUp) {
    using K = ToolBehaviour::Kind;
    struct Case {
        GameId game;
        bool hasTool;
        K kind;
        bool finished;
        bool grabbed;
    };
    // The hospital picks by kind: hold-over and taping tools until they are finished, potions and
    // bone parts even when finished, stickers and side tools not at all. The dentist and ear rows
    // need a tool component but ignore its kind and state, and the hand row is picked up without
    // one.
    const Case cases[] = {
        {GameId::Hospital, true, K::HoldOver, false, true},   {GameId::Hospital, true, K::HoldOver, true, false},
        {GameId::Hospital, true, K::Taping, false, true},     {GameId::Hospital, true, K::Taping, true, false},
        {GameId::Hospital, true, K::Potion, true, true},      {GameId::Hospital, true, K::BonePart, true, true},
        {GameId::Hospital, true, K::Sticker, false, false},   {GameId::Hospital, true, K::Side, false, false},
        {GameId::Hospital, false, K::HoldOver, false, false}, {GameId::Dentist, true, K::HoldOver, true, true},
        {GameId::Ear, true, K::Sticker, true, true},          {GameId::Ear, true, K::Side, false, true},
        {GameId::Dentist, false, K::HoldOver, false, false},  {GameId::Hand, false, K::HoldOver, false, true},
        {GameId::Foot, true, K::HoldOver, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(contextName(c.game)) + " kind " + std::to_string(int(c.kind)) +
                     (c.hasTool ? "" : " no tool") + (c.finished ? " finished" : ""));
        build(c.game, "Item1", c.hasTool);
        if (kind) {
            kind->kind = c.kind;
            kind->finished = c.finished;
        }
        drag->scaleWhenGrabbed = true;
        drag->scaleVector = {2, 2, 1};
        pressTool();
        EXPECT_EQ(drag->isHoldingItem, c.grabbed);
        // The grab scale has to go with an accepted pick-up, so a refused press leaves the size at
        // 1.
        EXPECT_EQ(tool->localScale().x, c.grabbed ? 2.0f : 1.0f);
        release();
        world.destroyImmediate(world.find("Canvas"));
        world.destroyImmediate(shelf);
        // The tool went with the shelf, and a build without a tool does not reset this pointer; a
        // stale one would be written to at the top of the next round.
        kind = nullptr;
    }
}

TEST_F(DragTest, ReleaseAndHomeRestoreScaleAndGraphicsByGame) {
    struct Case {
        GameId game;
        float releasedScale;  // originalScale is 0.5
        bool swapsAtHome;
    };
    // The hospital and ear games go back to the recorded scale of 0.5 and swap the pictures at
    // home. Hand and foot go to a plain scale of 1 and leave the pictures alone, even though the
    // tool says it swaps.
    const Case cases[] = {
        {GameId::Hospital, 0.5f, true}, {GameId::Ear, 0.5f, true}, {GameId::Hand, 1, false}, {GameId::Foot, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(contextName(c.game));
        build(c.game);
        tool->setLocalScale({0.5f, 0.5f, 1});
        // Run again because build() recorded a scale of 1; without this the original scale would
        // not be 0.5.
        drag->ItemDragAwake();
        Node& away = world.createNode("Away", tool);
        Node& rest = world.createNode("Rest", tool);
        rest.setActive(false);
        kind->swap = true;
        kind->away = &away;
        kind->rest = &rest;
        drag->scaleWhenGrabbed = true;
        drag->scaleVector = {2, 2, 1};
        drag->draggingSpeed = 1e6f;
        drag->returnToStartPosition = false;  // holds the tool where it is dropped, to see the release's scale
        pressTool();
        moveTo({700, 700});
        release();
        EXPECT_EQ(tool->localScale().x, c.releasedScale);
        drag->returnToStartPosition = true;
        stepUntilHome();
        // stepUntilHome can also stop at its frame limit, so the arrival is confirmed before the
        // home state is judged.
        EXPECT_FALSE(drag->returningToStartPosition);
        EXPECT_EQ(tool->localScale().x, c.swapsAtHome ? 0.5f : c.releasedScale);
        EXPECT_EQ(away.activeSelf(), !c.swapsAtHome);
        EXPECT_EQ(rest.activeSelf(), c.swapsAtHome);
        world.destroyImmediate(world.find("Canvas"));
        world.destroyImmediate(shelf);
    }
}

TEST_F(DragTest, AFinishedToolSwapsNoGraphicsWhenTheToolDoesNotSwap) {
    build();
    Node& away = world.createNode("Away", tool);
    kind->away = &away;  // swap stays off
    tool->setLocalPosition({0, 0, 0});
    // The glide is started directly, without a press. The away picture is set, so an unwanted swap
    // on arrival would hide it and be noticed.
    drag->returningToStartPosition = true;
    stepUntilHome();
    EXPECT_TRUE(away.activeSelf());
}

// Dentist copy with the picker: a level manager registered for the dentist game carries the menu manager.
class PickerTest : public DragTest {
protected:
    Node* popup = nullptr;
    MenuManager* menus = nullptr;

    void SetUp() override {
        build(GameId::Dentist);
        Node& ui = world.createNode("Ui");
        popup = &world.createNode("ColorsPopup", &ui);
        popup->setActive(false);
        menus = &ui.add<MenuManager>();
        log::Mute mute;  // this level manager has no level file; it only carries the menu manager
        auto& level = ui.add<LevelManager>();
        level.menuManager = menus;
        // The drag script is given no menu manager of its own; it gets there through the level
        // manager registered for its game in this world.
        levelStatics(world, GameId::Dentist).levelManager = &level;
        drag->selectorType = true;
        drag->selectorTimeDelay = 0.3f;
        drag->selectorPopup = popup;
        drag->draggingSpeed = 1e6f;
        // Set up once more now that the picker fields are filled in; the tool has not moved, so
        // home stays the same.
        drag->ItemDragAwake();
    }
    bool opened() const { return menus->popups.currentPopUpMenu == NodeRef(popup); }
};

TEST_F(PickerTest, AQuickTapNearHomeOpensThePicker) {
    pressTool();
    // The press stores the level time, and the release compares against it. Press and release are
    // one 0.1 s frame apart here, within the allowed 0.3 s.
    EXPECT_NEAR(drag->selectorStartTime, world.timeSinceLevelLoad(), 1e-6);
    release();
    EXPECT_TRUE(opened());
    EXPECT_TRUE(popup->activeSelf());
}

TEST_F(PickerTest, ALongPressOrAFarDragOpensNothing) {
    pressTool();
    world.step(0.2);
    world.step(0.2);  // held longer than selectorTimeDelay
    release();
    EXPECT_FALSE(opened());
    // Back home first, so that the second half differs from a valid tap by its distance and not by
    // where it began.
    stepUntilHome();

    pressTool();
    // 250 local units is 25 world units under the tenth-scale shelf: far off the screen's side.
    moveTo({540 + 26 * kPxPerUnit, 700}, 0.01);
    // The move takes 0.01 s and the release frame 0.1 s, so the time is still within 0.3 s and
    // distance alone rules the tap out.
    release();
    EXPECT_FALSE(opened());
}

TEST_F(PickerTest, ATapJustInsideTheRangeStillCounts) {
    pressTool();
    // 200 local units to the side; the drag depth adds 100 more in z: 224 from home.
    moveTo(screenOf(world, tool->position() + Vec3{20, 0, 0}), 0.01);
    release();
    EXPECT_TRUE(opened());
}

TEST_F(PickerTest, WithoutSelectorTypeATapOpensNothing) {
    // The popup and the delay stay set, so the flag by itself has to keep the picker closed.
    drag->selectorType = false;
    pressTool();
    release();
    EXPECT_FALSE(opened());
}

TEST_F(PickerTest, APauseDropsTheToolWithoutThePicker) {
    pressTool();
    // The tool is still at home and the press is fresh, so a release at this moment would open the
    // picker. A pause goes through the same drop but must not count as a tap.
    world.applicationPause(true);
    EXPECT_FALSE(drag->isHoldingItem);
    EXPECT_FALSE(opened());
}

TEST_F(PickerTest, AParkedSideToolIsNeitherRescaledNorSentHome) {
    // Adding the component is enough: the drag script finds it on the same node and asks whether
    // it is working.
    auto& parked = tool->add<DragTestParkedTool>();
    drag->scaleWhenGrabbed = true;
    drag->scaleVector = {2, 2, 1};
    pressTool();
    moveTo({700, 700});
    release();
    EXPECT_FALSE(drag->isHoldingItem);
    EXPECT_FALSE(drag->returningToStartPosition);
    EXPECT_EQ(tool->localScale().x, 2.0f);

    // Once the side tool is done, a release (or a pause) sends it home as usual.
    parked.busy = false;
    // Called directly with false, and the drop still runs although the hold ended earlier. With
    // the side tool idle, the return and the original scale that the release held back now take
    // effect.
    drag->OnApplicationPause(false);
    EXPECT_TRUE(drag->returningToStartPosition);
    EXPECT_EQ(tool->localScale().x, 1.0f);
}

}  // namespace
}  // namespace tw::game
