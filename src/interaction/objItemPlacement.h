#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class Transform;
}

namespace ward {

// The place where a needed item is put down: its interactable hands the item over, and it
// flies into place at constant speed.
class objItemPlacement : public hw::Behaviour {
public:
    hw::Vector3 placePosition;
    hw::Vector3 placeRotation;
    float lerpSpeed = 1.7f;
    float timeTakenDuringLerp = 1;
    bool _isLerping = false;
    hw::Vector3 _startPosition;
    hw::Vector3 _endPosition;
    hw::Vector3 _startRotation;
    hw::Vector3 _endRotation;
    float _timeStartedLerping = 0;
    hw::Ref<hw::Transform> item;

    void FixedUpdate() override;

    void Action(hw::Ref<hw::Transform> itemTransform);
};

}  // namespace ward
