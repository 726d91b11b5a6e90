/*
 * Prepares a clip player on the target object at the start and plays the configured clip on it
 * when fired. Without a target or a clip, firing does nothing.
 */
#include "events/Event_Animation.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void Event_Animation::Start() {
    if (!_AnimationObject) return;
    hw::AnimationPlayer* player = _AnimationObject->GetComponent<hw::AnimationPlayer>();
    if (!player) player = &_AnimationObject->AddComponent<hw::AnimationPlayer>();
    _Animation = player;
    // Registered under the clip's own name, which is the key Action later plays it by.
    if (_AnimationClip) player->AddClip(_AnimationClip, _AnimationClip->name());
}

void Event_Animation::Action() {
    if (_AnimationClip && _Animation) _Animation->Play(_AnimationClip->name());
}

HW_REGISTER_COMPONENT(Event_Animation) {
    t.Field("_AnimationObject", &Event_Animation::_AnimationObject);
    t.Field("_AnimationClip", &Event_Animation::_AnimationClip);
    t.Operation("Action", &Event_Animation::Action);
}

}  // namespace ward
