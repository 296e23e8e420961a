#pragma once
// Reads one patient's treatment from a game's level file: which tools, in which order, grouped into which
// phases. The file is authored with the game, so any problem in it is an authoring error that stops the
// treatment's set-up; the reader reports it and never guesses a value.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/variants/game_id.h"

namespace tw {
class AssetLibrary;
}

namespace tw::game {

struct LevelDescription {
    // False when no <level> has the patient's id: no phases, no tools, yet the set-up goes on.
    bool matched = false;
    int numberOfPhases = 0;
    // Every "itemsPerPhase" entry as written, blanks kept: the layout recognises codes by their exact text.
    std::vector<std::string> phaseCodes;
    // Integer value of each of the first numberOfPhases codes: the tool tasks that finish that phase.
    std::vector<int> phaseQuests;
    std::vector<int> thisCharacterItemsIndices;      // "itemsList": indices into the scene's tool table
    std::vector<int> itemDependOnThisItemIndices;    // "itemDependsOnThisItemList", one per tool
    std::vector<int> itemNeedToBeDoneBeforeIndices;  // "itemThatNeedsToBeDoneBeforeThisOne", one per tool
};

// Reads the level of the patient at patientIndex (0 for the first patient, whose <level id="1">) from the
// text of `game`'s level file. nullopt means the set-up must stop: malformed XML, a missing element, a bad
// integer, a short list. Each problem is logged as an error and, when errors is given, appended to it.
std::optional<LevelDescription> readLevelDescription(std::string_view text, int patientIndex, GameId game,
                                                     std::vector<std::string>* errors = nullptr);

// The same on the game's packaged level file (assets/text/<levelDescription>.xml). A game without a level
// file, or a file that is not packaged, is an error like a malformed one.
std::optional<LevelDescription> loadLevelDescription(const AssetLibrary& assets, int patientIndex, GameId game,
                                                     std::vector<std::string>* errors = nullptr);

// A decimal integer with optional surrounding blanks and an optional sign, nothing else: "12abc", "", "1 2"
// and values outside int are refused.
std::optional<int> parseLevelInt(std::string_view text);

}  // namespace tw::game
