/*
 * Runs readLevelDescription, loadLevelDescription and parseLevelInt on small XML texts put
 * together in memory. level() makes one <level>, doc() wraps levels in a document, and the
 * table-driven tests compare the result with an Expected or look for a piece of the error line.
 * Three outcomes are kept apart: a matched level, a well-formed text without a level for the
 * patient (a value with matched false and no error), and a bad text or level (no value and one
 * error). The last test reads a file from a temporary folder instead of a string.
 */
#include "game/level/level_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace tw::game {
namespace {

// One <level> with the five children; a field given as nullptr is left out.
std::string level(const char* id, const char* phases, const char* perPhase, const char* items, const char* dependOn,
                  const char* needBefore) {
    // A null id leaves the attribute out altogether, which lets a case build a level that can
    // match no patient.
    std::string s = id ? std::string("<level id=\"") + id + "\">" : std::string("<level>");
    auto add = [&](const char* name, const char* text) {
        // Null drops the element and "" writes an empty one, and the reader answers differently:
        // "is missing" for the first, "is not an integer" for an empty numberOfPhases. The text
        // goes in unescaped, so a case can pass CDATA, entities or child elements.
        if (text) s += std::string("<") + name + ">" + text + "</" + name + ">";
    };
    add("numberOfPhases", phases);
    add("itemsPerPhase", perPhase);
    add("itemsList", items);
    add("itemDependsOnThisItemList", dependOn);
    add("itemThatNeedsToBeDoneBeforeThisOne", needBefore);
    return s + "</level>";
}
// Puts the levels directly under the root <xml>, the one place where the reader looks for them; a
// case that needs them elsewhere writes its own text.
std::string doc(const std::string& levels) { return "<?xml version=\"1.0\"?>\n<xml>" + levels + "</xml>"; }
// One phase with code "2". Both dependency lists have two entries, so items may name at most two
// tools; a third would fail the length check.
std::string simple(const char* id, const char* items = "4,7") { return level(id, "1", "2", items, "0,0", "0,0"); }

// What a read should give. With matched false the other fields are zero or empty. phaseCodes holds
// the code texts as written, phaseQuests the integers of only the first numberOfPhases codes.
struct Expected {
    bool matched;
    int numberOfPhases;
    std::vector<std::string> phaseCodes;
    std::vector<int> phaseQuests, items, dependOn, needBefore;
};

// ASSERT_TRUE leaves only this helper, so a missing value is not dereferenced below and the
// calling test still goes on to its next case.
void expectResult(const std::optional<LevelDescription>& got, const Expected& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->matched, want.matched);
    EXPECT_EQ(got->numberOfPhases, want.numberOfPhases);
    EXPECT_EQ(got->phaseCodes, want.phaseCodes);
    EXPECT_EQ(got->phaseQuests, want.phaseQuests);
    EXPECT_EQ(got->thisCharacterItemsIndices, want.items);
    EXPECT_EQ(got->itemDependOnThisItemIndices, want.dependOn);
    EXPECT_EQ(got->itemNeedToBeDoneBeforeIndices, want.needBefore);
}

// patientIndex counts from 0 and level ids from 1, so index 1 reads level "2". Finding no level is
// a success here too: the value is there, matched is false and no error is reported.
TEST(LevelDescription, ReadsThePatientsLevel) {
    struct Case {
        const char* what;
        std::string text;
        int patientIndex;
        Expected want;
    };
    // Some rows show what is left unparsed. With 2 phases and codes "1,1,3,3" all four texts are
    // kept but only {1, 1} become quests. With 0 phases the empty itemsPerPhase still splits into
    // one empty code, which is no error since no code is counted. With one tool in itemsList,
    // "5,oops" is read only up to the 5.
    const Case cases[] = {
        {"four phases, ten tools",
         doc(level("1", "4", "3,3,3,1", "0,1,2,3,4,5,6,7,8,9", "9,8,7,6,5,4,3,2,1,0", "0,0,0,0,0,0,0,0,0,-1")),
         0,
         {true,
          4,
          {"3", "3", "3", "1"},
          {3, 3, 3, 1},
          {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
          {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, -1}}},
        {"index 1 is level 2",
         doc(simple("1", "1,2") + simple("2", "5,6")),
         1,
         {true, 1, {"2"}, {2}, {5, 6}, {0, 0}, {0, 0}}},
        {"the first of two equal ids",
         doc(simple("2", "1,2") + simple("2", "5,6")),
         1,
         {true, 1, {"2"}, {2}, {1, 2}, {0, 0}, {0, 0}}},
        {"codes beyond numberOfPhases are kept but not counted",
         doc(level("1", "2", "1,1,3,3", "4,5", "0,0", "0,0")),
         0,
         {true, 2, {"1", "1", "3", "3"}, {1, 1}, {4, 5}, {0, 0}, {0, 0}}},
        {"blanks after commas give the same integers",
         doc(level("1", " 1 ", "2", "4, 7", " 0,\t0 ", "+0 , -0")),
         0,
         {true, 1, {"2"}, {2}, {4, 7}, {0, 0}, {0, 0}}},
        {"a code with a blank keeps its text and counts its value",
         doc(level("1", "2", "3 , 1", "1,2,3,4", "0,0,0,0", "0,0,0,0")),
         0,
         {true, 2, {"3 ", " 1"}, {3, 1}, {1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"longer dependency lists are read only as far as itemsList",
         doc(level("1", "1", "1", "3", "5,oops", "6,,")),
         0,
         {true, 1, {"1"}, {1}, {3}, {5}, {6}}},
        {"zero phases", doc(level("1", "0", "", "2", "0", "0")), 0, {true, 0, {""}, {}, {2}, {0}, {0}}},
        {"entities and CDATA are text",
         doc(level("1", "<![CDATA[1]]>", "&#50;", "4,7", "0,0", "0,0")),
         0,
         {true, 1, {"2"}, {2}, {4, 7}, {0, 0}, {0, 0}}},
        {"text inside child elements counts",
         doc(level("1", "1", "2", "<a>4</a>,<b><c>7</c></b>", "0,0", "0,0")),
         0,
         {true, 1, {"2"}, {2}, {4, 7}, {0, 0}, {0, 0}}},
        {"int limits",
         doc(level("1", "1", "1", "2147483647,-2147483648", "0,0", "0,0")),
         0,
         {true, 1, {"1"}, {1}, {2147483647, -2147483648}, {0, 0}, {0, 0}}},
        // The id is matched as text, never as a number.
        {"\" 1\" is not \"1\"", doc(simple(" 1")), 0, {false, 0, {}, {}, {}, {}, {}}},
        {"\"01\" is not \"1\"", doc(simple("01")), 0, {false, 0, {}, {}, {}, {}, {}}},
        {"\"1 \" is not \"1\"", doc(simple("1 ")), 0, {false, 0, {}, {}, {}, {}, {}}},
        {"\" 1\" skipped, \"1\" found",
         doc(simple(" 1", "1,2") + simple("1", "3,4")),
         0,
         {true, 1, {"2"}, {2}, {3, 4}, {0, 0}, {0, 0}}},
        {"no level for the patient", doc(simple("1") + simple("2")), 4, {false, 0, {}, {}, {}, {}, {}}},
        {"a level without id is skipped",
         doc(simple(nullptr, "1,2") + simple("1", "3,4")),
         0,
         {true, 1, {"2"}, {2}, {3, 4}, {0, 0}, {0, 0}}},
        {"levels outside /xml are not levels",
         "<xml><group>" + simple("1") + "</group></xml>",
         0,
         {false, 0, {}, {}, {}, {}, {}}},
        {"a broken level after the match is never read",
         doc(simple("1") + level("2", "x", "", "", "", "")),
         0,
         {true, 1, {"2"}, {2}, {4, 7}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case, so an error from one row can't make the next row fail.
        std::vector<std::string> errors;
        expectResult(readLevelDescription(c.text, c.patientIndex, GameId::Hospital, &errors), c.want);
        // The part after << is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

// Each row breaks one thing and must give no value, exactly one error, and the same line in the
// log.
TEST(LevelDescription, BadLevelsStopTheSetUpWithALogLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // the log line holds this
        // Defaults to the first patient, so a row sets it only when the bad level is not level
        // "1".
        int patientIndex = 0;
    };
    // Entry numbers in the errors count from 0: "4,1 7" fails at entry 1. A trailing comma makes
    // one more, empty entry, so "4,7," fails at entry 2; that row has three zeros in each
    // dependency list so that the lengths agree and only the empty entry is wrong. The last row
    // passes the length 7 to std::string because a plain literal would end at the zero byte and
    // leave just "<xml>".
    const Case cases[] = {
        {"missing numberOfPhases", doc(level("1", nullptr, "2", "4,7", "0,0", "0,0")), "\"numberOfPhases\" is missing"},
        {"missing itemsPerPhase", doc(level("1", "1", nullptr, "4,7", "0,0", "0,0")), "\"itemsPerPhase\" is missing"},
        {"missing itemsList", doc(level("1", "1", "2", nullptr, "0,0", "0,0")), "\"itemsList\" is missing"},
        {"missing first dependency list", doc(level("1", "1", "2", "4,7", nullptr, "0,0")),
         "\"itemDependsOnThisItemList\" is missing"},
        {"missing second dependency list", doc(level("1", "1", "2", "4,7", "0,0", nullptr)),
         "\"itemThatNeedsToBeDoneBeforeThisOne\" is missing"},
        {"trailing letters", doc(level("1", "12abc", "2", "4,7", "0,0", "0,0")),
         "\"numberOfPhases\" \"12abc\" is not an integer"},
        {"empty numberOfPhases", doc(level("1", "", "2", "4,7", "0,0", "0,0")), "\"numberOfPhases\" \"\" is not"},
        {"a blank inside a number", doc(level("1", "1", "2", "4,1 7", "0,0", "0,0")),
         "\"itemsList\" entry 1 \"1 7\" is not an integer"},
        {"an empty entry between commas", doc(level("1", "1", "2", "4,,7", "0,0,0", "0,0,0")),
         "\"itemsList\" entry 1 \"\" is not an integer"},
        {"a trailing comma", doc(level("1", "1", "2", "4,7,", "0,0,0", "0,0,0")), "\"itemsList\" entry 2"},
        {"a sign alone", doc(level("1", "1", "2", "4,-", "0,0", "0,0")), "\"itemsList\" entry 1 \"-\""},
        {"two signs", doc(level("1", "1", "2", "4,+-7", "0,0", "0,0")), "\"itemsList\" entry 1"},
        {"a decimal point", doc(level("1", "1.0", "2", "4,7", "0,0", "0,0")), "\"numberOfPhases\" \"1.0\""},
        {"a hex number", doc(level("1", "1", "2", "0x4,7", "0,0", "0,0")), "\"itemsList\" entry 0 \"0x4\""},
        {"one past int", doc(level("1", "1", "2", "4,2147483648", "0,0", "0,0")), "\"itemsList\" entry 1"},
        {"one below int", doc(level("1", "1", "2", "-2147483649,7", "0,0", "0,0")), "\"itemsList\" entry 0"},
        {"a huge number", doc(level("1", "99999999999999999999999999999999", "2", "4,7", "0,0", "0,0")),
         "\"numberOfPhases\" \"99999999999999999999999999999999\" is not an integer"},
        {"a bad dependency value", doc(level("1", "1", "2", "4,7", "0,x", "0,0")),
         "\"itemDependsOnThisItemList\" entry 1 \"x\""},
        {"a short first dependency list", doc(level("1", "1", "2", "4,7", "0", "0,0")),
         "\"itemDependsOnThisItemList\" has 1 entries, \"itemsList\" has 2"},
        {"a short second dependency list", doc(level("1", "1", "2", "4,7,8", "0,0,0", "0,0")),
         "\"itemThatNeedsToBeDoneBeforeThisOne\" has 2 entries, \"itemsList\" has 3"},
        {"more phases than codes", doc(level("1", "3", "2,1", "4,7,8", "0,0,0", "0,0,0")),
         "\"numberOfPhases\" is 3 but \"itemsPerPhase\" has 2 entries"},
        {"negative phases", doc(level("1", "-1", "2", "4,7", "0,0", "0,0")), "\"numberOfPhases\" is -1"},
        {"a code that is no number", doc(level("1", "2", "2,x", "4,7", "0,0", "0,0")),
         "\"itemsPerPhase\" entry 1 \"x\" is not an integer"},
        {"the error names the level", doc(simple("1") + level("2", "1", "2", "4,7", "0", "0,0")),
         "HospitalLevels: level \"2\": \"itemDependsOnThisItemList\"", 1},
        {"unclosed element", "<xml><level id=\"1\"><numberOfPhases>1</numberOfPhases>", "not well-formed XML"},
        {"mismatched end tag", "<xml><level id=\"1\"></levels></xml>", "not well-formed XML"},
        {"empty text", "", "not well-formed XML"},
        {"no element at all", "just words", "not well-formed XML"},
        {"two root elements", doc(simple("1")) + "<xml/>", "not well-formed XML: 2 root elements"},
        {"text after the root", doc(simple("1")) + "tail", "not well-formed XML: text outside the root element"},
        {"binary garbage", std::string("<xml>\0<", 7), "not well-formed XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        // Made before the read, because it has to be listening when the error line is written.
        log::Capture capture;
        EXPECT_FALSE(readLevelDescription(c.text, c.patientIndex, GameId::Hospital, &errors).has_value());
        // Guards errors[0] below. Unlike the checks in expectResult, this stands in the test body,
        // so a failure ends the test and the remaining rows are not run.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // rfind with position 0 can match only at the very start, so this tests for a prefix
        // without searching the rest of the line.
        EXPECT_EQ(errors[0].rfind("HospitalLevels: ", 0), 0u) << errors[0];
        // The caller's list and the log must carry the same text, so whoever reads the log sees
        // the full reason.
        EXPECT_TRUE(capture.contains(errors[0]));
    }
}

// White space around the number, one sign and leading zeros are accepted; anything else next to
// the digits, or a value outside int, gives no value.
TEST(LevelDescription, StrictIntegers) {
    // An empty {} stands for a refused text. The 26-character row must give 1: overflow depends on
    // the value, not on the number of digits. "- 1" is refused because a blank may not separate
    // sign and digits, and the row before "2147483648" because its digit is not an ASCII one.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},
        {"-0", 0},
        {"+5", 5},
        {" \t12\r\n", 12},
        {"007", 7},
        {"-2147483648", INT_MIN},
        {"12abc", {}},
        {"abc12", {}},
        {"", {}},
        {"  ", {}},
        {"+", {}},
        {"1 2", {}},
        {"- 1", {}},
        {"1e3", {}},
        {"١", {}},
        {"2147483648", {}},
        {"00000000000000000000000001", 1},
    };
    // The quotes make blank and empty texts visible in a failure message.
    for (auto [text, want] : cases) EXPECT_EQ(parseLevelInt(text), want) << '"' << text << '"';
}

// The text breaks off inside its first tag, so both reads fail and only the file name at the start
// of the error differs.
TEST(LevelDescription, GamesNameTheirOwnFile) {
    std::vector<std::string> errors;
    log::Mute mute;
    // Both calls add to the same list and neither clears it, so the order of the calls fixes the
    // order of the entries checked below.
    EXPECT_FALSE(readLevelDescription("<xml", 0, GameId::Dentist, &errors));
    EXPECT_FALSE(readLevelDescription("<xml", 0, GameId::Ear, &errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("DentistLevels: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("EarDoctorLevels: ", 0), 0u) << errors[1];
}

// The packaged file is found by the game's resource name; games without one, or a file that is not shipped,
// stop the set-up rather than laying out nothing.
TEST(LevelDescription, LoadsThePackagedFile) {
    twtest::TempDir root("tw-level");
    // Only the ear doctor's file is written. That leaves Hospital as a game with a resource name
    // but no file, and Hand as one with no level file at all, so the two failures below take
    // different paths.
    root.write("text/EarDoctorLevels.xml", doc(simple("1", "1,2") + simple("2", "8,9")));
    log::Mute mute;  // the library misses its build list here, which this test does not need
    // Declared after root and so destroyed before it: the folder is still there for as long as the
    // library exists.
    AssetLibrary assets(root);

    std::vector<std::string> errors;
    // Index 1 must pick level "2" with tools 8 and 9; tools 1 and 2 would mean that the index was
    // taken for the id.
    expectResult(loadLevelDescription(assets, 1, GameId::Ear, &errors), {true, 1, {"2"}, {2}, {8, 9}, {0, 0}, {0, 0}});
    EXPECT_TRUE(errors.empty());

    EXPECT_FALSE(loadLevelDescription(assets, 0, GameId::Hospital, &errors));
    EXPECT_FALSE(loadLevelDescription(assets, 0, GameId::Hand, &errors));
    // The list was still empty after the successful load, so these two entries come from the two
    // failed calls, in call order.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("HospitalLevels: the level file is not packaged"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("HandDoctor: this game has no level file"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace tw::game
