/*
 * Plays, fades out and mutes a game's named sounds through audio sources on the children of one
 * manager node, each child named after its sound. The static operations check the name against the
 * game's table, read the switch from the shared SoundState and look up the live manager before
 * they touch a source. The manager adds missing sources in awake(), reads the stored switches in
 * start() and is kept across scene loads from then on. Stopping is a fade that runs as one
 * coroutine per sound, and playing the sound again cancels it.
 */
#include "game/shell/sound_manager.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/assets/asset_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/image.h"
#include "game/variants/store_keys.h"
#include "game/variants/variant_table.h"
#include "platform/platform.h"

namespace tw::game {
namespace {

constexpr std::string_view kMusic = "Music";

// Hospital, dentist and ear: the twenty shared effects, the music, then their fifteen own.
constexpr std::array<std::string_view, 36> kLargeTable = {"ButtonClick",
                                                          "PopupArrive",
                                                          "PopupDepart",
                                                          "SmallParticle",
                                                          "BigParticle",
                                                          "IceMelting",
                                                          "LiquidSuck",
                                                          "RendgenSound",
                                                          "LaserSound",
                                                          "SpraySound",
                                                          "BandageSound",
                                                          "PowderSound",
                                                          "FillingSound",
                                                          "BoneMatchedSound",
                                                          "WoundStichedSound",
                                                          "SmallClockSound",
                                                          "CharacterSelected",
                                                          "CameraSound",
                                                          "CremeSound",
                                                          "GlassSound",
                                                          "Music",
                                                          "PressurePumpSound",
                                                          "DryerSound",
                                                          "StetoscopeSound",
                                                          "SpongeSound",
                                                          "SnowShowelSound",
                                                          "IceHammerSound",
                                                          "ElectroshockSound",
                                                          "ThermometerSound",
                                                          "BlanketSound",
                                                          "ScissorsSound",
                                                          "DressingSound",
                                                          "SyrupSound",
                                                          "FruitInBlenderSound",
                                                          "WrongFruitBlenderedSound",
                                                          "CharacterUnlockedSound"};

// Hand and foot: the shared effects, the music, then their four own.
constexpr std::array<std::string_view, 25> kSmallTable = {
    "ButtonClick",     "PopupArrive",       "PopupDepart",    "SmallParticle",    "BigParticle",
    "IceMelting",      "LiquidSuck",        "RendgenSound",   "LaserSound",       "SpraySound",
    "BandageSound",    "PowderSound",       "FillingSound",   "BoneMatchedSound", "WoundStichedSound",
    "SmallClockSound", "CharacterSelected", "CameraSound",    "CremeSound",       "GlassSound",
    "Music",           "GrickalicaSound",   "PolishingSound", "ZanokticaSound",   "BlueDirtSound"};

// Names that the stopping and asking operations leave alone although the game plays them.
bool stopsSound(std::string_view name) { return name != "CameraSound" && name != "PressurePumpSound"; }
// CameraSound can be neither stopped nor asked about; PressurePumpSound cannot be stopped, but it
// does answer whether it is playing.
bool answersPlaying(std::string_view name) { return name != "CameraSound"; }

// Logs a problem the first time it happens in this run for this game; later repeats stay quiet, since
// tools ask about their sounds every frame.
template <class... Args>
void reportOnce(World& world, GameId game, const std::string& key, const Args&... message) {
    // The key decides what counts as a repeat, not the message. The plain key "manager" is shared
    // by all sounds, so a missing manager is logged once, with the first sound that needed it.
    auto& reported = soundState(world, game).reported;
    if (!reported.insert(key).second) return;
    log::warn(message...);
}

// The game of a node of a scene; logs once per context that is none.
std::optional<GameId> gameOf(const Node& from) {
    // The context is read from the node on each call, so one call site can serve several games.
    if (auto g = gameFromContext(from.context())) return g;
    struct Unknown {
        std::set<std::string, std::less<>> contexts;
    };
    auto& seen = from.world().state<Unknown>().contexts;
    if (seen.insert(from.context()).second)
        log::warn("Node '", from.path(), "' of context '", from.context(),
                  "' belongs to no game; its sounds are not played");
    return std::nullopt;
}

// Checks a name against the game's table; unknown names are logged once and ignored.
bool known(World& world, GameId game, std::string_view name) {
    if (knowsSound(game, name)) return true;
    reportOnce(world, game, "name:" + std::string(name), "Sound '", name, "' is not one of the ", contextName(game),
               " game's sounds; ignored");
    return false;
}

// The manager's source for a known name, or nullptr (logged once) when there is no manager or no source.
AudioSource* sourceFor(World& world, GameId game, std::string_view name) {
    SoundManager* manager = SoundManager::instance(world, game);
    if (!manager) {
        reportOnce(world, game, "manager", "No ", contextName(game), " sound manager in the loaded scenes; sound '",
                   name, "' not played");
        return nullptr;
    }
    AudioSource* source = manager->source(name);
    if (!source)
        reportOnce(world, game, "source:" + std::string(name), "The ", contextName(game),
                   " sound manager has no audio source for '", name, "'");
    return source;
}

void setSprite(Node* node, const SpriteName& sprite, std::string_view what) {
    // A missing node or an empty sprite name leaves the picture as it was, without a warning.
    if (!node || sprite.empty()) return;
    if (auto* image = node->get<Image>())
        image->setSprite(sprite.name);
    else
        log::warn("Sound button ", what, " '", node->path(), "' has no Image");
}

// Returns the button of the first live component on "Canvas" that is a SoundButtonOwner, even when
// that button is null; later owners are not asked.
Node* menuSoundButton(World& world) {
    Node* canvas = world.findQuiet("Canvas");
    if (!canvas) return nullptr;
    for (auto& c : canvas->components())
        if (auto* owner = dynamic_cast<SoundButtonOwner*>(c.get()); owner && !c->destroyed())
            return owner->soundButtonNode();
    return nullptr;
}

}  // namespace

// The state is keyed by the game's context name, so two games in one world keep separate switches,
// managers and sets of reported problems.
SoundState& soundState(World& world, GameId game) { return world.state<SoundState>(std::string(contextName(game))); }

// The table is chosen by its size: a soundNameCount of 25 gives the small one, and any other
// count, not just 36, gives the large one.
std::span<const std::string_view> soundNames(GameId game) {
    if (variant(game).soundNameCount == int(kSmallTable.size())) return kSmallTable;
    return kLargeTable;
}

bool knowsSound(GameId game, std::string_view name) {
    auto names = soundNames(game);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Only the music has a clip per game. "ButtonClick" becomes "shell/ButtonClick" whatever the game
// is.
std::string soundClip(GameId game, std::string_view name) {
    if (name == kMusic) return std::string(spritePrefix(game)) + "/Music";
    return "shell/" + std::string(name);
}

bool toggleSetsButtonPicture(GameId game) { return variant(game).toggleSetsButtonPicture; }

// ---------------------------------------------------------------- static operations

SoundManager* SoundManager::instance(World& world, GameId game) {
    // Tries the cached manager, then the remembered miss, then a search. A miss is stored with the
    // components serial of that moment: one recorded at 41 answers nullptr while the serial is
    // still 41, and at 42 the search runs again. A noneSince of 0 means no miss is recorded.
    SoundState& st = soundState(world, game);
    if (SoundManager* m = st.instance.get(); m && !m->destroyed()) return m;
    // Without a manager every sound would search all components again, frame after frame.
    if (st.noneSince && st.noneSince == world.componentsSerial()) return nullptr;
    for (Component* c : world.liveComponents()) {
        auto* m = dynamic_cast<SoundManager*>(c);
        if (!m || m->destroyed() || m->game() != game) continue;
        // Activity is tested only in this search. A cached manager that is deactivated later is
        // still returned, which is why startFade() has a branch for an inactive one.
        if (m->node().destroyPending() || !m->node().activeInHierarchy()) continue;
        st.instance = m;
        return m;
    }
    st.instance = Ref<SoundManager>();
    st.noneSince = world.componentsSerial();
    return nullptr;
}

void SoundManager::playSound(World& world, GameId game, std::string_view name) {
    // The name is checked before the switch, so an unknown name is logged even while the sound is
    // off.
    if (!known(world, game, name) || soundState(world, game).soundOn != 1) return;
    AudioSource* source = sourceFor(world, game, name);
    // Past this check a manager is known to exist, because sourceFor() got the source from it; the
    // call below relies on that when it uses the instance without a test.
    if (!source) return;
    // A sound played again while it fades out must not be cut off by that fade.
    instance(world, game)->cancelFade(name);
    source->play();
}

void SoundManager::stopSound(World& world, GameId game, std::string_view name) {
    // With the switch off nothing is stopped: toggleSound() mutes the sources, so a sound that was
    // playing then runs on unheard.
    if (!known(world, game, name) || !stopsSound(name) || soundState(world, game).soundOn != 1) return;
    AudioSource* source = sourceFor(world, game, name);
    if (!source) return;
    instance(world, game)->startFade(*source, name);
}

bool SoundManager::isSoundPlaying(World& world, GameId game, std::string_view name) {
    // False does not prove silence at the source: it is also the answer for an unknown name, for
    // CameraSound, and with the switch off, when a muted source may still be running.
    if (!known(world, game, name) || !answersPlaying(name) || soundState(world, game).soundOn != 1) return false;
    AudioSource* source = sourceFor(world, game, name);
    return source && source->isPlaying();
}

void SoundManager::toggleSound(World& world, GameId game, Node* soundButton) {
    SoundState& st = soundState(world, game);
    bool turnOn;
    if (st.soundOn == 0)
        turnOn = true;
    else if (st.soundOn == 1)
        turnOn = false;
    else
        return;
    // Must come before playSound() below, which does nothing unless the switch already reads 1.
    // The new value is also written to the store here, so that start() can read it in a later run.
    st.soundOn = turnOn ? 1 : 0;
    if (KeyValueStore* store = world.store())
        store->setInt(keys::kSoundOn, st.soundOn);
    else
        log::warn(contextName(game), ": no store; '", keys::kSoundOn, "' not written");

    SoundManager* manager = instance(world, game);
    // Sources are unmuted before the music is started. If musicOn is 0, muteSources() leaves the
    // music muted, so it starts but is not heard.
    if (manager) manager->muteSources(!turnOn);
    if (turnOn) playSound(world, game, kMusic);

    if (!manager) return;  // the pictures belong to the manager
    Node* button = soundButton ? soundButton : menuSoundButton(world);
    if (!button) {
        log::warn("Sound button of the menu manager on 'Canvas' not found; its picture is left as it was");
        return;
    }
    // With toggleSetsButtonPicture the button's own picture follows each toggle. Otherwise it
    // changes only when the sound goes on and the muted picture is showing. The icon child below
    // is handled the same way in both cases.
    if (toggleSetsButtonPicture(game)) {
        setSprite(button, turnOn ? manager->musicOnImageHolder : manager->musicOffImageHolder, "picture");
    } else if (auto* picture = button->get<Image>(); turnOn && picture && !manager->musicOffImageHolder.empty() &&
                                                     picture->sprite.name == manager->musicOffImageHolder.name) {
        // A game that started muted showed the muted button picture from the start; it goes with the mute.
        setSprite(button, manager->musicOnImageHolder, "picture");
    }
    if (button->childCount() == 0) {
        log::warn("Sound button '", button->path(), "' has no icon child");
        return;
    }
    setSprite(button->child(0), turnOn ? manager->musicOnSprite : manager->musicOffSprite, "icon");
}

void SoundManager::playSound(const Node& from, std::string_view name) {
    if (auto g = gameOf(from)) playSound(from.world(), *g, name);
}

void SoundManager::stopSound(const Node& from, std::string_view name) {
    if (auto g = gameOf(from)) stopSound(from.world(), *g, name);
}

bool SoundManager::isSoundPlaying(const Node& from, std::string_view name) {
    auto g = gameOf(from);
    return g && isSoundPlaying(from.world(), *g, name);
}

bool SoundManager::soundOn(const Node& from) {
    auto g = gameOf(from);
    return g && soundOn(from.world(), *g);
}

// ---------------------------------------------------------------- the behaviour

void SoundManager::describe(TypeBuilder<SoundManager>& t) {
    // The kind given to naming() is the one under which the name check at the end of this file is
    // registered.
    t.field("musicOffImageHolder", &SoundManager::musicOffImageHolder)
        .field("musicOffSprite", &SoundManager::musicOffSprite)
        .field("musicOnImageHolder", &SoundManager::musicOnImageHolder)
        .field("musicOnSprite", &SoundManager::musicOnSprite)
        .op("PlaySound", &SoundManager::PlaySound)
        .naming("sound")
        .op("StopSound", &SoundManager::StopSound)
        .naming("sound")
        .op("ToggleSound", &SoundManager::ToggleSound);
}

void SoundManager::PlaySound(std::string name) { playSound(world(), game(), name); }
void SoundManager::StopSound(std::string name) { stopSound(world(), game(), name); }
void SoundManager::ToggleSound() { toggleSound(world(), game()); }

// Looks at direct children only. A child with the right name but no AudioSource is passed over,
// and a later child of the same name can still supply one.
AudioSource* SoundManager::source(std::string_view name) const {
    for (auto& child : node().children())
        if (child->name() == name)
            if (auto* s = child->get<AudioSource>()) return s;
    return nullptr;
}

void SoundManager::awake() {
    World& w = world();
    SoundState& st = soundState(w, game());
    // A manager that already survives from earlier keeps its place: a second one would play the music twice.
    if (SoundManager* current = st.instance.get();
        current && current != this && !current->destroyed() && current->node().surviveLoads()) {
        log::info("A ", contextName(game()), " sound manager already runs; '", node().path(), "' removed");
        w.destroy(&node());
        return;
    }
    // Reached also when an earlier manager exists whose node does not survive loads; this one then
    // takes its place.
    st.instance = this;
    makeMissingSources();
    // The callback holds a bare this, so onDestroy() has to remove it before the object goes away.
    listener_ = w.addSceneLoadedListener([this](const std::string&) { sceneLoaded(); });
}

void SoundManager::makeMissingSources() {
    for (std::string_view name : soundNames(game())) {
        if (source(name)) continue;
        // A child that has the name but no source is reused, so that no second child of that name
        // appears. Sources already set up in the scene were skipped above and keep their own clip
        // and loop setting.
        Node* child = node().childNamed(name);
        if (!child) child = &world().createNode(std::string(name), &node());
        auto& s = child->add<AudioSource>();
        s.loop = name == kMusic;
        s.setClip(soundClip(game(), name));
    }
}

// Switches the music by muting, not by stopping, so a running track goes on unheard and can be
// heard again at once. The sound switch is passed on as well: turning the music on while the sound
// is off leaves every source muted.
void SoundManager::setMusicOn(World& world, GameId game, bool on) {
    soundState(world, game).musicOn = on ? 1 : 0;
    if (KeyValueStore* store = world.store()) store->setInt(keys::kMusicOn, on ? 1 : 0);
    if (SoundManager* manager = instance(world, game)) manager->muteSources(!soundOn(world, game));
}

void SoundManager::start() {
    World& w = world();
    // awake() may have just queued this node for destruction as a second manager; it must not
    // touch the switches or start the music.
    if (node().destroyPending()) return;
    SoundState& st = soundState(w, game());
    // Without the key the run value of musicOn stays. A stored 0 means off, and any other number,
    // such as 5, becomes 1.
    if (KeyValueStore* store = w.store(); store && store->hasKey(keys::kMusicOn))
        st.musicOn = store->getInt(keys::kMusicOn) == 0 ? 0 : 1;
    // Stored reads the switch from the store and ForcedOn sets it to 1 without writing it back;
    // under any other rule the run value is left alone.
    const SoundAtStart rule = variant(game()).soundAtStart;
    if (rule == SoundAtStart::Stored) {
        KeyValueStore* store = w.store();
        if (!store) {
            log::warn(contextName(game()), ": no store; the sound switch keeps its run value");
        } else if (!store->hasKey(keys::kSoundOn)) {
            // The first run writes the default, so that the key exists from then on.
            store->setInt(keys::kSoundOn, 1);
            st.soundOn = 1;
        } else {
            int stored = store->getInt(keys::kSoundOn);
            // Any other value would leave a switch that neither toggle branch can flip back.
            if (stored != 0 && stored != 1) log::warn("'", keys::kSoundOn, "' holds ", stored, "; taken as on");
            st.soundOn = stored == 0 ? 0 : 1;
        }
    } else if (rule == SoundAtStart::ForcedOn) {
        st.soundOn = 1;
    }
    // From here on this manager outlives its scene, and the awake() of one that comes with a later
    // scene removes itself in its favour.
    w.dontDestroyOnLoad(&node());
    // The sources follow the switch from the start, so that the music a scene load started before this first
    // frame is not heard when the stored switch is off.
    muteSources(st.soundOn != 1);
    // Under Stored the music is left to sceneLoaded(), where the musicRestart rule decides. Under
    // the other rules it starts here, provided the switch is 1.
    if (rule != SoundAtStart::Stored) playSound(w, game(), kMusic);
    if (Platform* p = Platform::of(w)) p->keepScreenAwake(true);
}

void SoundManager::sceneLoaded() {
    World& w = world();
    if (destroyed() || node().destroyPending()) return;
    int b = w.activeSceneBuildIndex();
    // The rule is given the build index of the scene now active and the state of the switch; if it
    // does not match, the music is left as it is.
    if (!variant(game()).musicRestart.matches(b, soundOn(w, game()))) return;
    // Music that is already playing is not started over when the scene changes.
    if (!isSoundPlaying(w, game(), kMusic)) playSound(w, game(), kMusic);
}

void SoundManager::muteSources(bool mute) {
    // Two switches are combined for each child. With the sound on and musicOn at 0, only the child
    // "Music" is muted; with mute true, all children are, whatever musicOn says.
    bool musicOff = soundState(world(), game()).musicOn == 0;
    for (auto& child : node().children()) {
        bool m = mute || (musicOff && child->name() == kMusic);
        for (AudioSource* s : child->getAll<AudioSource>()) s->setMute(m);
    }
}

void SoundManager::startFade(AudioSource& source, std::string_view name) {
    if (fading_.count(name)) return;  // one fade per source: a second would double the speed
    // An inactive manager cannot run the fade coroutine, so the sound stops at once and the volume
    // is put back for the next play.
    if (!isActiveAndEnabled()) {
        source.stop();
        source.setVolume(kRestoredVolume);
        return;
    }
    // The name goes in before the coroutine starts, so that the erase at the end of fadeOut()
    // cannot come first. The coroutine's own name includes the sound, which lets cancelFade() stop
    // this fade alone.
    fading_.emplace(name);
    startCoroutine(fadeOut(Ref<AudioSource>(&source), std::string(name)), "FadeOut " + std::string(name));
}

void SoundManager::cancelFade(std::string_view name) {
    auto it = fading_.find(name);
    if (it == fading_.end()) return;
    stopCoroutine("FadeOut " + std::string(name));
    // A stopped coroutine never reaches its own erase, so the name is removed here; left in, it
    // would make startFade() ignore every later stop of this sound.
    fading_.erase(it);
    if (AudioSource* s = source(name)) s->setVolume(kRestoredVolume);
}

// Takes kFadeStep off the volume once per frame, so the length of the fade depends on the frame
// rate. If the step were 0.25, a volume of 1 would go to 0.75, 0.5, 0.25 and 0, and the fourth
// pass would stop the source without waiting for another frame. A source destroyed during the fade
// ends the loop through its Ref.
Task SoundManager::fadeOut(Ref<AudioSource> source, std::string name) {
    while (AudioSource* s = source.get()) {
        if (s->volume > 0) s->setVolume(std::max(0.0f, s->volume - kFadeStep));
        if (s->volume <= 0) {
            s->stop();
            // The volume returns only after the stop; the other way round the sound would be heard
            // at full volume for a moment.
            s->setVolume(kRestoredVolume);
            break;
        }
        co_await nextFrame();
    }
    fading_.erase(name);
}

void SoundManager::onDisable() {
    // Sequences end with the node's activity; a half-faded source gets its volume back.
    for (const std::string& name : fading_)
        if (AudioSource* s = source(name)) s->setVolume(kRestoredVolume);
    // With the names gone, a stop after the manager is enabled again can start a new fade.
    fading_.clear();
}

void SoundManager::onDestroy() {
    // A manager that awake() turned away returned before it registered a listener, so there may be
    // nothing to remove.
    if (listener_) world().removeSceneLoadedListener(listener_);
    listener_ = 0;
}

// The asset check: a sound named by a file or by code must be one of its game's sound names. Nodes of no
// game (engine scenes, shared prefabs on their own) play nothing and are not checked.
const bool soundNamesChecked = [] {
    // Registered while static objects are initialised; the constant exists only to make this call
    // run.
    AssetLibrary::addNameCheck("sound", [](AssetLibrary&, const Node& at, const NameRef& ref) -> std::string {
        auto g = gameFromContext(at.context());
        // An empty string means there is nothing to report.
        if (!g || knowsSound(*g, ref.name)) return {};
        return "sound '" + ref.name + "' is not one of the " + std::string(contextName(*g)) + " game's sound names";
    });
    return true;
}();

TW_REGISTER_GAME_CLASS(SoundManager, "SoundManager")

}  // namespace tw::game
