#include "game/variants/variant_table.h"

namespace tw::game {
namespace {

// Hospital: the reference copy of the shell.
GameVariant hospitalRow() {
    GameVariant v{};
    v.game = GameId::Hospital;
    v.context = "Hospital";
    v.nameSpace = "";
    v.scenes = {"Loading", "HospitalSplash", "HospitalMainScene", "", "", "HospitalCharacterSelect", "HospitalLevel"};
    v.levelDescription = "HospitalLevels";
    v.appIdSource = AppIdSource::Platform;
    v.usesCharacterLocks = true;
    v.characterLocksDefault = "ja,nein,nein,nein,nein";
    v.unlockablesDefaultCount = 12;
    v.splash = {SplashKind::Steps, SplashBar::FoundOnly, 0.05f, 0.05f, {0.99f}, 20, 0, false};
    v.countsAppStarts = true;
    v.animEvents.thermometer = true;
    v.animEvents.playSound = true;
    v.animEvents.drawingOrder = true;
    v.leave = LeaveAction::Quit;
    v.switchesGames = false;
    v.offersRatePrompt = true;
    v.rateLink = RateLink::StoreLink;
    v.soundNameCount = 36;
    v.soundAtStart = SoundAtStart::NotRead;
    v.musicRestart = {{1, 2}, 3};
    v.nextPatientScene = "HospitalCharacterSelect";
    return v;
}

GameVariant dentistRow() {
    GameVariant v = hospitalRow();
    v.game = GameId::Dentist;
    v.context = "Dentist";
    v.nameSpace = "DentistDoctor";
    v.scenes = {"DentistLoading",         "DentistSplash", "DentistMainScene", "", "",
                "DentistCharacterSelect", "DentistLevel"};
    v.levelDescription = "DentistLevels";
    v.appIdSource = AppIdSource::Fixed;
    v.fixedApplicationId = "com.quillora.kids";
    v.characterLocksDefault = "ja,ja,nein,nein,nein,nein,nein,nein,nein,nein";
    v.unlockablesDefaultCount = 92;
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
    GameVariant v = dentistRow();
    v.game = GameId::Ear;
    v.context = "EarDoctor";
    v.nameSpace = "EarDoctor";
    v.scenes = {"Loading", "EarDoctorSplash",          "EarDoctorMainScene", "EarDoctorMapScene",
                "",        "EarDoctorCharacterSelect", "EarDoctorLevel"};
    v.levelDescription = "EarDoctorLevels";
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
    v.context = "HandDoctor";
    v.nameSpace = "HandDoctor";
    v.scenes = {"HandDoctorLoading",        "HandDoctorSplash",          "HandDoctorMainScene", "HandDoctorMapScene",
                "HandDoctorHospitalSelect", "HandDoctorCharacterSelect", "HandDoctorLevel"};
    v.levelDescription = "";
    v.appIdSource = AppIdSource::Fixed;
    v.fixedApplicationId = "com.Test.Package.Name";
    v.usesCharacterLocks = false;
    v.unlockablesDefaultCount = 0;
    v.alwaysUnlockedPatients = 6;
    v.splash = {SplashKind::Timer, SplashBar::Filled, 0, 0, {}, 0, 5.0f, true};
    v.countsAppStarts = false;
    v.animEvents.openLink = true;
    v.leave = LeaveAction::BackToDentistSplash;
    v.switchesGames = false;
    v.offersRatePrompt = false;
    v.rateLink = RateLink::LogOnly;
    v.rateLogLine = "Add your app URL here!";
    v.soundNameCount = 25;
    v.soundAtStart = SoundAtStart::ForcedOn;
    v.musicRestart = {{2, 3}, 4};
    v.nextPatientScene = "HandDoctorCharacterSelect";
    return v;
}

GameVariant footRow() {
    GameVariant v = handRow();
    v.game = GameId::Foot;
    v.context = "FootDoctor";
    v.nameSpace = "FootDoctor";
    v.scenes = {"FootDoctorLoading", "FootDoctorSplash",          "FootDoctorMainScene", "FootDoctorMapScene",
                "FootDoctorSelect",  "FootDoctorCharacterSelect", "FootDoctorLevel"};
    v.alwaysUnlockedPatients = 0;
    v.characterPrefsDefault = "djak,prvak,uci,skolu";
    v.splash = {SplashKind::Steps, SplashBar::Filled, 0.05f, 0.05f, {3.0f}, 61, 0, false};
    v.countsAppStarts = true;
    v.rateLogLine = "Enter your application URL here!";
    v.soundAtStart = SoundAtStart::NotRead;
    v.musicRestart = {{1, 2}, 3};
    v.nextPatientScene = "FootDoctorCharacterSelect";
    return v;
}

struct Table {
    GameVariant rows[5] = {hospitalRow(), dentistRow(), earRow(), handRow(), footRow()};
};

const Table& table() {
    static const Table t;  // immutable facts, the same for every World
    return t;
}

}  // namespace

const GameVariant& variant(GameId game) { return table().rows[static_cast<int>(game)]; }

std::optional<GameId> gameOfScene(std::string_view sceneName) {
    if (sceneName.empty()) return std::nullopt;
    for (GameId g : kAllGames) {
        const SceneNames& s = variant(g).scenes;
        for (std::string_view n : {s.loading, s.splash, s.mainMenu, s.map, s.select, s.characterSelect, s.level})
            if (n == sceneName) return g;
    }
    return std::nullopt;
}

}  // namespace tw::game
