/*
 * Checks how component types are found by name, how a type offers some members only on certain
 * nodes, and how a scene load reports what a placement check refuses. Two small behaviours are
 * registered in the process-wide TypeRegistry, so their names are shared by all tests here. Each
 * test builds a scene from JSON text with build(), then reads the components and the collected
 * errors back.
 */
#include "engine/core/reflect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"

namespace tw {
namespace reflecttest {

// Offers "warmth" and "Glow" only on nodes named "Warm": one type serving two kinds of node.
class Lamp : public Behaviour {
    TW_COMPONENT(Lamp)
public:
    int brightness = 0;
    int warmth = 0;
    int glows = 0;
    void Glow() { ++glows; }
    static void describe(TypeBuilder<Lamp>& t) {
        t.field("brightness", &Lamp::brightness);
        // The condition is given a component and looks at its node, so the same type can answer
        // differently for two instances. `brightness` stays outside it and is offered everywhere.
        t.offeredWhen([](const Component& c) { return c.node().name() == "Warm"; },
                      [](auto& b) { b.field("warmth", &Lamp::warmth).op("Glow", &Lamp::Glow); });
    }
};
class Candle : public Behaviour {
    TW_COMPONENT(Candle)
public:
    static void describe(TypeBuilder<Candle>&) {}
};

// Adds a second name during static initialisation and keeps the result, so that a test can assert
// it was accepted.
const bool kTorchName = TypeRegistry::instance().addName(Lamp::staticType(), "ReflectTest::Torch");

}  // namespace reflecttest

TW_REGISTER_AS(reflecttest::Lamp, "ReflectTest::Lamp")
TW_REGISTER_AS(reflecttest::Candle, "ReflectTest::Candle")

namespace {
using reflecttest::Lamp;

// Takes only the node objects, separated by commas, and wraps them into a whole scene. Problems
// found while loading end up in `errors`.
bool build(World& world, const std::string& nodes, std::vector<std::string>& errors) {
    AssetLibrary library(AssetLibrary::defaultRoot());
    return library.buildSceneFromText(world, R"({ "context": "Engine", "nodes": [ )" + nodes + " ] }", "lamps",
                                      &errors);
}

TEST(TypeNames, EveryNameFindsTheOneTypeListedOnce) {
    ASSERT_TRUE(reflecttest::kTorchName);
    TypeRegistry& r = TypeRegistry::instance();
    const TypeInfo* lamp = r.find("ReflectTest::Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(r.find("ReflectTest::Torch"), lamp);
    EXPECT_EQ(lamp->name, "ReflectTest::Lamp");
    EXPECT_EQ(lamp->names, (std::vector<std::string>{"ReflectTest::Lamp", "ReflectTest::Torch"}));
    EXPECT_TRUE(lamp->hasName("ReflectTest::Torch"));
    auto all = r.all();
    // The list holds types, not names: two names still make one entry.
    EXPECT_EQ(std::count(all.begin(), all.end(), lamp), 1);

    // A name another type holds stays with it; asking again for the same type's own name is harmless.
    EXPECT_FALSE(r.addName(reflecttest::Candle::staticType(), "ReflectTest::Torch"));
    EXPECT_EQ(r.find("ReflectTest::Torch"), lamp);
    EXPECT_TRUE(r.addName(*lamp, "ReflectTest::Torch"));
    // Adding a name the type already has succeeds without storing it twice.
    EXPECT_EQ(lamp->names.size(), 2u);

    // A file may use either name; the component is the same type.
    World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(build(world, R"({ "name": "A", "components": [ { "type": "ReflectTest::Torch", "brightness": 3 } ] },
                                 { "name": "B", "components": [ { "type": "ReflectTest::Lamp" } ] })",
                      errors));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(world.find("A")->get<Lamp>(), nullptr);
    EXPECT_EQ(world.find("A")->get<Lamp>()->brightness, 3);
    EXPECT_NE(world.find("B")->get<Lamp>(), nullptr);
}

TEST(OfferedMembers, AMemberOfferedOnlyOnSomeNodesIsUnknownOnTheOthers) {
    World world;
    std::vector<std::string> errors;
    // The result is not checked, because Cold is meant to cause an error. Loading carries on past
    // it, and both nodes exist afterwards.
    build(world, R"({ "name": "Warm", "components": [ { "type": "ReflectTest::Lamp", "warmth": 2 } ] },
                    { "name": "Cold", "components": [ { "type": "ReflectTest::Lamp", "warmth": 2 } ] })",
          errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cold"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("unknown field"), std::string::npos) << errors[0];
    auto* warm = world.find("Warm")->get<Lamp>();
    auto* cold = world.find("Cold")->get<Lamp>();
    EXPECT_EQ(warm->warmth, 2);
    // The refused value was not stored; the field keeps its default.
    EXPECT_EQ(cold->warmth, 0);

    EXPECT_NE(offeredOp(*warm, "Glow"), nullptr);
    EXPECT_EQ(offeredOp(*cold, "Glow"), nullptr);
    EXPECT_NE(cold->typeInfo().op("Glow"), nullptr) << "the type still has it, for listing";
    log::Capture logged;
    EXPECT_TRUE(callOperation(*warm, "Glow", {}));
    // The call goes by what is offered on this node, not by what the type has, so Glow() does not
    // run on Cold.
    EXPECT_FALSE(callOperation(*cold, "Glow", {}));
    EXPECT_EQ(warm->glows, 1);
    EXPECT_EQ(cold->glows, 0);
    EXPECT_TRUE(logged.contains("has no operation 'Glow'"));
}

TEST(PlacementCheck, TheLoaderReportsWhatTheInstalledCheckRefuses) {
    TypeRegistry& r = TypeRegistry::instance();
    // The registry outlives this test, so the check installed before is remembered and put back.
    TypeRegistry::PlacementCheck previous = r.placementCheck();
    // An empty string accepts the placement, any other text is the reason for refusing it. `used`
    // is the name written in the scene, which tells Torch from Lamp although both are one type.
    r.setPlacementCheck([](const TypeInfo&, std::string_view used, const Node& n) -> std::string {
        return used == "ReflectTest::Torch" && n.name() == "Cellar" ? "no torches in the cellar" : "";
    });
    World world;
    std::vector<std::string> errors;
    build(world, R"({ "name": "Cellar", "components": [ { "type": "ReflectTest::Torch" } ] },
                    { "name": "Cellar", "components": [ { "type": "ReflectTest::Lamp" } ] },
                    { "name": "Hall", "components": [ { "type": "ReflectTest::Torch" } ] })",
          errors);
    // Restored before the first ASSERT, which would leave the test on failure with the check still
    // installed.
    r.setPlacementCheck(previous);
    // Only Torch in the Cellar is refused. Lamp in the Cellar has another name, and Torch in the
    // Hall another node.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no torches in the cellar"), std::string::npos) << errors[0];
    EXPECT_NE(world.find("Hall")->get<Lamp>(), nullptr);
}

}  // namespace
}  // namespace tw
