#pragma once
// Keys of the one key-value store that all five games share. No key carries a game prefix: a key two games
// use is one stored value.
#include <string>
#include <string_view>

namespace tw::game::keys {

inline constexpr const char* kCharacterLocks = "Karakteri";           // text list: hospital, dentist, ear
inline constexpr const char* kUnlockables = "Unlockables";            // text list: hospital, dentist, ear
inline constexpr const char* kCharacterPrefs = "Deca";                // text list: foot
inline constexpr const char* kAppStartedNumber = "appStartedNumber";  // int
inline constexpr const char* kAlreadyRated = "alreadyRated";          // int 0/1
inline constexpr const char* kSoundOn = "SoundOn";                    // int 0/1
inline constexpr const char* kMusicOn = "MusicOn";                    // int 0/1, the parents' corner
inline constexpr const char* kQuitTime = "VremeQuit";                 // date-time text
inline constexpr const char* kLevelReward = "LevelReward";            // int
inline constexpr const char* kSixDayCount = "SixDayCount";            // int
inline constexpr const char* kCounter1 = "VremeBrojaca";              // float seconds (of 7200)
inline constexpr const char* kCounter2 = "VremeBrojaca2";             // float seconds (of 86400)
inline constexpr const char* kCheckTime = "ProveriVreme";             // int 0/1
inline constexpr const char* kLastTime = "LastTime";                  // date-time text
inline constexpr const char* kAdsWeight = "adsWeight";                // text of three digits

// "Tool" followed by the tool index in decimal, no separator: "Tool3".
inline std::string videoToolKey(int toolIndex) { return "Tool" + std::to_string(toolIndex); }

}  // namespace tw::game::keys
