/*
 * Toggles a lamp and keeps its light, its glow and the room's reflections in step. Start looks up
 * the parts and, if the set-up won't do, logs the reason and removes this component. After that
 * SwitchThisLight flips isOn, and both directions go through SetEmission, which captures the probe
 * at once; a routine captures it again half a second later. Start does not apply isOn to the lamp,
 * so the flag has to match how the lamp begins.
 */
#include "props/SwitchLight.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/GlobalIllumination.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/Renderer.h"

namespace ward {

void SwitchLight::Start() {
    if (const char* problem = SetUpProblem()) {
        hw::Log::Info(problem);
        world().Destroy(*this);
        return;
    }
    // The lamp can be used unchecked here, because a missing lamp is already reported as a problem
    // above.
    lampRenderer = lamp->GetComponent<hw::Renderer>();
}

// Also fills lampLight, so it has to run before the light is used. The first problem found is the
// one reported, and each part is tested for null before its own settings are read.
const char* SwitchLight::SetUpProblem() {
    // A switch without a lamp has no light to find either.
    lampLight = lamp ? lamp->GetComponentInChildren<hw::Light>() : nullptr;
    if (!lampLight)
        return "No light component found nested for this house lamp. Continuing without this "
               "lightswitch..";
    if (lampLight->baked)
        return "This light has already been baked into lightmap. Realtime light switching won't "
               "work on this instance. If this is intentional, ignore this message";
    if (!roomReflectionProbe)
        return "No reflection probe has been assigned for this lightswitch! This lightswitch "
               "won't function..";
    if (!roomReflectionProbe->realtime)
        return "This reflection probe is set to baked and lightswitch won't work in this room. If "
               "this is intentional (for example a baked scene), ignore this message, everything "
               "is good!";
    return nullptr;
}

void SwitchLight::SwitchThisLight() {
    const hw::Vector3 here = transform().position();
    if (isOn) {
        if (lampLight) lampLight->SetEnabled(false);
        if (lightOff) hw::AudioSource::PlayClipAtPoint(lightOff, here);
        // The dark lamp gets a tiny glow rather than exactly zero.
        SetEmission(hw::Color::white() * hw::Mathf::LinearToGammaSpace(0.00001f));
        isOn = false;
    } else {
        if (lampLight) {
            lampLight->SetEnabled(true);
            // Worked out again at each switching on, so a changed GI_Strength shows from the next
            // time, and an intensity set elsewhere is replaced.
            lampLight->intensity = lightIntensity();
        }
        if (lightOn) hw::AudioSource::PlayClipAtPoint(lightOn, here);
        SetEmission(hw::Color::white() * hw::Mathf::LinearToGammaSpace(GI_Strength));
        isOn = true;
    }
    // Quick switching can leave several of these waiting; each one just captures the probe once
    // more.
    StartRoutine(RenderProbeAgain());
}

// The order matters: the glow goes to the material and the global illumination first, then the
// environment is updated, and the probe captures the result last. Without a renderer the last two
// steps still run, since the light itself has changed.
void SwitchLight::SetEmission(hw::Color color) {
    if (lampRenderer) {
        lampRenderer->material().SetColor(hw::Material::kEmissionColor, color);
        hw::GlobalIllumination::SetEmissive(*lampRenderer, color);
    }
    hw::GlobalIllumination::UpdateEnvironment();
    if (roomReflectionProbe) roomReflectionProbe->RenderProbe();
}

// The probe captured at once still sees the lamp's old glow in the bounced light.
hw::Routine SwitchLight::RenderProbeAgain() {
    // Read before the wait, so the probe assigned at that time is the one captured, provided it
    // still exists.
    hw::Ref<hw::ReflectionProbe> probe = roomReflectionProbe;
    co_await hw::Wait(0.5);
    if (probe) probe->RenderProbe();
}

float SwitchLight::lightIntensity() {
    // Upper bounds belong to their band: 2 gives 0.4, the default 6 gives 1.5, and 6.1 already
    // gives 1.7.
    if (GI_Strength <= 2) return 0.4f;
    if (GI_Strength <= 4) return 1.0f;
    if (GI_Strength <= 6) return 1.5f;
    return 1.7f;
}

float SwitchLight::range() {
    // Each named kind returns from inside the switch, so only a value outside the enum, such as 3,
    // reaches the error and the 0.
    switch (lightType) {
        case typeOfLight::CeilingLamp:
            return 8;
        case typeOfLight::TableLamp:
            return 5;
        case typeOfLight::Fluorescent:
            return 3;
    }
    hw::Log::Error("Not implemented enum value");
    return 0;
}

HW_REGISTER_COMPONENT(SwitchLight) {
    t.Field("lamp", &SwitchLight::lamp);
    t.Field("lightType", &SwitchLight::lightType);
    t.Field("roomReflectionProbe", &SwitchLight::roomReflectionProbe);
    t.Field("lightOn", &SwitchLight::lightOn);
    t.Field("lightOff", &SwitchLight::lightOff);
    t.Field("GI_Strength", &SwitchLight::GI_Strength);
    t.Field("isOn", &SwitchLight::isOn);
    t.Operation("SwitchThisLight", &SwitchLight::SwitchThisLight);
    t.Operation("lightIntensity", &SwitchLight::lightIntensity);
    t.Operation("range", &SwitchLight::range);
}

}  // namespace ward
