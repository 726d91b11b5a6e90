#include "ui/TouchMenu.h"

#include "ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "progression/Settings.h"

namespace ward {

void TouchMenu::Start() {
    if (hw::GameObject* settings = hw::GameObject::FindWithTag("Settings")) {
        _Settings = settings->GetComponent<Settings>();
        _AdService = settings->GetComponent<AdService>();
    }
}

void TouchMenu::ShowPanel(const hw::Ref<hw::GameObject>& panel) {
    hw::Time::SetTimeScale(kFrozenTimeScale);
    if (_Canvas) _Canvas->SetActive(true);
    if (panel) panel->SetActive(true);
    _ActiveMenu = panel;
    if (_TouchControls) _TouchControls->SetActive(false);
    Click();
}

void TouchMenu::Click() {
    if (_AudioSource && _ClickSound) _AudioSource->PlayOneShot(_ClickSound);
}

void TouchMenu::LoadDeathMenu() {
    ShowPanel(_DeathMenu);
    if (_AdService) _AdService->showInterstitial();
}

HW_REGISTER_COMPONENT(TouchMenu) {
    t.Field("_Canvas", &TouchMenu::_Canvas);
    t.Field("_PauseMenu", &TouchMenu::_PauseMenu);
    t.Field("_DeathMenu", &TouchMenu::_DeathMenu);
    t.Field("_GameEndMenu", &TouchMenu::_GameEndMenu);
    t.Field("_TouchControls", &TouchMenu::_TouchControls);
    t.Field("_LoadingMenu", &TouchMenu::_LoadingMenu);
    t.Field("_AudioSource", &TouchMenu::_AudioSource);
    t.Field("_ClickSound", &TouchMenu::_ClickSound);
    t.Operation("LoadDeathMenu", &TouchMenu::LoadDeathMenu);
}

}  // namespace ward
