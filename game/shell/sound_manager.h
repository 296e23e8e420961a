#pragma once
// Each game's sound manager: one audio source per sound name, the menu music, the game's single sound switch
// and the music restart after scene loads. Other classes play, stop and ask about sounds by name through the
// static operations, which act on the game's current manager.
//
// The sources are the manager node's direct children, each named after its sound ("ButtonClick", ...,
// "Music") and carrying an AudioSource; names the node lacks get a child made on creation, playing the
// game's packaged clip (soundClip). The switch mutes exactly those direct children.
//
//   SoundManager::playSound(world, GameId::Ear, "ButtonClick");
//   if (!SoundManager::isSoundPlaying(node(), "SpraySound")) ...   // the node's context picks the game
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class AudioSource;
class World;
}  // namespace tw

namespace tw::game {

class SoundManager;

// A game's run-wide sound state: world.state<SoundState>(contextName(game)).
struct SoundState {
    int soundOn = 1;                              // 1 on, 0 off; per game and per run, 1 when the program starts
    int musicOn = 1;                              // the parents' corner can silence the tune alone ("MusicOn")
    Ref<SoundManager> instance;                   // the remembered manager; reads none once it is destroyed
    uint64_t noneSince = 0;                       // the world's components serial when a search found none
    std::set<std::string, std::less<>> reported;  // problems already logged this run, logged once each
};
SoundState& soundState(World& world, GameId game);

// The sound names a game knows ("Music" included), in table order: 36 for the hospital, dentist and ear
// games, 25 for the hand and foot games.
std::span<const std::string_view> soundNames(GameId game);
bool knowsSound(GameId game, std::string_view name);
// The packaged clip a game's sound plays: "<game folder>/Music" for the tune, "shell/<Name>" for an effect.
std::string soundClip(GameId game, std::string_view name);
// The hand and foot games' toggle also changes the button's own picture, not only its icon.
bool toggleSetsButtonPicture(GameId game);

// Implemented by the menu manager: its sound toggle button, whose first child carries the icon. The toggle
// looks for it on the components of the root named "Canvas" when the caller gives no button.
class SoundButtonOwner {
public:
    virtual ~SoundButtonOwner() = default;
    virtual Node* soundButtonNode() const = 0;
};

class SoundManager : public Behaviour {
    TW_COMPONENT(SoundManager)
public:
    // Pictures of the sound button: the button itself (ImageHolder) and its icon, for off and on.
    SpriteName musicOffImageHolder;
    SpriteName musicOffSprite;
    SpriteName musicOnImageHolder;
    SpriteName musicOnSprite;

    static constexpr float kFadeStep = 0.03f;  // volume taken off per frame by StopSound
    static constexpr float kRestoredVolume = 1.0f;

    static void describe(TypeBuilder<SoundManager>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    // The game's current manager: the remembered one, else the first active one in the loaded scenes (then
    // remembered); nullptr when there is none.
    static SoundManager* instance(World& world, GameId game);
    // From the start, when the sound is on and the game knows the name.
    static void playSound(World& world, GameId game, std::string_view name);
    // Fades the sound out (kFadeStep per frame, the first step at once) and stops it at volume 0, leaving its
    // volume at kRestoredVolume. "CameraSound" and "PressurePumpSound" always play to their end.
    static void stopSound(World& world, GameId game, std::string_view name);
    // False while the sound is off, and for "CameraSound".
    static bool isSoundPlaying(World& world, GameId game, std::string_view name);
    // Flips the switch: stores "SoundOn", (un)mutes the sources, restarts the music when turned on, and
    // gives the button its pictures. soundButton: the menu's sound button; nullptr finds it under "Canvas".
    static void toggleSound(World& world, GameId game, Node* soundButton = nullptr);
    static bool soundOn(World& world, GameId game) { return soundState(world, game).soundOn == 1; }
    // The tune alone, below the sound switch: off keeps "Music" muted whatever the switch says. Stored in
    // "MusicOn" and read back by every game's manager at its start.
    static void setMusicOn(World& world, GameId game, bool on);
    static bool musicOn(World& world, GameId game) { return soundState(world, game).musicOn == 1; }
    // The same for code running on a node of a game's scene; a node of no game does nothing (logged once).
    static void playSound(const Node& from, std::string_view name);
    static void stopSound(const Node& from, std::string_view name);
    static bool isSoundPlaying(const Node& from, std::string_view name);
    static bool soundOn(const Node& from);

    // The source of a sound name among the direct children; nullptr when there is none.
    AudioSource* source(std::string_view name) const;
    bool fading(std::string_view name) const { return fading_.count(name) > 0; }

    // Operations for buttons and animation events; they act on this manager's game.
    void PlaySound(std::string name);
    void StopSound(std::string name);
    void ToggleSound();

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void makeMissingSources();
    void muteSources(bool mute);
    void startFade(AudioSource& source, std::string_view name);
    void cancelFade(std::string_view name);
    Task fadeOut(Ref<AudioSource> source, std::string name);
    void sceneLoaded();

    int listener_ = 0;
    std::set<std::string, std::less<>> fading_;
};

}  // namespace tw::game
