#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class GameObject;
class Light;
}  // namespace hw

namespace ward {

// A light that flickers only while the hat man stands below it: steady at its own
// intensity otherwise.
class QT_LightBlinkTrigger : public hw::Behaviour {
public:
    static constexpr const char* kFigureName = "SceneObjectHatman";
    static constexpr float kReach = 20;      // metres from the figure
    static constexpr float kHangsAbove = 3;  // metres above the figure's origin, at most

    float MinTime = 0;
    float MaxTime = 0.005f;
    float MinIntensity = 0;
    float MaxIntensity = 4;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool FigureBelow() const;

private:
    hw::Ref<hw::Light> light;
    float m_Intensity = 0;
    float m_CurIntensity = 0;
    float m_PauseTime = 0;
    hw::Ref<hw::GameObject> m_HatMan;
};

}  // namespace ward
