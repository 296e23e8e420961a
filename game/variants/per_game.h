#pragma once
// One value per game, written as named rows:
//     const PerGame<Traits> kTraits{{GameId::Hospital, hospital}, {GameId::Dentist, dentist}, ...};
//     kTraits[game]
// Every game must have exactly one row; a table that misses or repeats one does not compile (constexpr) or
// stops the program at start-up, before any scene can read a wrong row.
#include <array>
#include <cstddef>
#include <initializer_list>

#include "game/variants/game_id.h"

namespace tw::game {

namespace detail {
[[noreturn]] void perGameTableFault(const char* why);
}

template <class T>
class PerGame {
public:
    struct Row {
        GameId game;
        T value;
    };

    constexpr PerGame(std::initializer_list<Row> rows) {
        std::array<bool, kAllGames.size()> seen{};
        for (const Row& r : rows) {
            size_t i = slot(r.game);
            if (seen[i]) detail::perGameTableFault("a game has two rows");
            seen[i] = true;
            values_[i] = r.value;
        }
        for (bool s : seen)
            if (!s) detail::perGameTableFault("a game has no row");
    }

    constexpr const T& operator[](GameId game) const { return values_[slot(game)]; }

private:
    static constexpr size_t slot(GameId game) {
        size_t i = static_cast<size_t>(game);
        if (i >= kAllGames.size()) detail::perGameTableFault("not a game");
        return i;
    }
    std::array<T, kAllGames.size()> values_{};
};

}  // namespace tw::game
