#include <gtest/gtest.h>

#include <filesystem>

#include "app/driver.h"
#include "game/shell/sound_manager.h"
#include "game/variants/game_id.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

// The hospital game's sound switch is one stored value with the hub's: muting there makes the next start of the
// dentist game silent, while the hospital game itself starts with sound again.
TEST(MuteAcrossGames, HospitalMuteReachesTheNextDentistStart) {
    twtest::TempDir tmp("tw-mute");
    fs::path data = tmp / "data";  // made by the first run
    tw::DriverOptions options;
    options.dataDir = data;
    options.pixels = false;
    {
        tw::Driver first(options);
        ASSERT_TRUE(first.started());
        ASSERT_TRUE(first.runScript(R"(wait 3
expect scene DentistMainScene
tap Canvas/Games/HospitalButton
wait 2.5
expect scene HospitalMainScene
tap Canvas/SoundButton
expect store SoundOn 0
quit
)",
                                    "first-run"))
            << first.failure();
    }
    {
        tw::Driver second(options);
        ASSERT_TRUE(second.started());
        ASSERT_TRUE(second.runScript("wait 3\nexpect scene DentistMainScene\nexpect store SoundOn 0\n", "second-run"))
            << second.failure();
        EXPECT_FALSE(tw::game::SoundManager::soundOn(second.world(), tw::game::GameId::Dentist));
        ASSERT_TRUE(second.runScript("tap Canvas/Games/HospitalButton\nwait 2.5\nexpect scene HospitalMainScene\n",
                                     "second-run-hospital"))
            << second.failure();
        EXPECT_TRUE(tw::game::SoundManager::soundOn(second.world(), tw::game::GameId::Hospital));
    }
}
