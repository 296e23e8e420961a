#pragma once
// Registration of the five games' copies of a class written once as Base: the hospital's copy stands in
// tw::game, the others in the game's namespace, and each differs from Base only by the game it belongs to.
// Use inside namespace tw::game, in the .cpp that defines Base.
#include "engine/core/reflect_builder.h"

#define TW_REGISTER_GAME_COPY(Qualified, Base)                                               \
    void Qualified::describe(::tw::TypeBuilder<Qualified>& t) { t.template base<Base>(); } \
    TW_REGISTER_AS(Qualified, #Qualified)

#define TW_REGISTER_GAME_COPIES(Name, Base)            \
    TW_REGISTER_GAME_COPY(Name, Base)                  \
    TW_REGISTER_GAME_COPY(DentistDoctor::Name, Base)   \
    TW_REGISTER_GAME_COPY(EarDoctor::Name, Base)       \
    TW_REGISTER_GAME_COPY(HandDoctor::Name, Base)      \
    TW_REGISTER_GAME_COPY(FootDoctor::Name, Base)
