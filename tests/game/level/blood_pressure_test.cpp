// The blood-pressure display on the pump: when its numbers run, what they show, and when they settle.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/ui/text.h"
#include "game/level/blood_pressure.h"
#include "support/type_names.h"
#include "tests/game/level/taping_fixture.h"

namespace tw::game::holdtest {
namespace {

using B = BloodPressureGenerator;

// The taping scene's tool as the pump, its display a text in a child node.
class PumpScene : public TapingScene {
public:
    explicit PumpScene(int taps)
        : TapingScene({.tapsNeeded = taps, .configure = [](TapingItem& h) {
              Node& display = h.world().createNode("Display", &h.node());
              auto* gen = dynamic_cast<B*>(h.node().addComponent(
                  *TypeRegistry::instance().find(twtest::registeredName(GameId::Hospital, "BloodPressureGenerator"))));
              gen->bloodPressureText = &display.add<Text>();
          }}) {
        gen = toolNode().get<B>();
        text = gen->bloodPressureText.get();
    }

    // The display read back as its three numbers, each checked against its range.
    void expectShownInRange() const {
        std::istringstream in(text->text);
        int upper = 0, lower = 0, heart = 0;
        ASSERT_TRUE(in >> upper >> lower >> heart) << text->text;
        EXPECT_EQ(upper, gen->upperPressure);
        EXPECT_EQ(lower, gen->lowerPressure);
        EXPECT_EQ(heart, gen->heartRate);
        EXPECT_TRUE(upper >= 100 && upper <= 138) << upper;
        EXPECT_TRUE(lower >= 65 && lower <= 94) << lower;
        EXPECT_TRUE(heart >= 55 && heart <= 89) << heart;
        EXPECT_EQ(std::count(text->text.begin(), text->text.end(), '\n'), 2) << "three lines";
    }
    // How many different displays show within `seconds`.
    size_t shownWithin(double seconds) {
        std::set<std::string> seen;
        for (int i = 0; i < int(seconds / kStep); ++i) {
            step();
            seen.insert(text->text);
            expectShownInRange();
        }
        return seen.size();
    }
    Text* text = nullptr;
    B* gen = nullptr;
};

TEST(BloodPressure, TheNumbersRunFromTheFirstPumpToSevenTenthsAfterTheLast) {
    for (int taps : {1, 3}) {
        SCOPED_TRACE(testing::Message() << taps << " taps needed");
        PumpScene s(taps);
        s.bringOnto(s.spot(0));
        s.stepSeconds(0.5);
        EXPECT_EQ(s.text->text, "") << "nothing before the first pump";
        for (int k = 0; k < taps - 1; ++k) {
            s.tap();
            s.stepSeconds(TapingItem::kTapSeconds);
        }
        s.tap();  // the last (with one tap needed, also the first)
        EXPECT_TRUE(s.gen->changing());
        size_t shown = s.shownWithin(B::kSettleSeconds - 0.05);
        EXPECT_GE(shown, 5u) << "ten changes a second";
        EXPECT_LE(shown, 8u);
        s.stepSeconds(0.1);
        EXPECT_FALSE(s.gen->changing());
        EXPECT_EQ(s.shownWithin(1.0), 1u) << "the last numbers stay";
        EXPECT_TRUE(s.tool().CheckIfAllItemsAreFinished());
    }
}

TEST(BloodPressure, TapsIgnoredWhileAPumpPlaysNeitherRestartNorDoubleTheNumbers) {
    PumpScene s(3);
    s.bringOnto(s.spot(0));
    s.stepSeconds(0.5);
    for (int i = 0; i < 4; ++i) s.tap();
    EXPECT_LE(s.shownWithin(0.5), 6u) << "one sequence, not four";
    EXPECT_TRUE(s.gen->changing());
}

TEST(BloodPressure, APressOffTheCuffStartsNothing) {
    PumpScene s(1);
    s.press();  // the grab on the shelf, not a pump
    s.stepSeconds(0.3);
    s.release();
    s.stepSeconds(0.3);
    EXPECT_FALSE(s.gen->changing());
    EXPECT_EQ(s.text->text, "");
}

}  // namespace
}  // namespace tw::game::holdtest
