#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace ward {

class ReticleSprite;

// The gaze pointer under the main camera: every frame it sits on whatever the centre of the
// view rests on, scaled with the distance so that it keeps its size on screen.
class Reticle : public hw::Behaviour {
public:
    hw::Ref<ReticleSprite> _ReticleSprite;
    hw::RaycastHit _Hit;
    hw::Vector3 _OriginalPosition;
    hw::Vector3 _IdleScale;  // scale per metre of distance
    uint32_t _LayerMask = 0;
    float _MinRayDistance = 0.5f;  // nearer hits hide the pointer
    float _MaxRayDistance = 0.0f;  // the design depth, also the ray's length
    bool _active = true;

    void Awake() override;
    void Update() override;

    void ShowReticle();
    // Lasting hide: the placement, which shows the pointer again, stops with it.
    void HideReticle();
};

}  // namespace ward
