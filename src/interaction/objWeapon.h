#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hw {
class Collider;
class Renderer;
}  // namespace hw

namespace ward {

// A weapon lying in the level that flies into the inventory holder when taken.
class objWeapon : public hw::Behaviour {
public:
    hw::Ref<hw::Renderer> myRen;
    hw::Ref<hw::Collider> myCol;
    hw::Vector3 flytoPos;
    hw::Vector3 pickupRotation;
    hw::Color origCol;
    float lerpSpeed = 1.7f;
    float timeTakenDuringLerp = 1;
    bool _isLerping = false;
    hw::Vector3 _startPosition;
    hw::Vector3 _endPosition;
    hw::Vector3 _startRotation;
    hw::Vector3 _endRotation;
    float _timeStartedLerping = 0;

    void Start() override;
    void FixedUpdate() override;

    void Action();
    void DestroyThisItem();

private:
    hw::Routine Take();
    hw::Routine Remove();
};

}  // namespace ward
