#pragma once
#include <string>
#include <vector>

#include "events/EventActions.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioSource;
class Collider;
class GameObject;
class Transform;
}  // namespace hw

namespace ward {

class InteractionHint;
class Interactable_Animation;
class Interactable_Audio;
class Interactable_UnlockRemove;
class Management;

// Makes its object usable: the interaction controller focuses it and calls Action, which
// decides whether the use is allowed (item lock, stage lock, single use), plays the
// companions' feedback and fires the level's event list.
class Interactable : public hw::Behaviour {
public:
    bool interactOnCollision = false;
    std::string _Name;
    std::string _UnlockText;
    bool locked = false;
    bool dependOnItem = false;
    std::string itemName;
    bool _UseUpItem = false;
    bool dependOnStage = false;
    int stageNumber = 0;
    bool _PermanentUnlock = true;
    bool _used = false;
    bool _DestroyAfter = false;
    hw::Ref<hw::AudioSource> audSource;
    hw::Ref<Management> myMan;
    hw::Ref<hw::Transform> myItems;
    hw::Ref<hw::Collider> _Collider;
    bool avCollision = false;
    hw::EventList actionEvent;
    hw::Ref<InteractionHint> _InteractionHint;
    std::vector<hw::Ref<Interactable_Audio>> _Interactable_Audio;
    std::vector<hw::Ref<Interactable_Animation>> _Interactable_Animation;
    std::vector<hw::Ref<Interactable_UnlockRemove>> _Interactable_UnlockRemove;
    EventActions _EventActions;  // the event actions beside it, fired on each use

    void Start() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;

    void Action();
    void ReticleFocus();
    void ReticleDeFocus();

    // The lock operations of doors and drawers: `locked` of the interactable on `go`.
    static void SetLock(hw::GameObject& go, bool value);

private:
    bool TakeNeededItem();
    bool StageReached() const;
    void Refuse();
    void Unlock();
    void Use();
    hw::Routine Destroy();
};

}  // namespace ward
