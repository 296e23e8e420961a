/*
 * Pins the JSON layout by comparing whole output strings, checking line widths, and feeding in
 * text that must be refused. The successful cases go through formatted(), which also fails the
 * test with the parser's reason if reformat() returns false.
 */
#include "tools/json_style.h"

#include <gtest/gtest.h>

namespace {

using tw::jsonstyle::reformat;

std::string formatted(const std::string& text) {
    std::string out, why;
    EXPECT_TRUE(reformat(text, out, why)) << why;
    return out;
}

TEST(JsonStyle, ShallowValuesOnOneLineDeeperOnesOneItemALine) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    // In the long case the list takes 128 characters: two quoted strings of 62, a separator of 2
    // and two brackets. Starting at column 7 with room for a comma it needs 136, over the limit of
    // 120, so it breaks.
    const std::vector<Case> cases = {
        {"short lists and objects inline", R"({"position":[0,870,0],"c":{"type":"Canvas"}})",
         "{\"position\": [0, 870, 0], \"c\": {\"type\": \"Canvas\"}}\n"},
        {"a list of small objects is shallow, what holds it is not", R"({"onClick":[{"target":"Canvas","op":"Go"}]})",
         "{\n  \"onClick\": [{\"target\": \"Canvas\", \"op\": \"Go\"}]\n}\n"},
        {"three levels deep breaks", R"({"a":{"b":[1]}})", "{\n  \"a\": {\"b\": [1]}\n}\n"},
        {"too long for the line breaks, nested items indented 2",
         R"({"k":["123456789012345678901234567890123456789012345678901234567890","123456789012345678901234567890123456789012345678901234567890"]})",
         "{\n  \"k\": [\n    \"123456789012345678901234567890123456789012345678901234567890\",\n"
         "    \"123456789012345678901234567890123456789012345678901234567890\"\n  ]\n}\n"},
        {"empty containers", R"({"a":[],"b":{}})", "{\"a\": [], \"b\": {}}\n"},
        {"keys keep their order, numbers their form", R"({"z":1,"a":1.0,"m":-0.5,"e":1e3})",
         "{\"z\": 1, \"a\": 1.0, \"m\": -0.5, \"e\": 1000.0}\n"},
        {"text kept as written, escapes where needed", "{\"t\":\"سلام \\\"x\\\"\\n\"}",
         "{\"t\": \"سلام \\\"x\\\"\\n\"}\n"},
        {"a scalar document", "3", "3\n"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(formatted(c.in), c.out) << c.what;
        // The expected text is fed back in, because a layout that shifted on a second pass would
        // never satisfy a check for formatted files.
        EXPECT_EQ(formatted(c.out), c.out) << c.what << ": formatting twice changes nothing";
    }
}

TEST(JsonStyle, NoLineGrowsPastTheWidthWhenItCanBreak) {
    // Breaking the list is not enough here: the component object is 115 characters at column 8,
    // which makes 124 with a comma, so it must split into one key a line.
    std::string in = R"({"nodes":[{"name":"A","components":[{"type":"Image","sprite":"hospital/level/a_rather_long_sprite_name","color":"#ffffff","raycastTarget":false}]}]})";
    std::string out = formatted(in);
    size_t start = 0;
    while (start < out.size()) {
        // Formatted text ends in a newline, so the search finds one for every line, the last
        // included.
        size_t end = out.find('\n', start);
        EXPECT_LE(end - start, size_t(tw::jsonstyle::kLineWidth)) << out.substr(start, end - start);
        start = end + 1;
    }
}

TEST(JsonStyle, RefusesWhatItWouldLoseOrCannotRead) {
    // A comment, a missing value and an empty document; each must also give a reason.
    for (const char* text : {"{ // a comment\n \"a\": 1 }", "{\"a\": }", ""}) {
        std::string out, why;
        EXPECT_FALSE(reformat(text, out, why)) << text;
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
