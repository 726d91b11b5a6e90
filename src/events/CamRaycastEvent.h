#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Camera;
class Transform;
}  // namespace hw

namespace ward {

class EventerRaycast;

// Looks through the centre of its camera every frame and tells the marker under it that it
// is looked at. A new marker counts only after the view has left every marker.
class CamRaycastEvent : public hw::Behaviour {
public:
    void Start() override;
    void Update() override;

    bool looking() const { return _Activated; }

private:
    void Activate(hw::Transform& _EventTransform);
    void Deactivate();

    hw::Ref<hw::Camera> _Cam;
    bool _Activated = false;
    hw::Ref<EventerRaycast> _LastEventer;
};

}  // namespace ward
