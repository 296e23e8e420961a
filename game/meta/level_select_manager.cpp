/*
 * Runs the patient selection for the games that have one, with a traits row per game deciding how.
 * awake either opens the cards by the unlock state and places the list, or hides a fixed number of
 * locks. SelectCharacter refuses a locked patient, or turns input off, plays the card's state and
 * starts choose, which loads the treatment scene after a delay. choosing_ spans that whole
 * stretch, and choose clears it only when the load did not start.
 */
#include "game/meta/level_select_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/meta/scroll_rect_snap_controller.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {
namespace {

const LevelSelectTraits kHospital{true, false, 5, 0, false, "HospitalLevel"};
// Every dentist patient can be chosen, so no card of the dentist keeps a padlock (card 7 included).
const LevelSelectTraits kDentist{false, true, 8, 8, true, "DentistLevel"};
// Eight patients but seven hidden locks: enterOpenGame clears cards 0 to 6 and leaves card 7's
// images as the scene has them.
const LevelSelectTraits kEar{false, true, 8, 7, true, "EarDoctorLevel"};
// The hand and foot games choose through their carousels and have no copy; their row gates nothing.
const LevelSelectTraits kNone{false, false, 0, 0, false, ""};

void hideImageAt(Node* root, const char* path) {
    Node* n = root ? root->find(path) : nullptr;
    if (auto* image = n ? n->get<Image>() : nullptr) image->setEnabled(false);
}

void playState(Node* n, const char* state) {
    if (!n) return;
    if (auto* animator = n->get<Animator>())
        animator->play(state);
    else
        log::warn("Patient card '", n->path(), "' has no animator for \"", state, "\"");
}

}  // namespace

const LevelSelectTraits& levelSelectTraits(GameId game) {
    static const PerGame<LevelSelectTraits> table{{GameId::Hospital, kHospital},
                                                  {GameId::Dentist, kDentist},
                                                  {GameId::Ear, kEar},
                                                  {GameId::Hand, kNone},
                                                  {GameId::Foot, kNone}};
    return table[game];
}

void LevelSelectManager::describe(TypeBuilder<LevelSelectManager>& t) {
    using L = LevelSelectManager;
    t.field("listOfLevels", &L::listOfLevels)
        .field("scrollRectHolder", &L::scrollRectHolder)
        .field("characterPositions", &L::characterPositions)
        .field("particles", &L::particles)
        .field("menuManager", &L::menuManager)
        .field("watchVideoPopup", &L::watchVideoPopup);
    t.op("SelectCharacter", &L::SelectCharacter)
        .op("ShowVideoRewardPopup", &L::ShowVideoRewardPopup)
        .op("CloseVideoRewardPopup", &L::CloseVideoRewardPopup)
        .op("ShowVideoReward", &L::ShowVideoReward);
    // These names repeat the strings used in SelectCharacter, choose and unlockSequence; a sound
    // or state changed there has to change here too.
    t.uses([](const L& l, std::vector<NameRef>& out) {
        usesScenes(out, {l.traits().levelScene});
        usesSounds(out, {"CharacterUnlockedSound", "WrongFruitBlenderedSound", "CharacterSelected"});
        for (int i = 0; i < int(l.listOfLevels.size()); ++i)
            if (Node* card = l.card(i))
                usesStates(out, card->get<Animator>(), {kSelectedState, kLockedState, kUnlockedState});
    });
}

LevelSelectManager* LevelSelectManager::inScene(World& world, GameId game) {
    // Only enterOpenGame stores itself in this state, so a manager that went through enterHospital
    // is found by the search below.
    if (auto* live = world.state<LevelSelectState>(std::string(contextName(game))).lsm.get();
        live && !live->destroyed())
        return live;
    for (Component* c : world.liveComponents())
        if (auto* m = dynamic_cast<LevelSelectManager*>(c); m && !m->destroyed() && m->game() == game) return m;
    return nullptr;
}

// Null for an index out of range or an empty entry. hideImageAt and playState accept null, so
// callers pass the result on without a check.
Node* LevelSelectManager::card(int index) const {
    if (index < 0 || size_t(index) >= listOfLevels.size()) return nullptr;
    Node* entry = listOfLevels[size_t(index)].get();
    if (!entry) return nullptr;
    return traits().cardIsParent ? entry->parent() : entry;
}

MenuManager* LevelSelectManager::menu() const {
    if (MenuManager* m = menuManager.get()) return m;
    return MenuManager::of(world());
}

// ---- Entering the scene -----------------------------------------------------------------------------------------

void LevelSelectManager::awake() {
    if (traits().gatesPatients)
        enterHospital();
    else
        enterOpenGame();
}

void LevelSelectManager::enterHospital() {
    GlobalState& g = globals(world(), game());
    hideLock(0);
    // The last unlocked patient is left out because its lock may still have to be seen opening. If
    // patient 3 was just unlocked, its lock stays until unlockSequence ends; with no animation
    // due, the else branch below hides it at once.
    for (int i = 1; i < traits().patientCount; ++i)
        if (patientUnlocked(world(), game(), i) && i != g.lastUnlockedCharacterIndex) hideLock(i);
    int p;
    if (g.playCharacterUnlockAnimation) {
        p = g.lastUnlockedCharacterIndex;
        startCoroutine(unlockSequence(p), "Unlock");
    } else {
        hideLock(g.lastUnlockedCharacterIndex);
        p = g.selectedCharacterIndex;
    }
    placeList(p);
}

void LevelSelectManager::placeList(int patient) {
    Node* holder = scrollRectHolder.get();
    if (!holder) return;
    // The carousel sizes and places the list when it is created; this placement has to come after it.
    if (auto* carousel = holder->get<ScrollRectSnapController>()) carousel->ensureSetUp();
    // The index can be out of range: SelectCharacter records the selection before it checks it.
    if (patient < 0 || size_t(patient) >= characterPositions.size()) {
        log::warn("Patient selection: no list position for patient ", patient, " (", characterPositions.size(),
                  " positions); the list stays where it is");
        return;
    }
    Vec3 p = characterPositions[size_t(patient)];
    holder->setAnchoredPosition({p.x, p.y});
}

void LevelSelectManager::enterOpenGame() {
    for (int i = 0; i < traits().locksHidden; ++i) {
        Node* c = card(i);
        hideImageAt(c, kLockImage);
        hideImageAt(c, kLockFlap);
    }
    world().state<LevelSelectState>(std::string(contextName(game()))).lsm = Ref<LevelSelectManager>(this);
}

void LevelSelectManager::hideLock(int index) {
    // The veil and the padlock above it go together.
    hideImageAt(card(index), kLockImage);
    hideImageAt(card(index), kLockFlap);
}

Task LevelSelectManager::unlockSequence(int patient) {
    co_await wait(kUnlockSoundDelay);
    SoundManager::playSound(world(), game(), "CharacterUnlockedSound");
    co_await wait(kUnlockStateDelay);
    playState(card(patient), kUnlockedState);
    // Cleared only once the card's state plays; until then, entering the scene again would start
    // the sequence again.
    globals(world(), game()).playCharacterUnlockAnimation = false;
    co_await wait(kUnlockReleaseDelay);
    if (MenuManager* m = menu()) m->setCurtainBlocksInput(false);
    hideLock(patient);
}

// ---- Choosing a patient -----------------------------------------------------------------------------------------

void LevelSelectManager::SelectCharacter(int index) {
    const LevelSelectTraits& t = traits();
    if (choosing_) return;  // the patient being loaded stays the one the child chose
    GlobalState& g = globals(world(), game());
    // Recorded even for a locked patient, so the hospital's list returns to the card last tapped.
    // The check above has to come first, or a late tap would change the patient while the scene
    // loads.
    g.selectedCharacterIndex = index;
    if (index < 0 || index >= t.patientCount) return;
    Node* c = card(index);
    // Patient 0 is not checked, matching enterHospital, which always hides its lock.
    if (t.gatesPatients && index >= 1 && !patientUnlocked(world(), game(), index)) {
        playState(c, kLockedState);
        SoundManager::playSound(world(), game(), "WrongFruitBlenderedSound");
        return;
    }
    choosing_ = true;
    SoundManager::playSound(world(), game(), "CharacterSelected");
    if (t.canvasInputOff) {
        if (Node* canvas = world().findQuiet("Canvas")) {
            // The group is added when the canvas has none; choose turns the same two flags back on
            // if the load does not start.
            auto* group = canvas->get<CanvasGroup>();
            if (!group) group = &canvas->add<CanvasGroup>();
            group->blocksRaycasts = false;
            group->interactable = false;
        }
    } else if (MenuManager* m = menu()) {
        m->setCurtainBlocksInput(true);
    }
    playState(c, kSelectedState);
    startCoroutine(choose(), "Choose");
}

Task LevelSelectManager::choose() {
    for (NodeRef& n : particles)
        if (n) n->setActive(false);
    co_await wait(kChoiceDelay);
    globals(world(), game()).playLoadingDepart = true;
    MenuManager* m = menu();
    if (m) m->LoadSceneWithLoading(std::string(traits().levelScene));
    // A running curtain or a pending load means the treatment is on its way, so choosing_ stays
    // set and input stays off. Without a menu nothing was loaded, and the code below undoes the
    // choice.
    if (m && (m->curtainRunning() || world().sceneLoadPending())) co_return;
    // The treatment did not start (the refusal is logged): give the child the screen back.
    choosing_ = false;
    // Has to mirror the branch in SelectCharacter: whichever switch turned input off there is the
    // one turned back here.
    if (traits().canvasInputOff) {
        if (Node* canvas = world().findQuiet("Canvas"))
            if (auto* group = canvas->get<CanvasGroup>()) group->blocksRaycasts = group->interactable = true;
    } else if (m) {
        m->setCurtainBlocksInput(false);
    }
}

void LevelSelectManager::ShowVideoRewardPopup() {
    if (MenuManager* m = menu()) m->ShowPopUpMenu(watchVideoPopup.get());
}

void LevelSelectManager::CloseVideoRewardPopup() {
    if (MenuManager* m = menu()) m->ClosePopUpMenu(watchVideoPopup.get());
}

// These are the games whose traits row names a level scene; a game added here needs such a row, or
// choose has no scene to load.
TW_REGISTER_GAME_CLASS_IN(LevelSelectManager, "LevelSelectManager", GameId::Hospital, GameId::Dentist, GameId::Ear)

}  // namespace tw::game
