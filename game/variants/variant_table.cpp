/*
 * Builds one row of settings per game and answers lookups over those rows. The hospital and hand
 * rows start from a blank row; dentist copies hospital, ear copies dentist and foot copies hand,
 * then each overwrites what differs. A value changed in a base row therefore also reaches the rows
 * copied from it, unless they set it themselves. variant() builds the whole table on its first
 * call, and the other lookups read the rows through it, scanning in the order of kAllGames.
 */
#include "game/variants/variant_table.h"

#include "game/variants/per_game.h"
#include "game/variants/unlocks.h"

namespace tw::game {
namespace {

// Hospital: the reference copy of the shell.
GameVariant hospitalRow() {
    // The braces clear the row, so fields not assigned below, such as fixedApplicationId,
    // rateLogLine and characterPrefsDefault, stay empty.
    GameVariant v{};
    v.game = GameId::Hospital;
    v.scenes = {"Loading", "HospitalSplash", "HospitalMainScene", "", "", "HospitalCharacterSelect", "HospitalLevel"};
    v.levelDescription = "HospitalLevels";
    v.appIdSource = AppIdSource::Platform;
    v.patientList = PatientList::Shared;
    v.patients = 5;
    v.openFromStart = 1;
    v.unlockablesDefaultCount = 12;
    v.unlockWordPrefix = "offen";
    v.markerLetter = 'h';
    v.videoTools = false;
    v.hub = false;
    v.offeredByHub = true;
    // With a step of 0.05 the progress is about 0.95 after 19 waits, still below 0.99, so a 20th
    // wait follows and ends the loop.
    v.splash = {SplashKind::Steps, SplashBar::FoundOnly, 0.05f, 0.05f, {0.99f}, 20, 0, false};
    v.countsAppStarts = true;
    v.animEvents.thermometer = true;
    v.animEvents.playSound = true;
    v.animEvents.drawingOrder = true;
    v.leave = LeaveAction::Quit;
    v.switchesGames = false;
    v.offersRatePrompt = true;
    v.rateLink = RateLink::StoreLink;
    v.storeScheme = "market://details?id=";
    v.soundNameCount = 36;
    v.toggleSetsButtonPicture = false;
    v.soundAtStart = SoundAtStart::NotRead;
    v.musicRestart = {{1, 2}, 3};
    v.nextPatientScene = "HospitalCharacterSelect";
    return v;
}

GameVariant dentistRow() {
    // Shared word prefix, store scheme, rate link, sound count, music restart and the start
    // counter come from the hospital row unchanged.
    GameVariant v = hospitalRow();
    v.game = GameId::Dentist;
    v.scenes = {"DentistLoading",         "DentistSplash", "DentistMainScene", "", "",
                "DentistCharacterSelect", "DentistLevel"};
    v.levelDescription = "DentistLevels";
    v.appIdSource = AppIdSource::Fixed;
    v.fixedApplicationId = "com.quillora.kids";
    v.patients = 10;
    // With 10 patients this makes characterLocksDefault give "ja" twice and then "nein" eight
    // times.
    v.openFromStart = 2;
    v.unlockablesDefaultCount = 92;
    v.markerLetter = 'd';
    v.videoTools = true;
    v.hub = true;
    v.offeredByHub = false;
    v.splash = {SplashKind::Steps, SplashBar::None, 0.05f, 0.05f, {1.0f}, 20, 0, false};
    v.animEvents.popupsByIndex = true;
    v.animEvents.transparentPicture = true;
    v.animEvents.drillAndToothSounds = true;
    v.leave = LeaveAction::Quit;
    v.switchesGames = true;
    v.offersRatePrompt = false;
    v.soundAtStart = SoundAtStart::Stored;
    v.nextPatientScene = "DentistCharacterSelect";
    return v;
}

GameVariant earRow() {
    // The copy brings the fixed application id, 10 patients with 2 open, 92 unlockables, the video
    // tools and the event flags already switched on in both earlier rows.
    GameVariant v = dentistRow();
    v.game = GameId::Ear;
    v.scenes = {"Loading", "EarDoctorSplash",          "EarDoctorMainScene", "EarDoctorMapScene",
                "",        "EarDoctorCharacterSelect", "EarDoctorLevel"};
    v.levelDescription = "EarDoctorLevels";
    v.markerLetter = 'e';
    // Has to be cleared because the copied dentist row sets it, and hubGame() takes the first row
    // that has it.
    v.hub = false;
    v.offeredByHub = true;
    // The second limit carries on from the progress reached at the first, so the total stays at 20
    // waits.
    v.splash = {SplashKind::Steps, SplashBar::None, 0.05f, 0.05f, {0.4f, 1.0f}, 20, 0, false};
    v.animEvents.stopSound = true;
    v.animEvents.animatorSwitchOff = true;
    v.leave = LeaveAction::BackToDentistSplash;
    v.switchesGames = false;
    v.soundAtStart = SoundAtStart::NotRead;
    v.musicRestart = {{2, 3}, 4};
    v.nextPatientScene = "EarDoctorCharacterSelect";
    return v;
}

// Hand and foot: fixed treatment layouts, no patient or tool lists of the shared kind, the smaller sound set.
GameVariant handRow() {
    GameVariant v{};
    v.game = GameId::Hand;
    v.scenes = {"HandDoctorLoading",        "HandDoctorSplash",          "HandDoctorMainScene", "HandDoctorMapScene",
                "HandDoctorHospitalSelect", "HandDoctorCharacterSelect", "HandDoctorLevel"};
    v.levelDescription = "";
    v.appIdSource = AppIdSource::Fixed;
    v.fixedApplicationId = "com.Test.Package.Name";
    v.patientList = PatientList::AllOpen;
    v.patients = 6;
    v.openFromStart = 0;
    v.unlockablesDefaultCount = 0;
    v.unlockWordPrefix = "";
    v.markerLetter = 0;
    v.videoTools = false;
    v.hub = false;
    v.offeredByHub = true;
    // Timer kind: the step, wait and limit fields are zero or empty because the five-second
    // countdown drives the progress.
    v.splash = {SplashKind::Timer, SplashBar::Filled, 0, 0, {}, 0, 5.0f, true};
    v.countsAppStarts = false;
    v.animEvents.openLink = true;
    v.leave = LeaveAction::BackToDentistSplash;
    v.switchesGames = false;
    v.offersRatePrompt = false;
    v.rateLink = RateLink::LogOnly;
    v.rateLogLine = "Add your app URL here!";
    v.storeScheme = "bazaar://details?id=";
    v.soundNameCount = 25;
    v.toggleSetsButtonPicture = true;
    v.soundAtStart = SoundAtStart::ForcedOn;
    v.musicRestart = {{2, 3}, 4};
    v.nextPatientScene = "HandDoctorCharacterSelect";
    return v;
}

GameVariant footRow() {
    // Inherits the empty level description, the fixed application id, the link event, the way of
    // leaving and the smaller sound set from the hand row.
    GameVariant v = handRow();
    v.game = GameId::Foot;
    v.scenes = {"FootDoctorLoading", "FootDoctorSplash",          "FootDoctorMainScene", "FootDoctorMapScene",
                "FootDoctorSelect",  "FootDoctorCharacterSelect", "FootDoctorLevel"};
    v.patientList = PatientList::Countdown;
    v.patients = 4;
    // Four entries to match patients = 4; change the two together.
    v.characterPrefsDefault = "djak,prvak,uci,skolu";
    v.unlockWordPrefix = "otvoren";
    // Sixty steps of 0.05 would make 3.0 exactly, but the single-precision sum is still just below
    // it, hence 61 waits. Assigning the whole struct also turns off the loadAsync copied from the
    // hand row.
    v.splash = {SplashKind::Steps, SplashBar::Filled, 0.05f, 0.05f, {3.0f}, 61, 0, false};
    v.countsAppStarts = true;
    v.rateLogLine = "Enter your application URL here!";
    v.storeScheme = "market://details?id=";
    v.soundAtStart = SoundAtStart::NotRead;
    v.musicRestart = {{1, 2}, 3};
    v.nextPatientScene = "FootDoctorCharacterSelect";
    return v;
}

}  // namespace

const GameVariant& variant(GameId game) {
    // Built once and kept until the program ends, so callers may hold on to the returned
    // reference.
    static const PerGame<GameVariant> table{{GameId::Hospital, hospitalRow()},
                                            {GameId::Dentist, dentistRow()},
                                            {GameId::Ear, earRow()},
                                            {GameId::Hand, handRow()},
                                            {GameId::Foot, footRow()}};  // the same for every World
    return table[game];
}

std::optional<GameId> gameOfScene(std::string_view sceneName) {
    // Roles a game lacks are stored as empty names, so an empty argument would otherwise match the
    // first such role.
    if (sceneName.empty()) return std::nullopt;
    for (GameId g : kAllGames) {
        const SceneNames& s = variant(g).scenes;
        for (std::string_view n : {s.loading, s.splash, s.mainMenu, s.map, s.select, s.characterSelect, s.level})
            if (n == sceneName) return g;
    }
    return std::nullopt;
}

// Meant for rows where usesCharacterLocks() is true. The patient list kind is not looked at here:
// the hand row would give "nein" six times.
std::string characterLocksDefault(GameId game) {
    const GameVariant& v = variant(game);
    std::string text;
    for (int i = 0; i < v.patients; ++i) {
        if (i) text += ',';
        text += i < v.openFromStart ? kOpenFromStart : kLockedPatient;
    }
    return text;
}

GameId hubGame() {
    for (GameId g : kAllGames)
        if (variant(g).hub) return g;
    return GameId::Dentist;  // not reached: the table has a hub
}

std::vector<GameId> gamesOfferedByHub() {
    std::vector<GameId> games;
    for (GameId g : kAllGames)
        if (variant(g).offeredByHub) games.push_back(g);
    return games;
}

}  // namespace tw::game
