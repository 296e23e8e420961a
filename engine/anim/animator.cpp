/*
 * Runs one controller state at a time: its clip's tracks are written to the nodes their paths
 * find, and its events call operations on the animator's own components. A frame goes in a fixed
 * order: settle the controller and state, try a parameter transition, advance time, sample, fire
 * events, try an end transition. States are entered through enter(), which raises serial_.
 * Sampling and events can run code that switches the state or turns the animator off, so serial_
 * and the active flag are checked after them before the old clip is used further.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/targets.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/render/graphic.h"
#include "engine/ui/canvas.h"

namespace tw {

// The naming() kinds are the ones the asset check registers, so a state or parameter named in a
// file is checked against the controller.
void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .op("Play", &Animator::playByName)
        .naming("state")
        .op("SetTrigger", &Animator::triggerByName)
        .naming("parameter");
}
TW_REGISTER(Animator)

namespace {
// Field writes by reflection outside a file load: problems go to the log.
class LiveLoad : public LoadContext {
public:
    explicit LiveLoad(const Node& animatorNode) : node_(animatorNode) {}
    void error(const std::string& message) override { log::error("Animator on '", node_.path(), "': ", message); }
    void deferNode(const std::string&, std::function<void(Node*)>) override {}
    void checkAsset(const std::string&, const std::string&) override {}

private:
    // A reference, so a LiveLoad must not outlive the node; applyTrack() makes one for a single
    // field write.
    const Node& node_;
};

// Bounds event work when a step spans a great many loops of a tiny clip; fireEvents() drops the
// oldest loops beyond it.
constexpr long kMaxLoopsPerFrame = 1000;
}  // namespace

std::string Animator::where() const { return "Animator on '" + node().path() + "'"; }

// Keys are kept for the animator's lifetime, so entering a state again does not repeat its
// message.
void Animator::logOnce(const std::string& key, const std::string& message) {
    if (std::find(logged_.begin(), logged_.end(), key) != logged_.end()) return;
    logged_.push_back(key);
    log::error(message);
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    ctrl_ = std::move(c);
    // Nothing clears this flag, so from here on the controller field is ignored.
    direct_ = true;
    state_ = -1;
    pendingState_ = -1;
    needRestart_ = true;
    resetParameters();
    if (isActiveAndEnabled()) settle();
}

// Reloads when the controller field's name differs from the last one tried. A failed load is
// remembered too and is not retried until the name changes. State indices belong to one
// controller, so the current and pending ones are dropped before the new one loads.
bool Animator::ensureController() {
    if (direct_) return ctrl_ != nullptr;
    if (loadTried_ && controller.name == loadedName_) return ctrl_ != nullptr;
    loadTried_ = true;
    loadedName_ = controller.name;
    ctrl_ = nullptr;
    state_ = -1;
    pendingState_ = -1;
    needRestart_ = true;
    if (!controller.name.empty()) {
        if (AssetLibrary* assets = world().assets()) ctrl_ = loadController(*assets, controller.name);
        else log::error(where(), ": no asset library to load controller '", controller.name, "' from");
    }
    resetParameters();
    return ctrl_ != nullptr;
}

void Animator::resetParameters() {
    size_t n = ctrl_ ? ctrl_->parameters.size() : 0;
    params_.assign(n, 0);
    triggers_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) params_[i] = ctrl_->parameters[i].initial;
}

bool Animator::settle() {
    if (!ensureController()) return false;
    // A state asked for while off wins over the restart in the default state. It is cleared first
    // so that it is entered only once.
    if (pendingState_ >= 0) {
        int s = pendingState_;
        pendingState_ = -1;
        enter(s, pendingTime_);
    } else if (needRestart_ || state_ < 0) {
        enter(ctrl_->defaultState, 0);
    }
    needRestart_ = false;
    return true;
}

// Enters and binds the state but writes no pose; the next animate() does that and fires the entry
// events.
void Animator::onEnable() { settle(); }

void Animator::onDisable() {
    // Switching the component off only freezes it; the node going away resets it.
    if (!node().activeInHierarchy() && !keepStateOnDisable) {
        needRestart_ = true;
        // Reset on the way out, not on return, so parameters set while the node is inactive still
        // count when it comes back.
        resetParameters();
    }
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (layer != 0 && layer != -1) log::warn(where(), ": only layer 0 exists, playing '", state, "' there");
    if (!ensureController()) {
        log::error(where(), ": no controller to play '", state, "'");
        return;
    }
    int idx = ctrl_->stateIndex(state);
    if (idx < 0) {
        log::error(where(), ": no state '", state, "'");
        return;
    }
    // NaN, infinite and negative times become 0. Values above 1 are kept: 2.25 in a looping clip
    // is a quarter into the third loop.
    float t = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
    if (isActiveAndEnabled()) {
        pendingState_ = -1;
        // Otherwise the next settle() would replace this state with the default one.
        needRestart_ = false;
        enter(idx, t);
    } else {
        pendingState_ = idx;
        pendingTime_ = t;
    }
}

bool Animator::hasState(std::string_view state) const { return ctrl_ && ctrl_->stateIndex(state) >= 0; }

const std::string& Animator::currentStateName() const {
    static const std::string none;
    if (!ctrl_) return none;
    // While off, the remembered state is reported, so isInState() agrees with the last play().
    if (pendingState_ >= 0) return ctrl_->states[size_t(pendingState_)].name;
    return state_ >= 0 ? ctrl_->states[size_t(state_)].name : none;
}

float Animator::normalizedTime() const {
    if (!ctrl_) return 0;
    if (pendingState_ >= 0) return pendingTime_;
    if (state_ < 0) return 0;
    float len = ctrl_->states[size_t(state_)].clip->length;
    // Five seconds into a two second clip gives 2.5; a clip without length counts as played
    // through.
    return len > 0 ? float(time_ / len) : 1.0f;
}

int Animator::parameterOrLog(std::string_view param) const {
    int i = ctrl_ ? ctrl_->parameterIndex(param) : -1;
    if (i < 0) log::error(where(), ": no parameter '", param, "'");
    return i;
}

void Animator::setBool(std::string_view param, bool value) {
    ensureController();
    int i = parameterOrLog(param);
    if (i < 0) return;
    params_[size_t(i)] = value;
    // The value is now a plain bool, which a transition tests without resetting.
    triggers_[size_t(i)] = 0;
    paramsChanged_ = true;
}

bool Animator::getBool(std::string_view param) const {
    int i = parameterOrLog(param);
    return i >= 0 && params_[size_t(i)];
}

void Animator::setTrigger(std::string_view param) {
    ensureController();
    int i = parameterOrLog(param);
    if (i < 0) return;
    params_[size_t(i)] = 1;
    triggers_[size_t(i)] = 1;
    paramsChanged_ = true;
}

void Animator::resetTrigger(std::string_view param) {
    ensureController();
    int i = parameterOrLog(param);
    // A value set by setBool() has no trigger mark and is left alone.
    if (i < 0 || !triggers_[size_t(i)]) return;
    params_[size_t(i)] = 0;
    triggers_[size_t(i)] = 0;
}

void Animator::enter(int state, float normalizedTime) {
    state_ = state;
    const Clip& clip = *ctrl_->states[size_t(state)].clip;
    time_ = double(normalizedTime) * clip.length;
    fresh_ = true;
    // Raised even when the same state is entered again, so a restart also stops the old step's
    // remaining events.
    ++serial_;
    bind();
}

void Animator::bind() {
    const Clip& clip = *ctrl_->states[size_t(state_)].clip;
    // Bindings run parallel to the clip's tracks. Nodes are looked up here and not per frame, so
    // one that appears later is found only at the next entry. The fresh lastKey of -1 makes
    // discrete sprite tracks write again.
    bindings_.resize(clip.tracks.size());
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const Track& t = clip.tracks[i];
        Node* n = node().find(t.path);
        bindings_[i] = {NodeRef(n), -1, false};
        if (!n)
            logOnce("path:" + t.path, where() + ": no node '" + t.path + "' for track " + t.label() + " of state " +
                                          ctrl_->states[size_t(state_)].name);
    }
}

bool Animator::takeTransition(bool atEnd) {
    for (const AnimTransition& tr : ctrl_->transitions) {
        if (tr.onEnd != atEnd) continue;
        // A negative from matches every state except the target itself; without that exception, a
        // condition that stays true would restart the state each frame.
        if (tr.from >= 0 ? tr.from != state_ : tr.to == state_) continue;
        bool ok = true;
        for (auto& c : tr.when) ok = ok && bool(params_[size_t(c.parameter)]) == c.value;
        if (!ok) continue;
        // Uses up only the triggers this transition tested; others stay set for later transitions.
        // The first match in list order wins.
        for (auto& c : tr.when)
            if (triggers_[size_t(c.parameter)]) params_[size_t(c.parameter)] = triggers_[size_t(c.parameter)] = 0;
        enter(tr.to, 0);
        return true;
    }
    return false;
}

void Animator::animate() {
    // Cleared before any work, so a parameter set by an event in this frame still asks for another
    // frame.
    paramsChanged_ = false;
    if (!settle()) return;
    takeTransition(false);
    const AnimState& st = ctrl_->states[size_t(state_)];
    const Clip& clip = *st.clip;
    double dt = std::max(0.0, double(world().deltaTime()) * speed * st.speed);
    double from = time_;
    time_ += dt;
    bool inclusive = fresh_;
    // Cleared before sampling, so a state entered by a callback can set it again for its own first
    // frame.
    fresh_ = false;
    uint32_t serial = serial_;
    sample(clip, time_);
    if (serial != serial_ || !isActiveAndEnabled()) return;
    fireEvents(clip, from, time_, inclusive);
    if (serial != serial_ || !isActiveAndEnabled()) return;
    double len = clip.length;
    // With a two second loop, a step from 3.9 to 4.1 goes from floor 1 to floor 2 and counts as an
    // end. A loop tries its end transitions only on such frames.
    bool atEnd;
    if (len <= 0) atEnd = true;
    else if (clip.loop) atEnd = std::floor(time_ / len) > std::floor(from / len);  // a loop just finished
    else atEnd = time_ >= len;  // stays true, so a transition waiting on a parameter can still go
    // The new state starts at 0 without the leftover time, and its pose is first written next
    // frame.
    if (atEnd) takeTransition(true);
}

bool Animator::wantsFrames() const {
    if (!direct_ && (!loadTried_ || controller.name != loadedName_)) return true;  // the next frame loads it
    if (!ctrl_) return false;
    // fresh_ gives even a zero length clip one frame to write its pose and fire its events.
    if (pendingState_ >= 0 || needRestart_ || state_ < 0 || fresh_ || paramsChanged_) return true;
    const Clip& clip = *ctrl_->states[size_t(state_)].clip;
    // A loop never ends; a clip that ended holds its last pose until something plays or sets a parameter.
    return clip.length > 0 && (clip.loop || time_ < clip.length);
}

// Wraps loops and holds the last pose of other clips; a loop at an exact multiple of its length
// shows its start.
void Animator::sample(const Clip& clip, double time) {
    float t;
    if (clip.length <= 0) t = 0;
    else if (clip.loop) t = float(std::fmod(time, double(clip.length)));
    else t = float(std::min(time, double(clip.length)));
    for (size_t i = 0; i < clip.tracks.size() && i < bindings_.size(); ++i) applyTrack(clip.tracks[i], bindings_[i], t);
}

void Animator::applyTrack(const Track& track, Binding& b, float t) {
    Node* n = b.node.get();
    if (!n) return;
    float v[4];
    track.sample(t, v);
    switch (track.property) {
        case TrackProperty::Position:
            if (n->hasRect()) {
                // A rect node takes x and y as its anchored position, so only z goes through the
                // local position.
                if (track.width == 3) {
                    Vec3 lp = n->localPosition();
                    n->setLocalPosition({lp.x, lp.y, v[2]});
                }
                n->setAnchoredPosition({v[0], v[1]});
            } else {
                Vec3 lp = n->localPosition();
                n->setLocalPosition({v[0], v[1], track.width == 3 ? v[2] : lp.z});
            }
            break;
        case TrackProperty::PositionX:
        case TrackProperty::PositionY: {
            // Reads the position back and changes one axis, so separate X and Y tracks can work
            // together.
            bool x = track.property == TrackProperty::PositionX;
            if (n->hasRect()) {
                Vec2 p = n->anchoredPosition();
                (x ? p.x : p.y) = v[0];
                n->setAnchoredPosition(p);
            } else {
                Vec3 p = n->localPosition();
                (x ? p.x : p.y) = v[0];
                n->setLocalPosition(p);
            }
            break;
        }
        case TrackProperty::AnchoredPosition:
            if (n->hasRect()) n->setAnchoredPosition({v[0], v[1]});
            else n->setLocalPosition({v[0], v[1], n->localPosition().z});
            break;
        case TrackProperty::Rotation:
            n->setLocalRotation(v[0]);
            break;
        case TrackProperty::Scale: {
            Vec3 s = n->localScale();
            Vec3 to{v[0], v[1], track.width == 3 ? v[2] : s.z};
            // Compared before the write; a scale held still, or one changing only in z, is not
            // marked.
            if (to.x != s.x || to.y != s.y) n->markScaleAnimated(world().frameCount());
            n->setLocalScale(to);
            break;
        }
        case TrackProperty::Alpha:
            if (auto* g = n->get<CanvasGroup>()) g->alpha = v[0];
            else if (auto* gr = n->get<Graphic>()) gr->color.a = v[0];
            else warnTarget(b, n, "has no CanvasGroup or graphic for alpha");
            break;
        case TrackProperty::Color:
            if (auto* gr = n->get<Graphic>()) gr->color = {v[0], v[1], v[2], v[3]};
            else warnTarget(b, n, "has no graphic for color");
            break;
        case TrackProperty::Sprite: {
            long k = long(track.keyAt(t));
            // Writes only on a key change, so a sprite set by other code stays until the next key.
            if (k == b.lastKey) break;
            b.lastKey = k;
            const FieldInfo* f = nullptr;
            if (Component* c = componentWithField(*n, "sprite", "sprite", &f)) {
                LiveLoad ctx(node());
                f->load(*c, nlohmann::json(track.keys[size_t(k)].text), ctx);
            } else {
                warnTarget(b, n, "has no component with a sprite");
            }
            break;
        }
        case TrackProperty::Active:
            // This can switch off the animator's own node, which animate() checks for after
            // sampling.
            n->setActive(v[0] > 0.5f);
            break;
        case TrackProperty::Interactable:
            if (auto* g = n->get<CanvasGroup>()) g->interactable = g->blocksRaycasts = v[0] > 0.5f;
            else warnTarget(b, n, "has no CanvasGroup for interactable");
            break;
        case TrackProperty::Fill: {
            const FieldInfo* f = nullptr;
            if (Component* c = componentWithField(*n, "fillAmount", "float", &f)) {
                LiveLoad ctx(node());
                f->load(*c, nlohmann::json(v[0]), ctx);
            } else {
                warnTarget(b, n, "has no component with a fillAmount");
            }
            break;
        }
    }
}

void Animator::warnTarget(Binding& b, const Node* target, const char* problem) {
    // The flag lives in the binding, so each state entry may report the problem once more.
    if (b.warned) return;
    b.warned = true;
    log::error(where(), ": node '", target->path(), "' ", problem);
}

void Animator::fireEvents(const Clip& clip, double from, double to, bool inclusive) {
    if (clip.events.empty()) return;
    uint32_t serial = serial_;
    // Steps exclude their start and include their end, so an event at 1.0 fires in the step 0.5 to
    // 1.0 and not again in 1.0 to 1.5. The first step after entry includes its start, or events at
    // time 0 would be lost.
    auto due = [&](double at) { return (inclusive ? at >= from : at > from) && at <= to; };
    double len = clip.length;
    if (!clip.loop || len <= 0) {
        for (const ClipEvent& e : clip.events) {
            if (!due(e.time)) continue;
            fire(e);
            if (serial != serial_ || !isActiveAndEnabled()) return;
        }
        return;
    }
    // Every loop the step crossed, in order.
    long first = long(std::floor(from / len)), last = long(std::floor(to / len));
    if (last - first > kMaxLoopsPerFrame) first = last - kMaxLoopsPerFrame;
    for (long k = first; k <= last; ++k) {
        // Event times are shifted to unwrapped time: in a two second loop, loop 1 puts an event at
        // 1.95 at 3.95.
        double base = double(k) * len;
        for (const ClipEvent& e : clip.events) {
            if (!due(base + e.time)) continue;
            fire(e);
            if (serial != serial_ || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::fire(const ClipEvent& e) {
    bool any = false;
    Node& n = node();
    // By index: a receiver may add components.
    for (size_t i = 0; i < n.components().size(); ++i) {
        Component* c = n.components()[i].get();
        // Each live component offering the operation is called, even if an earlier one switched
        // the state.
        if (c->destroyed() || !offeredOp(*c, e.op)) continue;
        any = true;
        callOperation(*c, e.op, e.arg);
    }
    if (!any) logOnce("event:" + e.op, "AnimationEvent '" + e.op + "' on '" + n.path() + "' has no receiver");
}

}  // namespace tw
