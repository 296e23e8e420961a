#pragma once
// The hub game's switch to another game: the dentist game's sound manager and progress holder go first, so
// the other game starts with its own, then the other game's scene is loaded.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw::game {

class GotoOtherGame : public Behaviour {
    TW_COMPONENT(GotoOtherGame)
public:
    static void describe(TypeBuilder<GotoOtherGame>& t);
    // A name outside the build list is refused before anything is destroyed, so the hub stays playable.
    void LoadOtherGame(std::string levelName);
};

}  // namespace tw::game
