// The grown-up gate in front of every link out, and the parents' corner behind it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/grown_up_gate.h"
#include "game/meta/rate.h"
#include "game/meta/parents_corner.h"
#include "game/shell/anim_events.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"
#include "game/variants/store_keys.h"
#include "meta_fixture.h"
#include "support/grown_up_answer.h"

namespace tw::game {
namespace {

// Checks that the gate stands between a child and each tested link out, and that the parents'
// corner opens and works only after a right answer. GateTest asks through GrownUpGate::ask with an
// action that counts its runs, then answers by clicking the gate's key buttons, so a test compares
// the count or the list of opened URLs before and after. ParentsCornerTest builds the corner's
// prefab, opens it through the same gate, and then reads its toggles against the platform, the
// store and the sound manager. Each fixture owns one MetaWorld, and tests that need another scene
// clear it before they build.
class GateTest : public ::testing::Test {
protected:
    GateTest() { EXPECT_TRUE(t.build("Dentist", R"({ "name": "Empty" })")); }
    GrownUpGate* gate() { return twtest::openGrownUpGate(t.world); }
    void press(int digit) {
        Node* keys = findNamed(t.world, GrownUpGate::kNodeName)->find(GrownUpGate::kKeys);
        keys->childNamed("Key" + std::to_string(digit))->get<Button>()->click();
    }
    // A digit that is not the next one asked.
    static int wrong(int right) { return right % 9 + 1; }

    test::MetaWorld t;
    int runs = 0;
    std::function<void()> action = [this] { ++runs; };
};

TEST_F(GateTest, OnlyTheNumbersInTheirOrderRunTheActionAndOnlyOnce) {
    enum Step { Right, Wrong, Close, Back };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int runs;
    };
    const Case cases[] = {
        {"the three numbers in order", {Right, Right, Right}, 1},
        {"a wrong first number", {Wrong}, 0},
        {"a wrong last number", {Right, Right, Wrong}, 0},
        {"the close button", {Right, Close}, 0},
        {"the back key", {Right, Back}, 0},
    };
    // The cases share one world, so each starts by setting the count to zero and relies on the
    // case before it having left the gate closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs = 0;
        ASSERT_TRUE(GrownUpGate::ask(t.world, action, "a test"));
        GrownUpGate* g = gate();
        ASSERT_NE(g, nullptr);
        // A copy, so the digits of this question are still at hand after the gate has closed.
        GateQuestion q = g->question();
        size_t next = 0;
        for (Step s : c.steps) {
            if (s == Close) {
                findNamed(g->node(), "CloseButton")->get<Button>()->click();
            } else if (s == Back) {
                // The back key is only queued here; the gate sees it when the next frame runs. The
                // close button's click needs no frame.
                t.world.input().pushBack();
                t.run(t.kFrame);
            } else {
                // The position moves on only with number presses. For the digits 7, 2, 9 the steps
                // Right, Right, Wrong press 7, 2 and then 1, because wrong() is right % 9 + 1: it
                // turns 9 into 1 and 2 into 3, and so stays within the keys 1 to 9.
                int d = q.digits[next];
                press(s == Right ? d : wrong(d));
                ++next;
            }
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(gate(), nullptr) << "the gate closes after every answer";
        // Closing hides the node and leaves it in the tree, which is why g can still be used
        // below.
        EXPECT_FALSE(findNamed(t.world, GrownUpGate::kNodeName)->activeSelf());
        // Keys tapped on a closed gate do nothing more.
        for (int d : q.digits) g->Press(d);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(GateTest, EachAskHasAFreshQuestionWrittenInWords) {
    // Holds the digits in their order, so 7, 2, 9 and 9, 2, 7 count as two different questions.
    std::set<std::array<int, 3>> seen;
    for (int i = 0; i < 12; ++i) {
        GrownUpGate::ask(t.world, action, "a test");
        const GateQuestion& q = gate()->question();
        // The set drops repeats and sorts: a size of 3 means that no digit comes twice, and its
        // two ends are the smallest and largest digit to hold against the range 1 to 9.
        std::set<int> distinct(q.digits.begin(), q.digits.end());
        EXPECT_EQ(distinct.size(), 3u);
        EXPECT_GE(*distinct.begin(), 1);
        EXPECT_LE(*distinct.rbegin(), 9);
        seen.insert(q.digits);
        const Text* text = gate()->node().find(GrownUpGate::kQuestion)->get<Text>();
        EXPECT_EQ(text->text, q.words());
        EXPECT_EQ(text->text.find_first_of("0123456789"), std::string::npos) << "no numerals to match by eye";
        // Closes without an answer, so twelve rounds must leave the action's count at zero.
        gate()->Close();
    }
    // Three different digits from 1 to 9 can be ordered in 9 * 8 * 7 = 504 ways. At least 9 of the
    // 12 questions must differ, which leaves room for up to three repeats.
    EXPECT_GT(seen.size(), 8u);
    EXPECT_EQ((GateQuestion{{7, 2, 9}}.words()), "seven, two, nine");
    EXPECT_EQ(runs, 0);
}

TEST_F(GateTest, ANewerAskReplacesTheWaitingAction) {
    int first = 0;
    GrownUpGate::ask(t.world, [&] { ++first; }, "the first");
    // Asked while the first question is still open, so a single answer has to decide which of the
    // two actions runs.
    GrownUpGate::ask(t.world, action, "the second");
    ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(runs, 1);
    // One gate over the scene, made once.
    EXPECT_EQ(t.at("Canvas")->childNamed(GrownUpGate::kNodeName), findNamed(t.world, GrownUpGate::kNodeName));
}

TEST_F(GateTest, TheSettingOffRunsTheActionAtOnce) {
    // The setting is given when a platform is built, so the world needs a new one. The services
    // must point at the new platform before the next ask, since the old one is gone from here on.
    t.platform.reset();
    DesktopPlatformOptions o;
    o.headless = true;
    o.settings.grownUpGate = false;
    t.platform = std::make_unique<DesktopPlatform>(t.world, o);
    t.world.services().platform = t.platform.get();
    EXPECT_TRUE(GrownUpGate::ask(t.world, action, "a test"));
    EXPECT_EQ(runs, 1);
    // The lookup also finds hidden nodes, so a null result means that no gate was made at all, not
    // just that none is showing.
    EXPECT_EQ(findNamed(t.world, GrownUpGate::kNodeName), nullptr);
}

TEST_F(GateTest, WithoutAPlaceToShowItNothingRuns) {
    t.clear();
    // Must exist before the ask to catch its message. The message names the third argument of ask,
    // here "the store page".
    log::Capture logged;
    EXPECT_FALSE(GrownUpGate::ask(t.world, action, "the store page"));
    EXPECT_TRUE(logged.contains("the store page is not opened"));
    EXPECT_EQ(runs, 0);
}

// A button in a scene file, gated by a GrownUpAction beside it: its bindings wait for the answer.
TEST_F(GateTest, AGrownUpActionHoldsBackTheButtonsBindings) {
    // The fixture has already built a Dentist scene; it has to go before the HandDoctor one is
    // built.
    t.clear();
    ASSERT_TRUE(t.build("HandDoctor", R"(
        { "name": "Link", "components": [
            { "type": "Button", "onClick": [ { "target": "Canvas/Link", "op": "OpenUrl",
                                               "arg": "https://example.org/more" } ] },
            { "type": "HandDoctor::AnimEvents" },
            { "type": "GrownUpAction", "what": "more games" } ] })"));
    t.run(t.kFrame);
    t.at("Canvas/Link")->get<Button>()->click();
    EXPECT_TRUE(t.platform->openedUrls().empty());
    ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
    // The animation link asks the gate too: one more answer, then it opens, once.
    ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
    // Comparing the whole list, not just looking for the address, also catches a link that opens
    // twice.
    EXPECT_EQ(t.platform->openedUrls(), std::vector<std::string>{"https://example.org/more"});
}

// Every way out of the game: nothing opens until a grown-up answered, and a wrong answer opens nothing.
TEST_F(GateTest, NoLinkOpensWithoutAGrownUp) {
    struct Way {
        const char* name;
        const char* context;
        std::string scene;  // a child of Canvas
        std::function<void(test::MetaWorld&)> tap;
    };
    const Way ways[] = {
        {"the rate button", "Dentist", R"({ "name": "Menu", "components": [ { "type": "DentistDoctor::MenuManager" } ] })",
         [](test::MetaWorld& w) {
             globals(w.world, GameId::Dentist).applicationID = "com.tumbleward.kids";
             w.at("Canvas/Menu")->get<MenuManager>()->RateButtonClicked();
         }},
        {"the rate prompt's fifth star", "Dentist",
         R"({ "name": "PopUps", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [
              { "prefab": "Shell/RatePopup", "components": [ { "type": "DentistDoctor::Rate" } ] } ] })",
         [](test::MetaWorld& w) {
             w.at("Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG5")
                 ->get<Button>()
                 ->click();
         }},
        {"an animation's link", "HandDoctor",
         R"({ "name": "Events", "components": [ { "type": "HandDoctor::AnimEvents" } ] })",
         [](test::MetaWorld& w) { w.at("Canvas/Events")->get<AnimEvents>()->OpenUrl("https://example.org/x"); }},
    };
    for (const Way& way : ways) {
        // Both answers start from a freshly built scene, the wrong one first.
        for (bool answerRight : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (answerRight ? ", answered" : ", a wrong number"));
            t.clear();
            // The rating state is reset along with the scene, so that a star given in one round
            // cannot change what the rate prompt does in the next.
            t.world.resetState<RateState>("Dentist");
            ASSERT_TRUE(t.build(way.context, way.scene));
            t.run(t.kFrame);
            // The list of opened URLs grows over the rounds, so each round compares with its own
            // starting size.
            size_t before = t.platform->openedUrls().size();
            way.tap(t);
            t.run(0.2);
            EXPECT_EQ(t.platform->openedUrls().size(), before);
            ASSERT_NE(gate(), nullptr);
            if (answerRight) {
                ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
            } else {
                // One wrong number is enough: the gate closes on it without waiting for the other
                // two.
                press(wrong(gate()->question().digits[0]));
            }
            // Leaves time for a link that opens some time after the answer, and in the
            // wrong-number round would also reveal one that opens late.
            t.run(1.5);
            EXPECT_EQ(t.platform->openedUrls().size(), before + (answerRight ? 1 : 0));
        }
    }
}

// ---- The parents' corner ----------------------------------------------------------------------------------------

class ParentsCornerTest : public ::testing::Test {
protected:
    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow. The corner is looked up after the first frame has run.
    ParentsCornerTest() {
        EXPECT_TRUE(t.build("Dentist", R"({ "name": "PopUps", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "size": [0, 0], "children": [ { "prefab": "Shell/ParentsCorner" } ] })"));
        t.run(t.kFrame);
        corner = t.at("Canvas/PopUps/ParentsCorner")->get<ParentsCorner>();
    }
    // Paths are relative to the corner's own node, as the ParentsCorner constants are.
    Node* part(const char* path) { return corner->node().find(path); }
    std::string label(const char* toggle) { return part(toggle)->childNamed("Label")->get<Text>()->text; }
    void tap(const char* path) { part(path)->get<Button>()->click(); }
    bool shown() { return corner->node().activeSelf(); }

    test::MetaWorld t;
    ParentsCorner* corner = nullptr;
};

TEST_F(ParentsCornerTest, OpensOnlyBehindTheGate) {
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(shown());
    corner->AskToOpen();
    EXPECT_FALSE(shown());
    // Closing the gate unanswered must drop the request, so the corner stays hidden.
    twtest::openGrownUpGate(t.world)->Close();
    EXPECT_FALSE(shown());

    corner->AskToOpen();
    ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
    EXPECT_TRUE(shown());
    tap(ParentsCorner::kCloseButton);
    EXPECT_FALSE(shown());

    // Opens the corner a second time, which also shows that closing it by its button does not use
    // it up.
    corner->AskToOpen();
    ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
    t.world.input().pushBack();
    t.run(t.kFrame);
    EXPECT_FALSE(shown()) << "the back key closes the corner";
}

TEST_F(ParentsCornerTest, AllowingRemindersLetsThemShow) {
    corner->AskToOpen();
    ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
    EXPECT_EQ(label(ParentsCorner::kRemindersToggle), "Off");

    // A reminder scheduled before the grown-up allowed them is dropped unseen when due.
    const LocalDateTime now = t.world.wallClock().now();
    t.platform->scheduleNotification(11223310, "Tumbleward", "Come back!", now.addSeconds(60));
    EXPECT_TRUE(t.platform->deliverDue(now.addSeconds(60)).empty());

    tap(ParentsCorner::kRemindersToggle);
    EXPECT_TRUE(t.platform->notificationsAllowed());
    EXPECT_EQ(label(ParentsCorner::kRemindersToggle), "On");
    EXPECT_EQ(part(ParentsCorner::kRemindersToggle)->get<Image>()->sprite.name, ParentsCorner::kOnSprite);
    t.platform->scheduleNotification(11223310, "Tumbleward", "Come back!", now.addSeconds(120));
    // A reminder is due at its exact second. The count of 1 also means that the one dropped at 60
    // seconds has not come back.
    EXPECT_EQ(t.platform->deliverDue(now.addSeconds(120)).size(), 1u);

    tap(ParentsCorner::kRemindersToggle);
    EXPECT_FALSE(t.platform->notificationsAllowed());
    EXPECT_EQ(label(ParentsCorner::kRemindersToggle), "Off");
}

TEST_F(ParentsCornerTest, SoundAndMusicSwitchApartAndAreStored) {
    corner->AskToOpen();
    ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
    EXPECT_EQ(label(ParentsCorner::kSoundToggle), "On");
    EXPECT_EQ(label(ParentsCorner::kMusicToggle), "On");

    tap(ParentsCorner::kMusicToggle);
    EXPECT_EQ(t.store->getInt(keys::kMusicOn), 0);
    // Music goes off while sound stays on, so the two toggles must not share a stored value.
    EXPECT_FALSE(SoundManager::musicOn(t.world, GameId::Dentist));
    EXPECT_TRUE(SoundManager::soundOn(t.world, GameId::Dentist));
    EXPECT_EQ(label(ParentsCorner::kMusicToggle), "Off");

    tap(ParentsCorner::kSoundToggle);
    EXPECT_EQ(t.store->getInt(keys::kSoundOn), 0);
    EXPECT_EQ(label(ParentsCorner::kSoundToggle), "Off");
    EXPECT_EQ(part(ParentsCorner::kSoundToggle)->get<Image>()->sprite.name, ParentsCorner::kOffSprite);
}

}  // namespace
}  // namespace tw::game
