#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hw {
class SpriteRenderer;
}

namespace ward {

// A ring sprite that shows at its own size every `Timer` s (the first time after
// `Latency` s), grows `_Range` larger and fades out.
class Circles : public hw::Behaviour {
public:
    float _Range = 5;
    float _Speed = 0.8f;  // rate of growth and fade
    float Latency = 0;    // seconds before the first pulse
    float Timer = 5;      // seconds between pulses

    void Awake() override;
    void Start() override;
    void Update() override;

    void ResetCircle();

    bool isActive() const { return _Active; }

private:
    hw::Routine Pulses();

    hw::Vector3 _TargetScale;
    hw::Vector3 _MaxScale;
    hw::Vector3 _OrigScale;
    hw::Color _OrigCol;
    hw::Ref<hw::SpriteRenderer> spriteRen;
    bool _Active = false;
    double createdAt = 0;
};

}  // namespace ward
