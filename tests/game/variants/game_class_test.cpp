/*
 * Checks that code shared by several games stays tied to the right one through its names, scenes
 * and tables. The class tests look names up in the type registry, then build small scenes from
 * text, where the scene's context decides which game a behaviour acts for, whatever prefix its
 * class name carries. The later tests cover the container holding one row per game, the hub menu's
 * scene file compared with the variant table, and the store links. A game added to kAllGames runs
 * through the loops here and needs its own expected values.
 */
#include "game/variants/game_class.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/meta/store_link.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"
#include "game/variants/variant_table.h"

namespace tw::game {
namespace EarDoctor {
// A class only one game has, as a game's own subclass is registered.
class TestEarOnly : public Behaviour {
    TW_COMPONENT(TestEarOnly)
public:
    // Nothing is described, so the class is registered with a name and no fields.
    static void describe(TypeBuilder<TestEarOnly>&) {}
};
}  // namespace EarDoctor
// Registers the class for the ear game alone, under the prefixed name. The tests below rely on
// both halves: "EarDoctor::TestEarOnly" is found, while the bare "TestEarOnly" is not.
TW_REGISTER_GAME_CLASS_IN(EarDoctor::TestEarOnly, "TestEarOnly", GameId::Ear)

namespace {

// Builds a scene with one node, Holder, carrying one component. Both arguments are pasted into the
// JSON without escaping, so they must not contain quotes or backslashes. With "EarDoctor" and
// "SplashScene" the context is the ear game's and the component type is the unprefixed name.
std::string sceneWith(std::string_view context, std::string_view type) {
    return R"({ "context": ")" + std::string(context) + R"(", "nodes": [
        { "name": "Holder", "components": [ { "type": ")" +
           std::string(type) + R"(" } ] } ] })";
}

// Every game class answers to each of its games' names with one type, listed once.
TEST(GameClasses, EveryGamesNameResolvesToTheOneType) {
    // These classes must exist in each of the games. A class that some games lack belongs in the
    // Partial table further down, because the loop here demands as many names as there are games.
    const std::vector<std::string> fiveGames = {"GlobalVariables",
                                                "IntroLoading",
                                                "SplashScene",
                                                "AnimEvents",
                                                "MenuManager",
                                                "Menu",
                                                "SoundManager",
                                                "SoundSettings",
                                                "HoldItemOverItem",
                                                "ItemDragScript",
                                                "DailyRewards",
                                                "Rate",
                                                "ScrollRectSnapController"};
    // Taken once, before the loop, so that the count below can show that a type with several names
    // still has a single entry in the registry's list.
    std::vector<const TypeInfo*> all = TypeRegistry::instance().all();
    for (const std::string& name : fiveGames) {
        SCOPED_TRACE(name);
        const TypeInfo* type = TypeRegistry::instance().find(name);
        // An assertion and not an expectation, since the lines after it dereference the pointer.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->name, name);
        for (GameId g : kAllGames) {
            std::string full = gameClassName(g, name);
            // Compares pointers: a prefixed name has to lead to the same TypeInfo as the bare one,
            // not to a second type with equal contents. For the ear game and "Menu" the name
            // looked up is "EarDoctor::Menu".
            EXPECT_EQ(TypeRegistry::instance().find(full), type) << full;
            EXPECT_TRUE(type->hasName(full)) << full;
            EXPECT_EQ(gameOfClassName(full), g) << full;
        }
        EXPECT_EQ(type->names.size(), kAllGames.size());
        EXPECT_EQ(gamesOfClass(*type).size(), kAllGames.size());
        EXPECT_EQ(std::count(all.begin(), all.end(), type), 1);
    }
    // Classes some games lack have no name there.
    struct Partial {
        const char* name;
        std::set<GameId> games;
    };
    // The lookup is compared with membership in the set, so the test fails both when a listed game
    // lacks the class and when an unlisted game has gained it. SideTool, for example, must be
    // found for Dentist and Ear and must be null for Hospital, Hand and Foot.
    for (const Partial& p :
         {Partial{"LevelSelectManager", {GameId::Hospital, GameId::Dentist, GameId::Ear}},
          Partial{"NotificationsManager", {GameId::Hospital}},
          Partial{"LevelManager", {GameId::Hospital, GameId::Dentist, GameId::Ear, GameId::Hand, GameId::Foot}},
          Partial{"SideTool", {GameId::Dentist, GameId::Ear}},
          Partial{"CharacterLock", {GameId::Dentist, GameId::Ear, GameId::Foot}}}) {
        for (GameId g : kAllGames)
            EXPECT_EQ(TypeRegistry::instance().find(gameClassName(g, p.name)) != nullptr, p.games.count(g) > 0)
                << gameClassName(g, p.name);
    }
    // The table above has already required both names to be found, so this compares two real types
    // and cannot pass merely because one lookup gave null.
    EXPECT_NE(TypeRegistry::instance().find("EarDoctor::LevelManager"), TypeRegistry::instance().find("LevelManager"))
        << "the ear game's treatment is a class of its own";
    EXPECT_EQ(gameOfClassName("Splash"), std::nullopt) << "an application-wide class belongs to no game";
    const TypeInfo* earOnly = TypeRegistry::instance().find("EarDoctor::TestEarOnly");
    ASSERT_NE(earOnly, nullptr);
    EXPECT_EQ(earOnly->names, std::vector<std::string>{"EarDoctor::TestEarOnly"});
    // Bare names are the hospital's form, as its namespace is empty, so a class that belongs to
    // the ear game must not answer to one.
    EXPECT_EQ(TypeRegistry::instance().find("TestEarOnly"), nullptr);
}

// A scene of each game makes behaviours that read that game's row, whichever game class they are.
TEST(GameClasses, ABehaviourReadsTheRowOfItsScenesGame) {
    // One library serves all the scenes; the worlds are made anew for each game so that no state
    // carries over from one to the next.
    AssetLibrary library(AssetLibrary::defaultRoot());
    for (GameId g : kAllGames) {
        SCOPED_TRACE(std::string(contextName(g)));
        World world;
        std::vector<std::string> errors;
        ASSERT_TRUE(library.buildSceneFromText(world, sceneWith(contextName(g), gameClassName(g, "MenuManager")),
                                               "menu", &errors));
        // The streamed part runs only when the expectation fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
        auto* menu = world.find("Holder")->get<MenuManager>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->game(), g);
        // Addresses are compared, so the behaviour must refer to the table's own row and not to a
        // copy with the same values.
        EXPECT_EQ(&menu->traits(), &menuTraits(g));

        // The holder fills the game's own state from the game's own row.
        World other;
        ASSERT_TRUE(library.buildSceneFromText(other, sceneWith(contextName(g), gameClassName(g, "GlobalVariables")),
                                               "holder", &errors));
        const GameVariant& v = variant(g);
        // The state belongs to a world and a game together, which is why the world is passed as
        // well as the game.
        GlobalState& state = globals(other, g);
        EXPECT_EQ(state.globalVariables.get(), other.find("Holder"));
        // The row decides which checks apply. A game that takes its id from the platform has no
        // fixed id to compare with, and lock and patient lists are compared by length with the
        // row's patient count.
        if (v.appIdSource == AppIdSource::Fixed) {
            EXPECT_EQ(state.applicationID, v.fixedApplicationId);
        }
        if (v.usesCharacterLocks()) {
            EXPECT_EQ(int(state.characterLocks.size()), v.patients);
        }
        if (v.patientList == PatientList::AllOpen) {
            EXPECT_EQ(int(state.unlockedCharacters.size()), v.patients);
        }
        // Loading one game's holder must leave the state of the other games in the same world
        // untouched.
        for (GameId h : kAllGames)
            if (h != g) {
                EXPECT_EQ(globals(other, h).globalVariables.get(), nullptr) << contextName(h);
            }
    }
}

// A class named for one game inside another game's scene is reported at load; outside any game's scene a
// behaviour is the hospital's.
TEST(GameClasses, AClassOfAnotherGameIsReportedAndFollowsTheScene) {
    AssetLibrary library(AssetLibrary::defaultRoot());
    struct Case {
        const char* context;
        const char* type;
        GameId acts;
        const char* reported;  // nullptr: no error
    };
    // The scene's context decides who the behaviour acts for, and the type's prefix decides
    // whether an error is reported. If the scene's game has the class too, the message gives the
    // name to write; if not, it says so, as for Hand, which has no LevelSelectManager. "Engine"
    // and an empty context belong to no game, so the hospital is used and nothing is reported.
    const Case cases[] = {
        {"Hospital", "EarDoctor::SplashScene", GameId::Hospital, "write 'SplashScene'"},
        {"EarDoctor", "SplashScene", GameId::Ear, "write 'EarDoctor::SplashScene'"},
        {"HandDoctor", "DentistDoctor::LevelSelectManager", GameId::Hand, "that game has no such class"},
        {"FootDoctor", "FootDoctor::SplashScene", GameId::Foot, nullptr},
        {"EarDoctor", "EarDoctor::TestEarOnly", GameId::Ear, nullptr},
        {"Dentist", "EarDoctor::TestEarOnly", GameId::Dentist, "that game has no such class"},
        {"Engine", "EarDoctor::SplashScene", GameId::Hospital, nullptr},
        {"", "DentistDoctor::SplashScene", GameId::Hospital, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.context) + " / " + c.type);
        World world;
        std::vector<std::string> errors;
        // Has to exist before the scene is built, or the lines logged during the build would be
        // missed.
        log::Capture logged;
        library.buildSceneFromText(world, sceneWith(c.context, c.type), "mixed", &errors);
        Node* holder = world.find("Holder");
        ASSERT_NE(holder, nullptr);
        // Holds for the reported cases too: a class of another game is still created, and the
        // error comes in addition to it.
        ASSERT_EQ(holder->components().size(), 1u);
        EXPECT_EQ(gameOf(*holder->components()[0]), c.acts);
        if (!c.reported) {
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        // Exactly one error, so a mismatch reported twice for the same component fails as well.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("'") + c.type + "' is a class of the"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reported), std::string::npos) << errors[0];
        EXPECT_TRUE(logged.contains(c.reported)) << "the player's log says it too";
    }
}

// A death test runs its statement in a child process and matches the text against what that
// process writes to stderr. The extra parentheses keep the commas inside the braces from splitting
// the macro's arguments.
TEST(PerGameTable, AMissingOrRepeatedRowStopsTheProgram) {
    EXPECT_DEATH((PerGame<int>{{GameId::Hospital, 1}, {GameId::Dentist, 2}}), "a game has no row");
    // Five rows, so the number is right, yet Hospital comes twice and Dentist is missing. The
    // repeated row is the one that must be named.
    EXPECT_DEATH(
        (PerGame<int>{
            {GameId::Hospital, 1}, {GameId::Hospital, 1}, {GameId::Ear, 1}, {GameId::Hand, 1}, {GameId::Foot, 1}}),
        "a game has two rows");
    // The same constructor also has to work at compile time. The rows are deliberately out of
    // order: Foot is written first and must still be found with 5.
    constexpr PerGame<int> rows{
        {GameId::Foot, 5}, {GameId::Hospital, 1}, {GameId::Ear, 3}, {GameId::Dentist, 2}, {GameId::Hand, 4}};
    static_assert(rows[GameId::Hospital] == 1 && rows[GameId::Foot] == 5, "rows are found by game, not position");
}

// The hub's main menu offers exactly the games the table says, by their splash scenes.
TEST(HubGames, TheHubsButtonsOpenTheGamesItOffers) {
    EXPECT_EQ(hubGame(), GameId::Dentist);
    // The vectors are compared in order, so the order of the offered games is part of the check,
    // and the hub itself must not be among them.
    std::vector<GameId> offered = gamesOfferedByHub();
    std::vector<GameId> expected = {GameId::Hospital, GameId::Ear, GameId::Hand, GameId::Foot};
    EXPECT_EQ(offered, expected);

    // With Dentist as the hub this gives scenes/Dentist/DentistMainScene.scene.json below the
    // asset root.
    std::filesystem::path file = AssetLibrary::defaultRoot() / "scenes" / std::string(contextName(hubGame())) /
                                 (std::string(variant(hubGame()).scenes.mainMenu) + ".scene.json");
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    // A multiset, so that two buttons opening the same game make a difference that a set would
    // hide.
    std::multiset<std::string> buttons;
    // A std::function, because the lambda has to call itself. It visits objects and arrays at any
    // depth, so the test does not depend on where in the scene the buttons sit.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (auto op = j.find("op"); op != j.end() && *op == "LoadOtherGame") buttons.insert(j.value("arg", ""));
            for (auto& [k, v] : j.items()) walk(v);
        } else if (j.is_array()) {
            for (auto& v : j) walk(v);
        }
    };
    walk(nlohmann::json::parse(in));
    std::multiset<std::string> splashes;
    for (GameId g : offered) splashes.insert(std::string(variant(g).scenes.splash));
    EXPECT_EQ(buttons, splashes);
}

TEST(StoreLink, BuiltFromEachGamesSchemeInOnePlace) {
    // Hand is the one row with the bazaar scheme. The store page and the rate page are expected to
    // have the same address in each game.
    const PerGame<const char*> expected{{GameId::Hospital, "market://details?id=com.a.b"},
                                        {GameId::Dentist, "market://details?id=com.a.b"},
                                        {GameId::Ear, "market://details?id=com.a.b"},
                                        {GameId::Hand, "bazaar://details?id=com.a.b"},
                                        {GameId::Foot, "market://details?id=com.a.b"}};
    for (GameId g : kAllGames) {
        EXPECT_EQ(storePageUrl(g, "com.a.b"), expected[g]) << contextName(g);
        EXPECT_EQ(ratePageUrl(g, "com.a.b"), expected[g]) << contextName(g);
    }
    log::Capture logged;
    // Text that is not a package name gives no link at all, and a log line tells why.
    EXPECT_EQ(ratePageUrl(GameId::Hand, "not a package"), "");
    EXPECT_TRUE(logged.contains("is not a package name"));
}

}  // namespace
}  // namespace tw::game
