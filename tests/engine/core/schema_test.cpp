// What --dump-schema tells a scene author: every field's kind and default as a file would write it.
#include <gtest/gtest.h>

#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/ui_codecs.h"

namespace twtest {

// The initial values are the defaults expected in the schema text below, so a changed value or an
// added field needs the same change there.
class SchemaSample : public tw::Behaviour {
    TW_COMPONENT(SchemaSample)
public:
    // Widened to double this is about 0.92000002, yet the schema has to show the short form 0.92.
    float speed = 0.92f;
    int count = 3;
    bool on = true;
    std::string label = "hi";
    tw::SpriteName sprite{"shell/dim"};
    tw::Vec3 offset{1.5f, -2, 0};
    // Written as hex with alpha last: 0.5 * 255 = 127.5, which rounds to 128, or 80 in hex.
    tw::Color tint{1, 0, 0, 0.5f};
    // Its kind is int, but the default is written as the enumerator's name.
    tw::TextAlign align = tw::TextAlign::MiddleCenter;
    tw::NodeRef target;
    std::vector<tw::NodeRef> targets;
    std::vector<float> weights{0.1f, 2};
    void Go() {}
    void GoTo(std::string) {}
    static void describe(tw::TypeBuilder<SchemaSample>& t) {
        t.field("speed", &SchemaSample::speed)
            .field("count", &SchemaSample::count)
            .field("on", &SchemaSample::on)
            .field("label", &SchemaSample::label)
            .field("sprite", &SchemaSample::sprite)
            .field("offset", &SchemaSample::offset)
            .field("tint", &SchemaSample::tint)
            .field("align", &SchemaSample::align)
            .field("target", &SchemaSample::target)
            .field("targets", &SchemaSample::targets)
            .field("weights", &SchemaSample::weights)
            .op("Go", &SchemaSample::Go)
            .op("GoTo", &SchemaSample::GoTo);
    }
};
TW_REGISTER(SchemaSample)

namespace {

// Cuts one type's lines out of the whole dump, or returns an empty string if it is not found. The
// newline before the name and the space or newline after it keep a longer name that contains this
// one from matching.
std::string block(const std::string& all, const std::string& type) {
    size_t at = all.find("\n" + type + " ");
    if (at == std::string::npos) at = all.find("\n" + type + "\n");
    if (at == std::string::npos) return {};
    // Moves the end forward over the indented lines, which belong to the type; the first line
    // without indent starts the next type.
    size_t end = all.find("\n", at + 1);
    while (end != std::string::npos && end + 1 < all.size() && all[end + 1] == ' ') end = all.find("\n", end + 1);
    // `at` is the newline before the name. With at = 10 and end = 50 the result is characters 11
    // to 50, closing newline included.
    return all.substr(at + 1, end == std::string::npos ? std::string::npos : end - at);
}

TEST(Schema, EveryFieldWithKindAndDefaultThenOperationsSorted) {
    // Fields are sorted by name, not in the order describe() adds them, and whole floats keep
    // their decimal point: -2 reads -2.0 while the int 3 stays 3.
    EXPECT_EQ(block(tw::describeTypes(), "SchemaSample"),
              "SchemaSample\n"
              "  field align: int = \"MiddleCenter\"\n"
              "  field count: int = 3\n"
              "  field label: text = \"hi\"\n"
              "  field offset: vec3 = [1.5,-2.0,0.0]\n"
              "  field on: bool = true\n"
              "  field speed: float = 0.92\n"
              "  field sprite: sprite = \"shell/dim\"\n"
              "  field target: node = null\n"
              "  field targets: list of node = []\n"
              "  field tint: color = \"#ff000080\"\n"
              "  field weights: list of float = [0.1,2.0]\n"
              "  op Go\n"
              "  op GoTo(text)\n");
}

TEST(Schema, TypesAreSortedAndEngineTypesListed) {
    std::string all = tw::describeTypes();
    std::vector<std::string> names;
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        // Only type lines start without a space; the name ends at the first space or at the line's
        // end.
        if (all[at] != ' ') names.push_back(all.substr(at, all.find_first_of(" \n", at) - at));
        at = end + 1;
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(block(all, "Button").find("  field onClick: list of binding = []\n"), std::string::npos) << all;
    EXPECT_NE(block(all, "Button").find("  op Click\n"), std::string::npos);
}

}  // namespace
}  // namespace twtest
