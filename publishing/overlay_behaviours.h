#pragma once
// Two small behaviours of the house-ads overlays: the icon's wobble and the overlay canvas's fit to the screen.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw::publishing {

// Rocks the icon between 0 and about 9.5 degrees and pulses its size between about 0.95 and 1.05.
class OurAdsIconAnimation : public Behaviour {
    TW_COMPONENT(OurAdsIconAnimation)
public:
    float currentScale = 1.1f;  // the scale the icon moves towards
    float rotateSpeed = 0.2f;   // degrees a frame

    static void describe(TypeBuilder<OurAdsIconAnimation>& t);
    void awake() override;
    void lateUpdate() override;  // after the frame's other work
};

// Fits the overlay canvas of its node to a portrait or a landscape screen on its first frame.
class PageScaler : public Behaviour {
    TW_COMPONENT(PageScaler)
public:
    float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height

    static void describe(TypeBuilder<PageScaler>& t);
    void start() override;
};

}  // namespace tw::publishing
