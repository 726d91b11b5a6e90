/*
 * Puts a handed-over item down at a fixed pose below this object. Action takes the item over,
 * strips it and the place of their interactive parts and records the start, end and duration of a
 * flight. FixedUpdate then asks Flight for the pose at each physics step until the flight reports
 * that it is done.
 */
#include "interaction/objItemPlacement.h"

#include "interaction/Flight.h"
#include "interaction/FlyToPos.h"
#include "interaction/Interactable.h"
#include "interaction/LayerChange.h"
#include "interaction/objItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace ward {

void objItemPlacement::Action(hw::Ref<hw::Transform> itemTransform) {
    if (!itemTransform) return;
    item = itemTransform;
    // The parent changes before the start pose is read below, because local coordinates are
    // relative to the parent and placePosition is meant in this object's space.
    item->SetParent(&transform(), true);
    item->gameObject().SetLayer(LayerChange::kDefault);
    // An item still flying into the tray would otherwise fight the placing flight.
    if (auto* flight = item->gameObject().GetComponent<FlyToPos>()) flight->Stop();
    // Placed for good: the item can no longer be used up, the place no longer used.
    if (auto* used = item->gameObject().GetComponent<objItem>()) world().Destroy(*used);
    if (auto* interactable = GetComponent<Interactable>()) world().Destroy(*interactable);

    _isLerping = true;
    _timeStartedLerping = static_cast<float>(hw::Time::time());
    _startPosition = item->localPosition();
    _startRotation = item->localEulerAngles();
    _endPosition = placePosition;
    _endRotation = placeRotation;
    // Distance over speed gives the seconds: 3.4 units at the default 1.7 take 2 s. lerpSpeed has
    // to be above zero.
    timeTakenDuringLerp = hw::Vector3::Distance(_startPosition, placePosition) / lerpSpeed;
}

void objItemPlacement::FixedUpdate() {
    if (!_isLerping || !item) return;
    const Flight::Pose pose = Flight::At({_startPosition, _endPosition, _startRotation,
                                          _endRotation, _timeStartedLerping, timeTakenDuringLerp});
    item->SetLocalPosition(pose.position);
    item->SetLocalEulerAngles(pose.eulerAngles);
    // Cleared only after the pose is applied, so the last pose is set as well.
    if (pose.done) _isLerping = false;
}

HW_REGISTER_COMPONENT(objItemPlacement) {
    t.Field("placePosition", &objItemPlacement::placePosition);
    t.Field("placeRotation", &objItemPlacement::placeRotation);
    t.Field("lerpSpeed", &objItemPlacement::lerpSpeed);
    t.Operation("Action", &objItemPlacement::Action);
}

}  // namespace ward
