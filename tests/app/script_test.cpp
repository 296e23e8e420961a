/*
 * Drives the script parser with fixed text and checks what comes out, without running any command.
 * Single lines go through parseScriptLine, which gives either a command or an error message; good
 * ones are written back with describe and parsed again to show that the written form is stable.
 * Whole texts go through parseScript, which gathers commands, errors and, for each command, the
 * index in `next` that lets a block be skipped. Most tests are tables walked by a loop, so a new
 * rule of the language usually means a new row here. The tests share no state and can run in any
 * order.
 */
#include "app/script.h"

#include <gtest/gtest.h>

namespace {

using tw::parseScript;
using tw::parseScriptLine;
using K = tw::ScriptCommand::Kind;

// Every command parses to its canonical form (which itself parses back to the same form).
TEST(ScriptParse, LinesToCommands) {
    struct Case {
        // `line` is what a script's author may type; `canonical` is the exact text describe must
        // give back, with spacing, quotes and defaults settled.
        std::string line, canonical;
    };
    // The rows fix how the canonical form is built. A move or nudge without a time gets 0.3
    // seconds. A path is quoted when it holds a space, while the free text of log, expect text and
    // expect store is quoted even when it is one word, so 3 becomes "3". Quotes matter for "move
    // 1": written back bare it would be "move 1 0.3", two numbers, which reads as a point just as
    // "move 10 20" does.
    std::vector<Case> cases = {
        {"scene EngineTest", "scene EngineTest"},
        {"  wait 1.5  ", "wait 1.5"},
        {"wait 0", "wait 0"},
        {"frames 3", "frames 3"},
        {"tap Canvas/Button", "tap Canvas/Button"},
        {"tap \"Canvas/Play Button\"", "tap \"Canvas/Play Button\""},
        {"tap 540 960", "tap 540 960"},
        {"tap -10 2000.5", "tap -10 2000.5"},
        {"press Canvas/Tool", "press Canvas/Tool"},
        {"press 100 200", "press 100 200"},
        {"move Canvas/Target", "move Canvas/Target 0.3"},
        {"move Canvas/Target 1", "move Canvas/Target 1"},
        {"move 10 20", "move 10 20 0.3"},
        {"move 10 20 0.5", "move 10 20 0.5"},
        {"move 1", "move \"1\" 0.3"},  // a node named like a number stays a node when written back
        {"nudge 60 0", "nudge 60 0 0.3"},
        {"nudge -12.5 40 0.2", "nudge -12.5 40 0.2"},
        {"if exists Canvas/Spots/A", "if exists Canvas/Spots/A"},
        {"if inactive \"Canvas/A B\"", "if inactive \"Canvas/A B\""},
        {"when exists Canvas/Spots/A", "when exists Canvas/Spots/A"},
        {"when active \"Canvas/A B\"", "when active \"Canvas/A B\""},
        {"  end", "end"},
        {"release", "release"},
        {"back", "back"},
        {"pause", "pause"},
        {"resume", "resume"},
        {"quit", "quit"},
        {"clock +3600", "clock +3600"},
        {"clock +0.5", "clock +0.5"},
        {"set-store Coins int 3", "set-store Coins int 3"},
        {"set-store Coins int -7", "set-store Coins int -7"},
        {"set-store Temp float 36.4", "set-store Temp float 36.4"},
        {"set-store Name text hello world", "set-store Name text \"hello world\""},
        {"set-store Name text \"say \\\"hi\\\"\"", "set-store Name text \"say \\\"hi\\\"\""},
        {"set-store Name text \"\"", "set-store Name text \"\""},
        {"expect scene EngineSecond", "expect scene EngineSecond"},
        {"expect active Canvas/Panel", "expect active Canvas/Panel"},
        {"expect inactive Canvas/Panel", "expect inactive Canvas/Panel"},
        {"expect exists Canvas", "expect exists Canvas"},
        {"expect missing Canvas/Gone", "expect missing Canvas/Gone"},
        {"expect on-screen \"Canvas/Play Button\"", "expect on-screen \"Canvas/Play Button\""},
        {"expect file Pictures/Tumbleward/Photo.png", "expect file Pictures/Tumbleward/Photo.png"},
        {"expect text Canvas/Title Hello there", "expect text Canvas/Title \"Hello there\""},
        {"expect text Canvas/Title \"  padded  \"", "expect text Canvas/Title \"  padded  \""},
        {"expect text Canvas/Title \"\"", "expect text Canvas/Title \"\""},
        {"expect text Canvas/Title a \"quoted\" word", "expect text Canvas/Title \"a \\\"quoted\\\" word\""},
        {"expect state Canvas/Star Spin", "expect state Canvas/Star Spin"},
        {"expect sprite Canvas/Star engine/sparkle", "expect sprite Canvas/Star engine/sparkle"},
        {"expect color Canvas/Sky #8fd3ff", "expect color Canvas/Sky #8fd3ff"},
        {"expect store Coins 3", "expect store Coins \"3\""},
        {"expect store Name some text", "expect store Name \"some text\""},
        {"expect no-store Coins", "expect no-store Coins"},
        {"expect sound engine/loop playing", "expect sound engine/loop playing"},
        {"expect sound engine/loop stopped", "expect sound engine/loop stopped"},
        {"expect log Scene loaded # not a comment", "expect log \"Scene loaded # not a comment\""},
        {"expect opened market://details?id=com.x", "expect opened \"market://details?id=com.x\""},
        {"screenshot first-screen_1.0", "screenshot first-screen_1.0"},
        {"log Now the second scene", "log \"Now the second scene\""},
        {"tap\tCanvas/Button", "tap Canvas/Button"},
    };
    for (auto& c : cases) {
        // Names the row in the failure message, since every row fails at the same source lines.
        SCOPED_TRACE(c.line);
        std::string error;
        // The 7 is an arbitrary line number, different from the 1 used below, to show that the
        // parser stores what it is given.
        auto cmd = parseScriptLine(c.line, 7, error);
        // Must be an ASSERT because the command is dereferenced next. It leaves the whole test, so
        // rows after a failing one are not tried.
        ASSERT_TRUE(cmd) << error;
        EXPECT_EQ(cmd->line, 7);
        EXPECT_EQ(tw::describe(*cmd), c.canonical);
        // Parsing the canonical form must give that form again. A missing quote or escape in
        // describe would show here as an error or a different text.
        auto again = parseScriptLine(c.canonical, 1, error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(tw::describe(*again), c.canonical);
    }
}

TEST(ScriptParse, FieldsOfTargetsAndValues) {
    std::string e;
    auto tap = parseScriptLine("tap 540 960", 1, e);
    // Stops before a null result is dereferenced; the error text is not looked at in this test.
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->kind, K::Tap);
    EXPECT_TRUE(tap->atPoint);
    EXPECT_FLOAT_EQ(tap->point.x, 540);
    EXPECT_FLOAT_EQ(tap->point.y, 960);

    // One number alone is a node called "12", not a point.
    auto named = parseScriptLine("tap 12", 1, e);
    ASSERT_TRUE(named);
    EXPECT_FALSE(named->atPoint);
    EXPECT_EQ(named->path, "12");

    // One word after the path is the time, so 2 replaces the default of 0.3. A number in that
    // place does not turn the target into a point.
    auto move = parseScriptLine("move Canvas/A 2", 1, e);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->path, "Canvas/A");
    EXPECT_DOUBLE_EQ(move->seconds, 2);

    // The value stays as the text that was typed, "36.4", with its type held beside it in
    // storeType, so no rounding can creep in at this stage.
    auto store = parseScriptLine("set-store T float 36.4", 1, e);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->storeType, tw::ScriptCommand::StoreType::Float);
    EXPECT_EQ(store->name, "T");
    EXPECT_EQ(store->text, "36.4");

    auto sound = parseScriptLine("expect sound Music playing", 1, e);
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->playing);
    EXPECT_EQ(sound->name, "Music");
}

TEST(ScriptParse, BadLinesAreErrors) {
    struct Case {
        // `errorPart` is looked for anywhere in the message, so the wording around it can change
        // without breaking the row.
        std::string line, errorPart;
    };
    // A wrong count of words mostly answers with the command's usage, a bad value with what was
    // wanted. Some rows guard against a lenient number reader: strtod alone would accept 0x10 and
    // inf, and would stop quietly at the s of 1s. Others sit past a type's range: 99999999999 is
    // above the 32-bit limit of 2147483647, and 1e39 is above the largest float, about 3.4e38.
    // Command names are case-sensitive, and a quoted first word is not a command.
    std::vector<Case> cases = {
        {"jump", "unknown command 'jump'"},
        {"expect on-screen", "expect on-screen PATH"},
        {"expect on-screen A B", "expect on-screen PATH"},
        {"expect file", "expect file PATH"},
        {"expect file ../store.db", "below the data folder"},
        {"expect file Pictures/../../etc/passwd", "below the data folder"},
        {"expect file /etc/passwd", "below the data folder"},
        {"nudge 1", "nudge DX DY [SECONDS]"},
        {"nudge a 2", "nudge DX DY [SECONDS]"},
        {"nudge 1 2 -1", "expected seconds"},
        {"if there Canvas/A", "if exists|missing|active|inactive PATH"},
        {"if exists", "if exists|missing|active|inactive PATH"},
        {"when there Canvas/A", "when exists|missing|active|inactive PATH"},
        {"when exists", "when exists|missing|active|inactive PATH"},
        {"when exists A B", "when exists|missing|active|inactive PATH"},
        {"when exists \"\"", "PATH not empty"},
        {"end when", "takes nothing after it"},
        {"Scene X", "unknown command 'Scene'"},
        {"scene", "scene NAME"},
        {"scene A B", "scene NAME"},
        {"wait", "wait SECONDS"},
        {"wait -1", "expected seconds"},
        {"wait 1s", "expected seconds"},
        {"wait 0x10", "expected seconds"},
        {"wait inf", "expected seconds"},
        {"frames 1.5", "frames wants a whole number"},
        {"frames -2", "frames wants a whole number"},
        {"tap", "tap PATH | tap X Y"},
        {"tap 1 2 3", "tap PATH | tap X Y"},
        {"tap A B", "tap PATH | tap X Y"},
        {"tap 1e39 0", "coordinates out of range"},
        {"move A B C", "move PATH [SECONDS]"},
        {"move A -1", "expected seconds"},
        {"move 1 2 x", "expected seconds"},
        {"release now", "takes nothing after it"},
        {"quit 1", "takes nothing after it"},
        {"clock 60", "clock wants +SECONDS"},
        {"clock +-5", "clock wants +SECONDS"},
        {"clock", "clock +SECONDS"},
        {"set-store K int", "set-store KEY"},
        {"set-store K int 1.5", "whole number"},
        {"set-store K int 99999999999", "whole number"},
        {"set-store K float abc", "wants a number"},
        {"set-store K bool 1", "int, float or text"},
        {"set-store K int 1 2", "set-store KEY"},
        {"expect", "expect what?"},
        {"expect colour X", "unknown expectation 'colour'"},
        {"expect text Canvas/Title", "expect text PATH TEXT"},
        {"expect state A", "expect state PATH STATE"},
        {"expect sprite A", "expect sprite PATH SPRITE"},
        {"expect color A", "expect color PATH #RRGGBB[AA]"},
        {"expect color A blue", "wants #RRGGBB or #RRGGBBAA, got 'blue'"},
        {"expect sound A loud", "playing|stopped"},
        {"expect store K", "expect store KEY VALUE"},
        {"expect log", "expect log TEXT"},
        {"expect opened", "expect opened URL"},
        {"expect text A \"open", "not closed"},
        {"expect text A \"bad\\n\"", "unknown escape"},
        {"expect text A \"a\"b", "space must follow"},
        {"expect text A \"a\" b", "nothing may follow"},
        {"screenshot ../x", "screenshot NAME uses"},
        {"screenshot a/b", "screenshot NAME uses"},
        {"screenshot", "screenshot NAME"},
        {"log", "log TEXT"},
        {"\"tap\" A", "starts with a command"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto cmd = parseScriptLine(c.line, 1, error);
        // EXPECT rather than ASSERT: nothing is dereferenced here, so one bad row does not hide
        // the others.
        EXPECT_FALSE(cmd);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST(ScriptParse, WholeScriptKeepsLineNumbersAndCollectsEveryError) {
    auto s = parseScript("# a comment\n\nscene EngineTest\r\n   # indented comment\nwait x\ntap Canvas/B\nfly\n");
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(s.commands.size(), 2u);
    // Comments and blank lines yield no command but still count, so the number matches what an
    // editor shows.
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[0].name, "EngineTest");  // the \r of a Windows line end is not part of the name
    EXPECT_EQ(s.commands[1].line, 6);
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_EQ(s.errors[0].line, 5);
    EXPECT_EQ(s.errors[1].line, 7);

    // The three bytes are the UTF-8 byte order mark that some editors put at the start of a file.
    // Left in place they would become part of the first word, and "scene" would not be recognised.
    // The C++ escape ends at the s because that is no hex digit; a word starting with a to f would
    // be swallowed by it.
    auto bom = parseScript("\xEF\xBB\xBFscene A\n");
    ASSERT_EQ(bom.commands.size(), 1u);
    EXPECT_TRUE(bom.errors.empty());
    EXPECT_TRUE(parseScript("").commands.empty());
}

// Blocks are matched before anything runs: each `when` knows the command after its `end`.
TEST(ScriptParse, WhenBlocksKnowWhereTheyEnd) {
    struct Case {
        std::string script;
        // One entry per command, counted from 0; comments and blank lines get none. For a `when`
        // it is the index just past its own `end`, for any other command, `if` included, simply
        // the following index. An entry may equal the number of commands, which means the script
        // is over.
        std::vector<size_t> next;
    };
    // In the nested row the commands are 0 when, 1 when, 2 tap, 3 end, 4 tap, 5 end, 6 wait. The
    // inner block ends at 3, so entry 1 is 4; the outer ends at 5, so entry 0 is 6.
    std::vector<Case> cases = {
        {"when exists A\ntap A\nend\n", {3, 2, 3}},
        {"when exists A\nend\n", {2, 2}},
        {"when exists A\n# a comment\n\n  tap A\nend\nwait 1\n", {3, 2, 3, 4}},
        {"when exists A\nwhen missing B\ntap B\nend\ntap A\nend\nwait 1\n", {6, 4, 3, 4, 5, 6, 7}},
        {"when exists A\nend\nwhen exists B\nend\n", {2, 2, 4, 4}},
        {"when exists A\nif missing B\ntap B\nend\n", {4, 2, 3, 4}},
        {"if exists A\ntap A\nwhen exists B\nif exists B\nif exists C\ntap C\nend\n", {1, 2, 7, 4, 5, 6, 7}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto s = parseScript(c.script);
        // The streamed part is evaluated only when the check fails, and then the list has at least
        // one error, so front() is valid.
        EXPECT_TRUE(s.errors.empty()) << s.errors.front().message;
        EXPECT_EQ(s.next, c.next);
    }
}

// Every fault of a block's shape is reported on the line that causes it, one error a line, in line order.
TEST(ScriptParse, BadBlocksNameTheirLine) {
    struct Error {
        int line;
        std::string part;
    };
    struct Case {
        std::string script;
        // The full list expected, in order; an extra error fails the row just as a missing one
        // does.
        std::vector<Error> errors;
    };
    std::vector<Case> cases = {
        {"end\n", {{1, "'end' without a 'when'"}}},
        {"when exists A\ntap A\n", {{1, "'when' has no 'end'"}}},
        {"when exists A\nwhen exists B\nend\n", {{1, "'when' has no 'end'"}}},
        {"when exists A\nend\nend\n", {{3, "'end' without a 'when'"}}},
        {"when exists A\nwhen exists B\n", {{1, "'when' has no 'end'"}, {2, "'when' has no 'end'"}}},
        // A malformed guard still opens its block: its `end` is not stray as well.
        {"when there A\ntap A\nend\n", {{1, "when exists|missing|active|inactive PATH"}}},
        {"  when\nend\n", {{1, "when exists|missing|active|inactive PATH"}}},
        {"whenever\nend\n", {{1, "unknown command 'whenever'"}, {2, "'end' without a 'when'"}}},
        // An `if` guards one command; it may not cut a block in half.
        {"when exists A\nif exists A\nend\n", {{2, "'if' guards one command"}}},
        {"if exists A\nwhen exists A\nend\n", {{1, "'if' guards one command"}}},
        {"when exists A\nend\nif exists A\n", {{3, "'if' needs a command"}}},
        {"tap A\nend\nwhen exists A\nfly\n",
         {{2, "'end' without a 'when'"}, {3, "'when' has no 'end'"}, {4, "unknown command 'fly'"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto s = parseScript(c.script);
        // This can also fail with no errors at all, so the message checks for an empty list before
        // calling front(). The assert also keeps the indexing below within bounds.
        ASSERT_EQ(s.errors.size(), c.errors.size()) << (s.errors.empty() ? "" : s.errors.front().message);
        for (size_t i = 0; i < c.errors.size(); ++i) {
            // Comparing by position is what checks the order of the errors as well as their lines.
            EXPECT_EQ(s.errors[i].line, c.errors[i].line) << s.errors[i].message;
            EXPECT_NE(s.errors[i].message.find(c.errors[i].part), std::string::npos) << s.errors[i].message;
        }
    }
}

}  // namespace
