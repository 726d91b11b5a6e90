/*
 * Passes a use of this object on to the Management component as a stage change. Start looks that
 * component up by object name, and without it this component removes itself.
 */
#include "interaction/objStage.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "progression/Management.h"

namespace ward {

void objStage::Start() {
    hw::GameObject* management = hw::GameObject::Find("Management");
    myMan = management ? management->GetComponent<Management>() : nullptr;
    if (!myMan) {
        hw::Log::Info("Cant Find Management!");
        world().Destroy(*this);
    }
}

void objStage::Action() {
    if (!myMan) return;
    // With nextStage at 3 the story jumps to stage 3; 0 and -1 both take the next one.
    if (nextStage <= 0)
        myMan->GoToNextStage();
    else
        myMan->GoToStage(nextStage);
}

HW_REGISTER_COMPONENT(objStage) {
    t.Field("nextStage", &objStage::nextStage);
    t.Operation("Action", &objStage::Action);
}

}  // namespace ward
