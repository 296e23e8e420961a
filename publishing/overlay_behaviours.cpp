/*
 * Swings and pulses a node in lateUpdate by changing its local rotation and scale, and picks a
 * canvas's reference resolution once at start.
 */
#include "publishing/overlay_behaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "platform/platform.h"

namespace tw::publishing {

void OurAdsIconAnimation::describe(TypeBuilder<OurAdsIconAnimation>& t) {
    t.field("currentScale", &OurAdsIconAnimation::currentScale).field("rotateSpeed", &OurAdsIconAnimation::rotateSpeed);
}

void OurAdsIconAnimation::awake() {
    currentScale = 1.1f;
    node().setLocalScale({1.1f, 1.1f, 1.1f});
}

void OurAdsIconAnimation::lateUpdate() {
    Node& n = node();
    float angle = n.localRotation() + rotateSpeed;
    n.setLocalRotation(angle);
    float wrapped = std::fmod(angle, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // One test turns both ends: 9.6 flips the speed, and a step below 0, say -0.2, wraps to 359.8
    // and flips it back.
    if (wrapped > 9.5f) rotateSpeed = -rotateSpeed;
    // Capped at 1 so that a frame longer than a third of a second lands on the target instead of
    // overshooting.
    float step = std::min(1.0f, 3.0f * world().deltaTime());
    Vec3 s = n.localScale();
    s.x += (currentScale - s.x) * step;
    s.y += (currentScale - s.y) * step;
    s.z += (currentScale - s.z) * step;
    n.setLocalScale(s);
    // The targets lie beyond these limits, so easing that slows near its target still crosses
    // them.
    if (s.x >= 1.05f) currentScale = 0.9f;
    else if (s.x <= 0.95f) currentScale = 1.1f;
}

void PageScaler::describe(TypeBuilder<PageScaler>& t) {
    t.field("matchWidthOrHeight", &PageScaler::matchWidthOrHeight);
}

void PageScaler::start() {
    Platform* p = Platform::of(world());
    // No platform counts as portrait, a square screen as landscape.
    bool portrait = !p || p->screenHeight() > p->screenWidth();
    matchWidthOrHeight = portrait ? 0.0f : 1.0f;
    if (Canvas* c = node().get<Canvas>()) c->referenceResolution = portrait ? Vec2{1080, 1920} : Vec2{1920, 1080};
}

}  // namespace tw::publishing

TW_REGISTER_AS(tw::publishing::OurAdsIconAnimation, "OurAdsIconAnimation")
TW_REGISTER_AS(tw::publishing::PageScaler, "PageScaler")
