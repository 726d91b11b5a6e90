#pragma once
#include <memory>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hw {
class AudioClip;
class GameObject;
class Light;
class ReflectionProbe;
class Renderer;
}  // namespace hw

namespace ward {

enum class typeOfLight { CeilingLamp = 0, TableLamp = 1, Fluorescent = 2 };

// A wall switch for a house lamp: the lamp's light, its glow and the room's bounced light
// and reflections follow the switch.
class SwitchLight : public hw::Behaviour {
public:
    hw::Ref<hw::GameObject> lamp;
    typeOfLight lightType = typeOfLight::CeilingLamp;
    hw::Ref<hw::ReflectionProbe> roomReflectionProbe;
    std::shared_ptr<hw::AudioClip> lightOn;
    std::shared_ptr<hw::AudioClip> lightOff;
    float GI_Strength = 6;  // glow of the lit lamp, 1..10
    bool isOn = true;

    void Start() override;

    void SwitchThisLight();
    // The light's intensity when on, by `GI_Strength`.
    float lightIntensity();
    // Reach of the lamp kind, metres.
    float range();

    // Found before the first frame: the first light on `lamp` or below it, the renderer on it.
    hw::Ref<hw::Light> lampLight;
    hw::Ref<hw::Renderer> lampRenderer;

private:
    // What keeps this switch from working, or null.
    const char* SetUpProblem();
    void SetEmission(hw::Color color);
    hw::Routine RenderProbeAgain();
};

}  // namespace ward

namespace hw {
template <class E>
struct EnumNames;
template <>
struct EnumNames<ward::typeOfLight> {
    using L = ward::typeOfLight;
    static constexpr std::pair<L, const char*> values[] = {{L::CeilingLamp, "CeilingLamp"},
                                                           {L::TableLamp, "TableLamp"},
                                                           {L::Fluorescent, "Fluorescent"}};
};
}  // namespace hw
