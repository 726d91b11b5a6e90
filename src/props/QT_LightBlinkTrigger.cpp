/*
 * Writes the light's intensity every frame: the value it had in Awake, or a randomly drawn one
 * while the figure found in Start is active and close enough below.
 */
#include "props/QT_LightBlinkTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Light.h"

namespace ward {

void QT_LightBlinkTrigger::Awake() {
    light = GetComponent<hw::Light>();
    // Noted before Update starts to overwrite the light, as this is the record of its steady
    // value.
    if (light) m_Intensity = light->intensity;
}

void QT_LightBlinkTrigger::Start() {
    m_HatMan = hw::GameObject::Find(kFigureName);
}

bool QT_LightBlinkTrigger::FigureBelow() const {
    if (!m_HatMan || !m_HatMan->activeInHierarchy()) return false;
    // Points from the figure to the light. 2 m up and 10 m aside gives 4 + 100 = 104, less than 20
    // * 20 = 400, so it counts; exactly 3 m up does not.
    const hw::Vector3 d = transform().position() - m_HatMan->transform().position();
    return d.y > 0 && d.y < kHangsAbove && d.sqrMagnitude() < kReach * kReach;
}

void QT_LightBlinkTrigger::Update() {
    float intensity = m_Intensity;
    if (FigureBelow()) {
        // The pause runs down only while the figure is below; between draws m_CurIntensity is
        // written again.
        m_PauseTime -= hw::Time::deltaTime();
        if (m_PauseTime <= 0) {
            m_PauseTime = hw::Random::Range(MinTime, MaxTime);
            m_CurIntensity = hw::Random::Range(MinIntensity, MaxIntensity);
        }
        intensity = m_CurIntensity;
    }
    if (light) light->intensity = intensity;
}

HW_REGISTER_COMPONENT(QT_LightBlinkTrigger) {
    t.Field("MinTime", &QT_LightBlinkTrigger::MinTime);
    t.Field("MaxTime", &QT_LightBlinkTrigger::MaxTime);
    t.Field("MinIntensity", &QT_LightBlinkTrigger::MinIntensity);
    t.Field("MaxIntensity", &QT_LightBlinkTrigger::MaxIntensity);
}

}  // namespace ward
