// A level file is edited by hand: any text gives either a complete, consistent level or an error, never a
// crash or a half-read level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "game/level/level_description.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::log::setConsoleLevel(static_cast<tw::log::Level>(99));  // every rejected file is logged
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tw::game;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int patient : {0, 1}) {
        std::vector<std::string> errors;
        auto level = readLevelDescription(text, patient, GameId::Hospital, &errors);
        if (!level) {
            if (errors.empty()) std::abort();  // a refusal always says why
            continue;
        }
        if (!errors.empty()) std::abort();
        if (!level->matched) {
            if (level->numberOfPhases != 0 || !level->phaseCodes.empty() || !level->thisCharacterItemsIndices.empty())
                std::abort();
            continue;
        }
        // The level manager indexes the codes by phase and the three lists by tool without further checks.
        if (level->numberOfPhases < 0 || static_cast<size_t>(level->numberOfPhases) > level->phaseCodes.size())
            std::abort();
        if (level->phaseQuests.size() != static_cast<size_t>(level->numberOfPhases)) std::abort();
        for (int p = 0; p < level->numberOfPhases; ++p)
            if (parseLevelInt(level->phaseCodes[p]) != level->phaseQuests[p]) std::abort();
        size_t tools = level->thisCharacterItemsIndices.size();
        if (level->itemDependOnThisItemIndices.size() != tools || level->itemNeedToBeDoneBeforeIndices.size() != tools)
            std::abort();
    }
    return 0;
}
