/*
 * Drives one AnimationPlayer on _AnimationObject with up to three clips. Awake finds or adds the
 * player, registers the clips under their names and starts the idle one. Action and Locked then
 * play by those names, and without a player they do nothing.
 */
#include "interaction/Interactable_Animation.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void Interactable_Animation::Awake() {
    if (!_AnimationObject) return;
    hw::AnimationPlayer* player = _AnimationObject->GetComponent<hw::AnimationPlayer>();
    if (!player) {
        player = &_AnimationObject->AddComponent<hw::AnimationPlayer>();
        player->playAutomatically = false;
    }
    _Animation = player;
    // Play looks clips up by name, so each one has to be added under the same name first.
    for (const auto& clip : {_AnimationIdle, _AnimationAction, _AnimationLocked})
        if (clip) player->AddClip(clip, clip->name());
    if (_AnimationIdle) player->Play(_AnimationIdle->name());
}

// An unset clip stops the player, so a refusal without a locked clip also ends the idle animation.
void Interactable_Animation::PlayOrStop(const std::shared_ptr<hw::AnimationClip>& clip) {
    if (!_Animation) return;
    if (clip)
        _Animation->Play(clip->name());
    else
        _Animation->Stop();
}

void Interactable_Animation::Action() {
    PlayOrStop(_AnimationAction);
}

void Interactable_Animation::Locked() {
    PlayOrStop(_AnimationLocked);
}

HW_REGISTER_COMPONENT(Interactable_Animation) {
    t.Field("_AnimationObject", &Interactable_Animation::_AnimationObject);
    t.Field("_AnimationIdle", &Interactable_Animation::_AnimationIdle);
    t.Field("_AnimationAction", &Interactable_Animation::_AnimationAction);
    t.Field("_AnimationLocked", &Interactable_Animation::_AnimationLocked);
    t.Operation("Action", &Interactable_Animation::Action);
    t.Operation("Locked", &Interactable_Animation::Locked);
}

}  // namespace ward
