/*
 * Casts a ray through the centre of the view and puts the pointer at the hit distance, or back at
 * its authored depth when nothing is hit. Awake must record that depth and the scale before Update
 * starts overwriting both. The _active flag decides whether placement runs at all.
 */
#include "player/Reticle.h"

#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/ReticleSprite.h"

namespace ward {

void Reticle::Awake() {
    _OriginalPosition = transform().localPosition();
    _MinRayDistance = 0.5f;
    _MaxRayDistance = _OriginalPosition.z;
    _ReticleSprite = GetComponentInChildren<ReticleSprite>();
    _IdleScale = transform().localScale();
    _LayerMask = hw::LayerMask::GetMask({"Default", "Enemies", "Tool", "UI"});
    _active = true;
}

void Reticle::Update() {
    if (!_active) return;
    hw::Camera* cam = hw::Camera::main();
    if (!cam) return;
    hw::Ray ray = cam->ViewportPointToRay(0.5f, 0.5f);
    if (hw::Physics::Raycast(ray, _Hit, _MaxRayDistance, _LayerMask)) {
        if (_Hit.distance <= _MinRayDistance) {
            // Hides the picture but leaves _active set, so it returns as soon as no hit is this
            // near.
            if (_ReticleSprite) _ReticleSprite->HideReticle();
            return;
        }
        transform().SetLocalPosition({0, 0, _Hit.distance});
        // A hit at 2 m gives twice the idle scale, one at 4 m four times.
        transform().SetLocalScale(_IdleScale * _Hit.distance);
    } else {
        transform().SetLocalPosition(_OriginalPosition);
        transform().SetLocalScale(_IdleScale * _MaxRayDistance);
    }
    if (_ReticleSprite) _ReticleSprite->ShowReticle();
}

void Reticle::ShowReticle() {
    _active = true;
}

void Reticle::HideReticle() {
    _active = false;
    if (_ReticleSprite) _ReticleSprite->HideReticle();
}

HW_REGISTER_COMPONENT(Reticle) {
    t.Operation("ShowReticle", &Reticle::ShowReticle);
    t.Operation("HideReticle", &Reticle::HideReticle);
}

}  // namespace ward
