// The rate prompt (stars, decline, store page, the stored answer) and the hospital game's reminder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/meta/notifications_manager.h"
#include "game/meta/play_time.h"
#include "game/meta/rate.h"
#include "game/meta/store_link.h"
#include "game/shell/menu_manager.h"
#include "game/variants/store_keys.h"
#include "meta_fixture.h"
#include "support/grown_up_answer.h"
#include "support/temp_dir.h"

namespace tw::game {
namespace {

constexpr const char* kPopup = "Canvas/PopUps/PopUpRate";
// Ends in a slash so that tapStar can append the star's node name, such as StarBG3.
constexpr const char* kStars = "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/";

// Gives the JSON of one node for MetaWorld::build to hang under the canvas. The type is put on the
// prefab's root and selects a game's own prompt, for example "HandDoctor::Rate". The anchors from
// 0 to 1 with size 0 stretch the holder over its whole parent.
std::string popupScene(const std::string& type) {
    return R"({ "name": "PopUps", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [
                { "prefab": "Shell/RatePopup", "components": [ { "type": ")" +
           type + R"(" } ] } ] })";
}

// Keeps one world for the whole test, in which open() can replace the popup several times. Store,
// platform and clock live on between the calls, while `rate` belongs to the scene built last and
// must not be used once that scene is cleared.
class RateTest : public ::testing::Test {
protected:
    // The default argument lets gtest create the fixture without arguments, while a derived
    // fixture can pass another application id. The null store makes MetaWorld use one in memory.
    explicit RateTest(std::string appId = "com.tumbleward.kids") : t({2026, 3, 4, 10, 0, 0}, nullptr, appId) {}
    void open(const std::string& type = "Rate", const std::string& context = "Hospital") {
        // Drops the earlier popup first, so that the path lookup below cannot find the old one.
        t.clear();
        ASSERT_TRUE(t.build(context, popupScene(type)));
        t.run(t.kFrame);
        // The lookup by the common type has to find each game's own prompt as well, so one pointer
        // serves them all.
        rate = t.at(kPopup)->get<Rate>();
        ASSERT_NE(rate, nullptr);
    }
    // Stars are numbered from 1, as in their node names, and the click goes through the button of
    // the prefab.
    void tapStar(int n) { t.at(std::string(kStars) + "StarBG" + std::to_string(n))->get<Button>()->click(); }
    std::vector<bool> starsShown() {
        std::vector<bool> out;
        // Rate::kStars is the number of stars; the plain kStars of this test is a node path.
        for (int n = 1; n <= Rate::kStars; ++n) out.push_back(rate->star(n)->get<Image>()->enabled());
        return out;
    }
    bool popupOpen() { return t.at(kPopup)->activeInHierarchy(); }

    test::MetaWorld t;
    Rate* rate = nullptr;
};

TEST_F(RateTest, EachStarStoresTheAnswerAndOnlyHighStarsOpenTheStore) {
    for (int n = 1; n <= Rate::kStars; ++n) {
        SCOPED_TRACE("star " + std::to_string(n));
        // The answer sits both in the store and in the world's RateState, so both are reset to
        // give each star an unanswered prompt.
        t.store->deleteAll();
        t.world.resetState<RateState>("Hospital");
        // The platform keeps its list of opened links through the loop, so the growth is compared
        // and not the total.
        size_t openedBefore = t.platform->openedUrls().size();
        open();
        ASSERT_TRUE(popupOpen());
        EXPECT_EQ(starsShown(), std::vector<bool>(5, false));

        tapStar(n);
        // Saved at the tap, before anything else happens.
        EXPECT_EQ(t.store->describe(keys::kAlreadyRated), "int 1");
        // A store that is not dirty has nothing waiting for a later save.
        EXPECT_FALSE(t.store->dirty());
        EXPECT_EQ(rateState(t.world, GameId::Hospital).alreadyRated, 1);
        std::vector<bool> shown(5, false);
        // Star n lights all stars up to itself: a tap on 3 gives three lit and two dark ones.
        for (int i = 0; i < n; ++i) shown[size_t(i)] = true;
        EXPECT_EQ(starsShown(), shown);
        // Stars 4 and 5 lead to the store page; 1 to 3 must not even bring up the question for a
        // grown-up.
        bool liked = n >= 4;
        // The store step waits for a grown-up.
        EXPECT_EQ(t.platform->openedUrls().size(), openedBefore);
        EXPECT_EQ(twtest::openGrownUpGate(t.world) != nullptr, liked);
        if (liked) {
            EXPECT_TRUE(twtest::answerGrownUpGate(t.world));
        }
        ASSERT_EQ(t.platform->openedUrls().size(), openedBefore + (liked ? 1 : 0));
        if (liked) {
            EXPECT_EQ(t.platform->openedUrls().back(), "market://details?id=com.tumbleward.kids");
        }

        t.run(0.4);
        EXPECT_TRUE(popupOpen());  // the stars show for half a second
        // 0.6 s in all, which is past the half second.
        t.run(0.2);
        EXPECT_FALSE(popupOpen());
    }
}

TEST_F(RateTest, APopupAnswersOnlyOnce) {
    open();
    tapStar(2);
    // If the first answer did not block it, this tap would light all five stars and bring up the
    // grown-up question.
    tapStar(5);
    rate->NoThanks();
    EXPECT_EQ(starsShown(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_TRUE(t.platform->openedUrls().empty());

    // The store still holds the first answer here, so it is the popup that takes one answer, and a
    // new popup can be answered again.
    open();
    rate->NoThanks();
    // Declining closes at once, without the half second that a tapped star gets.
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(t.store->getInt(keys::kAlreadyRated), 1);
    EXPECT_FALSE(t.store->dirty());
    tapStar(5);
    EXPECT_TRUE(t.platform->openedUrls().empty());
}

TEST_F(RateTest, DeclineButtonDeclines) {
    open();
    // Clicks the real button instead of calling NoThanks, so a lost connection in the prefab would
    // show.
    t.at(std::string(kPopup) + "/AnimationHolder/Body/ContentHolder/NoThanksButton")->get<Button>()->click();
    EXPECT_EQ(t.store->getInt(keys::kAlreadyRated), 1);
    EXPECT_FALSE(popupOpen());
}

TEST(RateKilled, TheAnswerIsOnDiskRightAfterTheTap) {
    // Declared before the worlds, so the folder outlives the stores opened in it.
    twtest::TempDir dir("tw-rate");
    for (bool decline : {false, true}) {
        SCOPED_TRACE(decline ? "declined" : "rated");
        // A file for each way of answering, so the first answer cannot stand in for the second.
        std::filesystem::path file = dir / (decline ? "declined.db" : "rated.db");
        {
            // This world is still alive when the file is read below, so a save made on closing the
            // store cannot be what put the answer there.
            test::MetaWorld t({2026, 3, 4, 10, 0, 0}, KeyValueStore::open(file));
            ASSERT_TRUE(t.build("Hospital", popupScene("Rate")));
            t.run(t.kFrame);
            auto* rate = t.at(kPopup)->get<Rate>();
            if (decline)
                rate->NoThanks();
            else
                rate->RateClicked(3);
            // Another handle on the file sees the answer although this run never got to a later save.
            EXPECT_EQ(KeyValueStore::open(file)->getInt(keys::kAlreadyRated), 1);
        }
    }
}

// An id needs at least two parts joined by single dots, each starting with a letter and going on
// with letters, digits or underscores. The id becomes part of a link, where "&x=1" would add a
// parameter of its own.
TEST(RateLink, PackageNames) {
    struct Case {
        const char* id;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"com.tumbleward.kids", true},
        {"com.Test.Package.Name", true},
        {"a.b", true},
        {"org.x_1.y2", true},
        {"single", false},
        {"", false},
        {"com..kids", false},
        {".com.kids", false},
        {"com.kids.", false},
        {"com.1kids", false},
        {"com._kids", false},
        {"com.kids&x=1", false},
        {"com.kids/../x", false},
        {"com.ki ds", false},
        {"com.kids\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidPackageName(c.id), c.valid) << '"' << c.id << '"';
    // 256 characters, each of them allowed, so the length is the one reason to refuse it.
    EXPECT_FALSE(isValidPackageName("a." + std::string(254, 'b')));
}

TEST_F(RateTest, EveryGameOpensItsStoreLink) {
    struct Game {
        const char* type;
        const char* context;
        const char* url;
        bool showRateMenu;
    };
    const std::vector<Game> games = {
        {"Rate", "Hospital", "market://details?id=com.tumbleward.kids", true},
        {"DentistDoctor::Rate", "Dentist", "market://details?id=com.tumbleward.kids", true},
        {"EarDoctor::Rate", "EarDoctor", "market://details?id=com.tumbleward.kids", true},
        {"HandDoctor::Rate", "HandDoctor", "bazaar://details?id=com.tumbleward.kids", false},
        {"FootDoctor::Rate", "FootDoctor", "market://details?id=com.tumbleward.kids", true},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.type);
        // The store is not wiped between the games: an answer kept from the previous one does not
        // stop the next popup from taking a tap.
        open(g.type, g.context);
        EXPECT_EQ(rate->rateURL, g.url);
        // The hand game's prompt is the one that does not offer this operation by name.
        EXPECT_EQ(offeredOp(*rate, "ShowRateMenu") != nullptr, g.showRateMenu);
        tapStar(5);
        ASSERT_TRUE(twtest::answerGrownUpGate(t.world));
        ASSERT_FALSE(t.platform->openedUrls().empty());
        // Links of the earlier games are still in the list, so the newest one is compared.
        EXPECT_EQ(t.platform->openedUrls().back(), g.url);
    }
}

// In a scene with the game's menu manager, the prompt opens and closes through it, like every popup.
TEST_F(RateTest, OpensAndClosesThroughTheMenuManager) {
    // `ns` is put before all three component types and is empty for the hospital game. `hideWait`
    // is how long that game's menu manager keeps a closing popup before it switches the node off.
    struct Game {
        const char* context;
        const char* ns;
        double hideWait;
    };
    const std::vector<Game> games = {{"Hospital", "", 1.2}, {"Dentist", "DentistDoctor::", 0.3}};
    for (const Game& g : games) {
        SCOPED_TRACE(g.context);
        t.clear();
        std::string ns = g.ns;
        // The popup starts inactive, so that it is the manager that brings it up.
        std::string popup = R"({ "name": "PopUps", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
            "children": [ { "prefab": "Shell/RatePopup", "active": false,
                            "components": [ { "type": ")" +
                            ns + R"(Menu" }, { "type": ")" + ns + R"(Rate" } ] } ] })";
        // The extra component begins with a comma because build() appends it after the Canvas
        // component.
        ASSERT_TRUE(t.build(g.context, popup, R"(, { "type": ")" + ns + R"(MenuManager" })"));
        t.run(t.kFrame);
        auto* manager = t.at("Canvas")->get<MenuManager>();
        ASSERT_NE(manager, nullptr);
        manager->ShowPopUpMenu(t.at(kPopup));
        t.run(0.5);
        Animator* anim = t.at(kPopup)->get<Animator>();
        EXPECT_EQ(anim->currentStateName(), "Open");
        rate = t.at(kPopup)->get<Rate>();

        log::Capture logged;
        tapStar(1);
        // Just past the half second for the stars, when the prompt asks the manager to close it.
        t.run(0.55);
        EXPECT_TRUE(logged.contains("ClosePopUpMenu"));
        EXPECT_EQ(anim->currentStateName(), "Close");
        // The popup counts as open until its closing animation is over and the node is hidden.
        EXPECT_TRUE(manager->popups.popupOpened);
        // For the hospital game closing starts at 0.5 s and ends at 1.7 s; this check falls at
        // 0.55 + 1.25 = 1.8 s.
        t.run(g.hideWait + 0.05);
        EXPECT_FALSE(popupOpen());
        EXPECT_FALSE(manager->popups.popupOpened);
    }
}

// Runs the prompt with an application id whose blanks and punctuation make it no package name.
class RateBadIdTest : public RateTest {
protected:
    RateBadIdTest() : RateTest("com.kids; rm -rf ~") {}
};

TEST_F(RateBadIdTest, NoStorePageForAnIdThatIsNoPackageName) {
    log::Capture logged;
    open();
    tapStar(5);
    EXPECT_TRUE(logged.contains("is not a package name"));
    EXPECT_TRUE(t.platform->openedUrls().empty());
    // A bad id costs the player the store page and nothing else: the answer is stored and the
    // popup closes as usual.
    EXPECT_EQ(t.store->getInt(keys::kAlreadyRated), 1);
    t.run(0.6);
    EXPECT_FALSE(popupOpen());
}

// The hospital game's reminder.
class ReminderTest : public ::testing::Test {
protected:
    // Stands for one start of the game: the scene is built anew, while the store, the clock and
    // the pending notifications carry over.
    void create() {
        t.clear();
        ASSERT_TRUE(
            t.build("Hospital", R"({ "name": "Reminders", "components": [ { "type": "NotificationsManager" } ] })"));
    }
    test::MetaWorld t;  // 2026-03-04 10:00
};

TEST_F(ReminderTest, FirstCreationSchedulesLaterOnesReplace) {
    log::Capture logged;
    create();
    // Nothing was pending yet, so there was nothing to cancel.
    EXPECT_FALSE(logged.contains("cancelled"));
    EXPECT_EQ(t.store->getString(keys::kLastTime), "2026-03-04 10:00:00");
    ASSERT_EQ(t.platform->pendingNotifications().size(), 1u);
    const PendingNotification& first = t.platform->pendingNotifications()[0];
    EXPECT_EQ(first.id, 11223310);
    EXPECT_EQ(first.text, "Doctor, come quick, little clumsy patients need your help!");
    EXPECT_EQ(first.fireAt, (LocalDateTime{2026, 3, 5, 10, 0, 0}));

    // Next start, six hours later: the pending reminder moves to 24 hours from now.
    t.world.wallClock().jump(6 * 3600);
    // Emptied so that the cancel message below can come from the second creation alone.
    logged.clear();
    create();
    EXPECT_TRUE(logged.contains("Notification 11223310 cancelled"));
    // The stored time stays that of the first creation; it does not move along with the reminder.
    EXPECT_EQ(t.store->getString(keys::kLastTime), "2026-03-04 10:00:00");
    // Still one entry: the old reminder was replaced and not joined by a second. 10:00 plus six
    // hours is 16:00, and the new one fires at that hour a day later.
    ASSERT_EQ(t.platform->pendingNotifications().size(), 1u);
    EXPECT_EQ(t.platform->pendingNotifications()[0].fireAt, (LocalDateTime{2026, 3, 5, 16, 0, 0}));
}

TEST(Reminder, WithoutAPlatformNothingIsRecorded) {
    test::MetaWorld t;
    // Taken away before the build, because the reminder is scheduled while the scene is being
    // created.
    t.world.services().platform = nullptr;
    log::Capture logged;
    ASSERT_TRUE(
        t.build("Hospital", R"({ "name": "Reminders", "components": [ { "type": "NotificationsManager" } ] })"));
    EXPECT_TRUE(logged.contains("no reminder scheduled"));
    // The key stays absent, so the store does not tell of a reminder that was never scheduled.
    EXPECT_FALSE(t.store->hasKey(keys::kLastTime));
}

}  // namespace
}  // namespace tw::game
