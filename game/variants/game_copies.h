#pragma once
// The five games' copies of a class written once as Base: the hospital's copy stands in tw::game, the others in
// the game's namespace, and each differs from Base only by the game it belongs to.
//   header (inside namespace tw::game):  TW_DECLARE_GAME_COPIES(SoundManager, SoundManagerBase)
//   .cpp   (inside namespace tw::game, after engine/core/reflect_builder.h):
//                                        TW_REGISTER_GAME_COPIES(SoundManager, SoundManagerBase)
#include "engine/core/reflect.h"
#include "game/variants/game_id.h"

#define TW_DECLARE_GAME_COPY(Name, Base, Id)                          \
    class Name final : public Base {                                  \
        TW_COMPONENT(Name)                                            \
    public:                                                           \
        static void describe(::tw::TypeBuilder<Name>& t);             \
        ::tw::game::GameId game() const override { return Id; }       \
    };

#define TW_DECLARE_GAME_COPIES(Name, Base)                                                   \
    TW_DECLARE_GAME_COPY(Name, Base, ::tw::game::GameId::Hospital)                           \
    namespace DentistDoctor { TW_DECLARE_GAME_COPY(Name, Base, ::tw::game::GameId::Dentist) } \
    namespace EarDoctor { TW_DECLARE_GAME_COPY(Name, Base, ::tw::game::GameId::Ear) }         \
    namespace HandDoctor { TW_DECLARE_GAME_COPY(Name, Base, ::tw::game::GameId::Hand) }       \
    namespace FootDoctor { TW_DECLARE_GAME_COPY(Name, Base, ::tw::game::GameId::Foot) }

#define TW_REGISTER_GAME_COPY(Qualified, Base)                                               \
    void Qualified::describe(::tw::TypeBuilder<Qualified>& t) { t.template base<Base>(); } \
    TW_REGISTER_AS(Qualified, #Qualified)

#define TW_REGISTER_GAME_COPIES(Name, Base)            \
    TW_REGISTER_GAME_COPY(Name, Base)                  \
    TW_REGISTER_GAME_COPY(DentistDoctor::Name, Base)   \
    TW_REGISTER_GAME_COPY(EarDoctor::Name, Base)       \
    TW_REGISTER_GAME_COPY(HandDoctor::Name, Base)      \
    TW_REGISTER_GAME_COPY(FootDoctor::Name, Base)
