#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hw {
class Sprite;
class SpriteRenderer;
}  // namespace hw

namespace ward {

// The look of the gaze pointer: picture, colour and size, each eased towards a target
// every frame. 0 idle, 1 negative (locked), 2 positive (usable).
class ReticleSprite : public hw::Behaviour {
public:
    hw::Ref<hw::SpriteRenderer> _Renderer;
    float speed = 8.0f;  // lerp factor per second
    hw::Vector3 _ActiveReticleScale{0.02f, 0.02f, 0.02f};
    hw::Color _PositiveColor = hw::Color::white();
    hw::Color _NegativeColor = hw::Color::red();
    hw::Color _IdleColor;
    hw::Color _HideColor = hw::Color::clear();
    hw::Vector3 _IdleScale;
    hw::Color _TargetColor;
    hw::Vector3 _TargetScale;
    int _Status = 0;
    std::shared_ptr<hw::Sprite> _IdleSprite;
    std::shared_ptr<hw::Sprite> _ActiveSprite;
    hw::RoutineHandle _SetIdleSpriteRoutine;

    void Awake() override;
    void Update() override;

    void ShowReticle();
    void HideReticle();
    void IdleReticle();
    void PositiveReticle();
    void NegativeReticle();
    void SetScale(hw::Vector3 _NextScale);
    void SetColor(hw::Color nextCol);
    void SetSprite(std::shared_ptr<hw::Sprite> _NextSprite);
    void FadeOut();
    // The VR pause menu slows game time by the same factor; the pointer keeps its pace.
    void ModReticleVRPause();
    void ModReticleVRNormal();

private:
    void ActiveLook(int status, hw::Color color);
    hw::Routine SetIdleSprite();
};

}  // namespace ward
