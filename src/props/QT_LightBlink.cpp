/*
 * Counts a pause down by the frame time and, when it runs out, draws the next pause and a new
 * intensity for the light.
 */
#include "props/QT_LightBlink.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Light.h"

namespace ward {

void QT_LightBlink::Awake() {
    light = GetComponent<hw::Light>();
}

void QT_LightBlink::Update() {
    // While off, the countdown stands still and the light keeps its last intensity.
    if (!BlinkOn) return;
    pauseTime -= hw::Time::deltaTime();
    if (pauseTime > 0) return;
    // Time overrun is dropped, so there is one change a frame at most: a pause of 0.005 s is over
    // by the next frame at 0.016 s a frame.
    pauseTime = hw::Random::Range(MinTime, MaxTime);
    const float intensity = hw::Random::Range(MinIntensity, MaxIntensity);
    if (light) light->intensity = intensity;
}

HW_REGISTER_COMPONENT(QT_LightBlink) {
    t.Field("MinTime", &QT_LightBlink::MinTime);
    t.Field("MaxTime", &QT_LightBlink::MaxTime);
    t.Field("MinIntensity", &QT_LightBlink::MinIntensity);
    t.Field("MaxIntensity", &QT_LightBlink::MaxIntensity);
    t.Field("BlinkOn", &QT_LightBlink::BlinkOn);
}

}  // namespace ward
