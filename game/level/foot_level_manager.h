#pragma once
// The foot game's level manager: the hand game's, with the patient's figure hidden while the sole is shown and
// the shelf shuffled on every visit, each done mark following its tool.
#include <array>

#include "game/level/hand_level_manager.h"

namespace tw::game {

class FootLevelManager : public HandLevelManager {
    TW_COMPONENT(FootLevelManager)
public:
    // Children of innerItemsHolder that are shuffled (every other child: the ones between are their marks or
    // backgrounds), and the places they are dealt to, in draw order.
    static constexpr std::array<int, 5> kFirstRow{0, 2, 4, 6, 8};
    static constexpr std::array<int, 5> kSecondRow{10, 12, 14, 16, 18};
    static constexpr std::array<float, 5> kFirstRowX{-280, -140, 0, 140, 280};
    static constexpr std::array<float, 5> kSecondRowX{600, 740, 880, 1020, 1160};
    static constexpr float kMarkDx = 40;
    static constexpr float kMarkDy = -35;

    static void describe(TypeBuilder<FootLevelManager>& t) { t.base<HandLevelManager>(); }

protected:
    void showFigure(bool on) override;
    void arrangeTools() override;

private:
    void dealRow(const std::array<int, 5>& children, const std::array<float, 5>& xs);
};

}  // namespace tw::game
