// The dressing that ends a treatment: refused with the last two tools blinking until both are finished, then
// the patient dressed once, counted once, and the dressed look kept at the end of the level.
#include <gtest/gtest.h>

#include <string>

#include "game/level/dressing_item.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::holdtest {
namespace {

// The hold scene's tool as the dressing: drag-to-place onto its one target, the patient ("DressingPlace"),
// with two more tools on the shelf handed over as the last two, each with one spot of its own.
class DressingScene : public HoldScene {
public:
    explicit DressingScene(std::vector<int> phaseQuests = {1, 1})
        : HoldScene({.candidates = 1, .countMin = 1, .countMax = 1, .phaseQuests = std::move(phaseQuests),
                     .configure = [](HoldItemOverItem& h) {
                         h.placement.justDragToAppropriatePlace = true;
                         h.targets.allTargetItems[0]->setName(DressingItem::kPlace);
                     }}) {
        Node& holder = world.createNode("CharacterHolder", world.find("Level"));
        Node& figure = world.createNode("Character0", &holder);
        picture = &world.createNode("AnimationHolder", &figure);
        addAnimator(*picture, {"CharacterIdle", "CharacterClothes", "CharacterHappy", "CharacterSad"});
        level().characterHolder = &holder;
        level().characterAnimator = picture->get<Animator>();
        for (int k = 0; k < 2; ++k) lastTools[k] = &lastTool(k == 0 ? "Cream" : "Towel", float(30 + 3 * k));

        Node& shelfPicture = world.createNode("Picture", &toolNode());
        dressing = dynamic_cast<DressingItem*>(addGameClass(toolNode(), "DressingItem"));
        dressing->itemImageHolder = &shelfPicture.add<Image>();
        dressing->takeLastTwoItem(0, lastTools[0]);
        dressing->takeLastTwoItem(1, lastTools[1]);
        dressing->takeDressingSprite({"hospital/level/dressing_0"});
        dressing->takeTutorialSprite({"hospital/level/dressing_0"});
        step();
    }

    void finishLastTool(int k) { lastTools[k]->get<HoldItemOverItem>()->targets.itemsDone.assign(1, true); }
    Node& place() const { return spot(0); }
    std::string pictureState() const { return state(*picture); }
    bool allDone() { return levelStatics(world, GameId::Hospital).allItemsDone; }
    // Presses the dressing, puts it on the patient for a few frames and takes it off again.
    void dressOnce() {
        press();
        moveOnto(place());
        step(3);
        moveHome();
        step(2);
    }

    DressingItem* dressing = nullptr;
    Node* picture = nullptr;
    Node* lastTools[2] = {};

private:
    Node& lastTool(const std::string& name, float x) {
        Node& s = world.createNode(name + "Spot", spotsHolder);
        s.setPosition({x, 3, 0});
        s.add<BoxCollider>().size = {1, 1};
        Node& t = world.createNode(name, shelf);
        auto* h = dynamic_cast<HoldItemOverItem*>(addGameClass(t, "HoldItemOverItem"));
        h->targets.allTargetItems.push_back(&s);
        h->targets.targetItemsCountMin = h->targets.targetItemsCountMax = 1;
        h->SetItemAwake();
        h->visuals.anim = &addAnimator(t, {(name + "Idle").c_str(), "ItemBlinking"});
        return t;
    }
};

TEST(DressingItem, RefusedUntilTheLastTwoToolsAreDoneAndTheUnfinishedOnesBlinkWhileTouching) {
    DressingScene s;
    s.finishLastTool(1);
    EXPECT_FALSE(DressingItem::placingAllowed(s.toolNode()));
    EXPECT_TRUE(DressingItem::placingAllowed(*s.lastTools[0]));  // no dressing there

    s.press();
    s.moveOnto(s.place());
    s.step(3);
    EXPECT_EQ(s.state(*s.lastTools[0]), "ItemBlinking");
    EXPECT_EQ(s.state(*s.lastTools[1]), "TowelIdle") << "a finished tool does not blink";
    EXPECT_EQ(s.pictureState(), "CharacterIdle");
    EXPECT_FALSE(s.allDone());
    EXPECT_FALSE(s.tool().CheckIfAllItemsAreFinished());
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0);
    EXPECT_EQ(s.voices("DressingSound"), 0u);

    s.moveHome();
    s.step(2);
    EXPECT_EQ(s.state(*s.lastTools[0]), "CreamIdle") << "the blinking ends with the contact";
}

TEST(DressingItem, BothDoneDressesThePatientOnceAndCountsTheToolOnce) {
    DressingScene s;
    s.finishLastTool(0);
    s.finishLastTool(1);
    EXPECT_TRUE(DressingItem::placingAllowed(s.toolNode()));
    EXPECT_EQ(s.dressing->itemImageHolder->sprite.name, "hospital/level/dressing_0");
    EXPECT_EQ(s.tool().hints.thisItemTutorialImage.name, "hospital/level/dressing_0");

    s.dressOnce();
    EXPECT_EQ(s.pictureState(), "CharacterClothes");
    EXPECT_TRUE(s.dressing->alreadyDressed);
    EXPECT_TRUE(s.allDone());
    EXPECT_TRUE(s.tool().CheckIfAllItemsAreFinished());
    EXPECT_FALSE(s.drag().isHoldingItem) << "the placed dressing lets go";
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
    EXPECT_EQ(s.voices("DressingSound"), 1u);

    s.dressOnce();  // a finished dressing is not taken up again, and a second touch changes nothing
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
    EXPECT_EQ(s.voices("DressingSound"), 1u);
}

TEST(DressingItem, ADressingNotInTheHandNeverDresses) {
    // Gliding home over the patient must not dress without counting: the last phase could never end.
    DressingScene s;
    s.finishLastTool(0);
    s.finishLastTool(1);
    s.moveOnto(s.place());
    s.step(3);
    EXPECT_EQ(s.pictureState(), "CharacterIdle");
    EXPECT_FALSE(s.dressing->alreadyDressed);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0);
}

TEST(DressingItem, TheDressedLookStaysWhenTheLastPhaseEnds) {
    DressingScene s({1});
    s.finishLastTool(0);
    s.finishLastTool(1);
    s.dressOnce();
    s.step(5);
    EXPECT_EQ(s.pictureState(), "CharacterClothes") << "the level end must not undress the patient";

    DressingScene plain({1});  // a level without a dressing cheers at its end
    plain.level().completeToolTask();
    EXPECT_EQ(plain.pictureState(), "CharacterHappy");
}

}  // namespace
}  // namespace tw::game::holdtest
