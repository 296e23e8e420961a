/*
 * Takes the player's one answer to the rating prompt and closes the popup. A star tap and the
 * decline button both check and set rateClicked, record the answer in the per-game state and the
 * key-value store, and end in closePopUp. After a star tap a coroutine lights the stars and, for a
 * high rating, asks the grown-up gate before the store page opens. The page's address is worked
 * out on first use and kept.
 */
#include "game/meta/rate.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/image.h"
#include "game/meta/connect_button.h"
#include "game/meta/grown_up_gate.h"
#include "game/meta/popups.h"
#include "game/meta/store_link.h"
#include "game/shell/name_uses.h"
#include "game/variants/per_game.h"
#include "game/variants/store_keys.h"
#include "platform/platform.h"

namespace tw::game {

RateState& rateState(World& world, GameId game) { return world.state<RateState>(std::string(contextName(game))); }

namespace {
// The hand game's prompt has no ShowRateMenu.
constexpr PerGame<bool> kOffersShowRateMenu{{GameId::Hospital, true},
                                            {GameId::Dentist, true},
                                            {GameId::Ear, true},
                                            {GameId::Hand, false},
                                            {GameId::Foot, true}};
}  // namespace

void Rate::describe(TypeBuilder<Rate>& t) {
    t.field("rateURL", &Rate::rateURL)
        .field("rateClicked", &Rate::rateClicked)
        .op("RateClicked", &Rate::RateClicked)
        .op("HideRateMenu", &Rate::HideRateMenu)
        .op("NoThanks", &Rate::NoThanks);
    t.offeredWhen([](const Component& c) { return kOffersShowRateMenu[gameOf(c)]; },
                  [](auto& b) { b.op("ShowRateMenu", &Rate::ShowRateMenu); });
    // The names are reported only where ShowRateMenu is offered, since that method is what uses
    // them.
    t.uses([](const Rate& r, std::vector<NameRef>& out) {
        if (!kOffersShowRateMenu[gameOf(r)]) return;
        usesStates(out, r.get<Animator>(), {"Open"});
        usesParameters(out, r.get<Animator>(), {"IsOpen"});
    });
}

Node* Rate::star(int n) const {
    std::string i = std::to_string(n);
    return node().find(std::string(kStarsPath) + "/StarBG" + i + "/Star" + i);
}

void Rate::awake() {
    Node* stars = node().find(kStarsPath);
    if (!stars) log::error("Rate: no '", kStarsPath, "' below '", node().path(), "'");
    for (int n = 1; n <= kStars && stars; ++n) {
        Node* bg = stars->childNamed("StarBG" + std::to_string(n));
        // Each listener captures its own n, so one handler serves the whole row.
        if (!connectButton(bg, *this, [n](Component& c) { static_cast<Rate&>(c).RateClicked(n); }))
            log::error("Rate: no star button 'StarBG", n, "'");
    }
    if (!connectButton(findNamed(node(), kDeclineButton), *this,
                       [](Component& c) { static_cast<Rate&>(c).NoThanks(); }))
        log::warn("Rate: no '", kDeclineButton, "' in the popup");
}

void Rate::start() { url(); }

const std::string& Rate::url() {
    // The flag limits this to one attempt, so a missing platform is logged once and not at each
    // call. A rateURL filled in by the scene is kept.
    if (rateURL.empty() && !urlTried_) {
        urlTried_ = true;
        if (Platform* p = Platform::of(world()))
            rateURL = ratePageUrl(game(), p->applicationId());
        else
            log::error("Rate: no platform to name the application");
    }
    return rateURL;
}

void Rate::storeRated() {
    // Set first and even without a store, so the answer counts in this run whether or not it can
    // be written.
    rateState(world(), game()).alreadyRated = 1;
    if (KeyValueStore* store = world().store()) {
        store->setInt(keys::kAlreadyRated, 1);
        if (!store->save()) log::error("Rate: the answer could not be saved yet; it is kept for the next save");
    }
}

void Rate::RateClicked(int number) {
    if (rateClicked) return;
    // Checked before anything is stored, so a bad number does not use up the popup's answer.
    if (number < 1 || number > kStars) {
        log::error("Rate: there is no star ", number);
        return;
    }
    // Stored before the sequence starts, so the answer does not depend on the sequence reaching
    // its end.
    storeRated();
    rateClicked = true;
    startCoroutine(starSequence(number), "StarSequence");
}

Task Rate::starSequence(int number) {
    for (int n = 1; n <= number; ++n) {
        Node* s = star(n);
        Image* img = s ? s->get<Image>() : nullptr;
        if (img)
            img->setEnabled(true);
        else
            log::error("Rate: no picture for star ", n);
    }
    // A tap on star 3 lights three stars and closes after one delay; star 4 lights four, asks the
    // gate and waits a second delay after the closing starts.
    bool liked = number >= 4;
    // The callback holds the world and a copy of the link, not this object, because the grown-up
    // may answer after the popup is gone.
    if (liked && !url().empty()) {
        // The store step waits for a grown-up; the prompt closes as it always does meanwhile.
        GrownUpGate::ask(
            world(),
            [&w = world(), link = url()] {
                if (Platform* p = Platform::of(w)) p->openUrl(link);
            },
            "the store page");
    }
    co_await wait(kCloseDelaySeconds);
    hideRateMenu(node());
    if (liked) co_await wait(kCloseDelaySeconds);
    co_await nextFrame();
    storeRated();
}

void Rate::ShowRateMenu() {
    if (auto* a = get<Animator>()) {
        a->setBool("IsOpen", true);  // else the controller's close transition would follow at once
        a->play("Open");
    } else {
        log::error("Rate: '", node().path(), "' has no animator to play 'Open'");
    }
}

void Rate::HideRateMenu(std::string menuPath) {
    // An empty path means this popup; a path that finds no node closes nothing.
    Node* menu = menuPath.empty() ? &node() : world().find(menuPath);
    if (menu) hideRateMenu(*menu);
}

void Rate::hideRateMenu(Node& menu) { closePopUp(world(), menu); }

void Rate::NoThanks() {
    // One answer per popup: a decline after a star tap (or a second one) changes nothing.
    if (rateClicked) return;
    rateClicked = true;
    storeRated();
    hideRateMenu(node());
}

TW_REGISTER_GAME_CLASS(Rate, "Rate")

}  // namespace tw::game
