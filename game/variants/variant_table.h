#pragma once
// What the five games' shell does differently. Every shared class reads its game's row here instead of
// branching on the game by hand, so a difference has exactly one place.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/variants/game_id.h"

namespace tw::game {

// Scene names by role. An empty name: the game has no scene in that role.
struct SceneNames {
    std::string_view loading;  // opened by AnimEvents.LoadScene (hospital and ear share "Loading")
    std::string_view splash;
    std::string_view mainMenu;
    std::string_view map;              // ear, hand, foot
    std::string_view select;           // hand "HandDoctorHospitalSelect", foot "FootDoctorSelect"
    std::string_view characterSelect;  // patient selection
    std::string_view level;            // treatment
};

enum class AppIdSource { Platform, Fixed };

// How the splash fills its time before it loads the main menu.
enum class SplashKind {
    Steps,  // add `step` to the progress and wait `stepWait` s while the progress is below each limit in turn
    Timer,  // a timer of `timerSeconds` counted down by fixed steps; progress += fixed step / timerSeconds
};
enum class SplashBar {
    None,       // no "ProgressBar" node is looked for
    FoundOnly,  // "ProgressBar" is found but never changed
    Filled,     // the bar's fill amount follows the progress
};
struct SplashTiming {
    SplashKind kind = SplashKind::Steps;
    SplashBar bar = SplashBar::None;
    float step = 0.05f;      // Steps: progress added per wait
    float stepWait = 0.05f;  // Steps: seconds per wait
    // Steps: the loop runs while progress < limits[0], then while < limits[1], ... (single-precision sums).
    std::vector<float> limits;
    int expectedWaits = 0;   // Steps: how many waits the limits give with float sums (20 or 61)
    float timerSeconds = 0;  // Timer
    bool loadAsync = false;  // the main menu is loaded without blocking (hand)
};

// Operations of the game's AnimEvents beyond LoadScene and PlayButtonClickSound, which every game has.
struct AnimEventsExtras {
    bool thermometer = false;          // AddValueToThemometer
    bool playSound = false;            // PlaySound(name)
    bool drawingOrder = false;         // SetOrderInLayer
    bool popupsByIndex = false;        // OpenPopup(index)
    bool transparentPicture = false;   // SetImageToBeTransparent
    bool drillAndToothSounds = false;  // PlayBurgijaSound, StopBurgijaSound, PlayVadjenjeZuba
    bool stopSound = false;            // StopSound(name)
    bool animatorSwitchOff = false;    // TurnOffAnimatorComponent
    bool openLink = false;             // OpenUrl(url)
};

enum class LeaveAction {
    Quit,                 // the exit action quits the application
    BackToDentistSplash,  // destroy the game's sound manager and holder, load "DentistSplash"
};

// Which list of the store says which patients are open.
enum class PatientList {
    Shared,     // "Karakteri", one text for the hospital, dentist and ear games; patient 0 is always open
    Countdown,  // foot: "Deca", entries written by the countdowns
    AllOpen,    // hand: unlockedCharacters, every entry 1, nothing stored
};

enum class RateLink {
    StoreLink,  // "market://details?id=" + applicationID
    LogOnly,    // only `rateLogLine` is logged
};

enum class SoundAtStart {
    NotRead,   // soundOn keeps its run value (1 when the program starts)
    Stored,    // read back from "SoundOn"; a missing key is written as 1 (and "Music" is not started)
    ForcedOn,  // soundOn set to 1 on every entry
};

// After a scene at build position b has loaded, "Music" restarts (if not playing) when b is one of
// `always`, or b is `whenOn` and the sound is on.
struct MusicRestart {
    int always[2];
    int whenOn;
    bool matches(int buildIndex, bool soundOn) const {
        return buildIndex == always[0] || buildIndex == always[1] || (soundOn && buildIndex == whenOn);
    }
};

struct GameVariant {
    GameId game;
    // Its context, namespace and sprite folder: gameNames(game) in game_id.h.
    SceneNames scenes;
    std::string_view levelDescription;  // packaged level resource; "" for the fixed-layout games

    // Progress holder.
    AppIdSource appIdSource;
    std::string_view fixedApplicationId;  // when appIdSource is Fixed
    PatientList patientList;
    int patients;                          // entries of the game's patient list: the patients it can open
    int openFromStart;                     // Shared: the first entries of the default list are "ja"
    int unlockablesDefaultCount;           // "Unlockables" default length; 0 = key not used
    std::string_view characterPrefsDefault;  // foot: "Deca" default text (`patients` entries); else ""
    bool usesCharacterLocks() const { return patientList == PatientList::Shared; }  // "Karakteri", "Unlockables"

    // Lock words (unlocks.h). Shared and Countdown lists open patient i with `unlockWordPrefix` + i; games with
    // a `markerLetter` mark their "Unlockables" entries "<letter>tool<i>" and, with video tools,
    // "<letter>video<i>".
    std::string_view unlockWordPrefix;  // "offen", "otvoren"; "" when patients are never locked
    char markerLetter;                  // 0: the game keeps no markers
    bool videoTools;                    // "Tool<i>" keys opened by a video reward (dentist, ear)

    // The hub offers the other games and leaving one of them returns to it.
    bool hub;
    bool offeredByHub;  // the hub's main menu has a button for this game

    // Start-up and leaving.
    SplashTiming splash;
    bool countsAppStarts;  // the splash adds one to "appStartedNumber"
    AnimEventsExtras animEvents;
    LeaveAction leave;
    bool switchesGames;  // GotoOtherGame (dentist only)

    // Menu.
    bool offersRatePrompt;  // the main menu may open the rate prompt (else it only resets the counter)
    RateLink rateLink;
    std::string_view storeScheme;  // the store page is storeScheme + application id (store_link.h)
    std::string_view rateLogLine;  // when rateLink is LogOnly

    // Sound.
    int soundNameCount;  // 36 or 25
    bool toggleSetsButtonPicture;  // the sound toggle also swaps the button's own picture (hand, foot)
    SoundAtStart soundAtStart;
    MusicRestart musicRestart;

    // Treatment.
    std::string_view nextPatientScene;
};

const GameVariant& variant(GameId game);

// "Karakteri" as a game writes it on its first start: openFromStart times "ja", then "nein", `patients` entries.
std::string characterLocksDefault(GameId game);

// The hub game, and the games its main menu offers, in table order.
GameId hubGame();
std::vector<GameId> gamesOfferedByHub();

// The game whose loading, splash, main-menu, ... scene has this name; nullopt for other names. "Loading"
// belongs to both the hospital and the ear game and answers the hospital game.
std::optional<GameId> gameOfScene(std::string_view sceneName);

}  // namespace tw::game
