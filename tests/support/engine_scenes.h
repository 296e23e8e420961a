#pragma once
// The engine test scenes ("EngineTest", "EngineSecond") live outside the game's assets; a driver or program
// that plays them layers this root over the game's (their behaviours are in tests/engine_app).
#include <filesystem>

namespace twtest {

inline std::filesystem::path engineTestAssets() { return std::filesystem::path(TW_SOURCE_DIR) / "tests" / "assets"; }

}  // namespace twtest
