#include "progression/Stages.h"

#include <map>

#include "ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Gun.h"
#include "progression/Management.h"
#include "progression/Settings.h"
#include "ui/TouchMenu.h"

namespace ward {

std::map<int, Stages::StageRoutine>& Stages::Table() {
    static std::map<int, StageRoutine> table = {
#define WARD_LIST_STAGE(n) {n, [](Stages& s) { return s.Stage##n(); }},
        WARD_STAGE_NUMBERS(WARD_LIST_STAGE)
#undef WARD_LIST_STAGE
    };
    return table;
}

bool Stages::DefineStage(int stage, StageRoutine routine) {
    Table()[stage] = std::move(routine);
    return true;
}

void Stages::Awake() {
    _Management = GetComponent<Management>();
    if (hw::GameObject* settings = hw::GameObject::FindWithTag("Settings")) {
        _Settings = settings->GetComponent<Settings>();
        _AdService = settings->GetComponent<AdService>();
    }
}

void Stages::Start() {
    _GoPlayer = hw::GameObject::FindWithTag("Playr");
    _Player = PlayerLink(_GoPlayer.get());
    _TouchMenu = _GoPlayer ? _GoPlayer->GetComponentInChildren<TouchMenu>() : nullptr;
    StartRoutine(Startup());
}

hw::Routine Stages::Startup() {
    if (_Settings) _Settings->UpdateGraphics();
    co_await hw::Wait(0.2);
    co_await hw::NextFrame();
}

void Stages::NextStage(int stage) {
    if (stage <= 0) return;
    auto& table = Table();
    if (auto it = table.find(stage); it != table.end()) StartRoutine(it->second(*this));
    hw::Log::Info("Go To Stage " + std::to_string(stage));
}

hw::Routine Stages::SetPosition(hw::Vector3 newPosition) {
    if (_GoPlayer) _GoPlayer->transform().SetPosition(newPosition);
    _Player.Call("OpenEyes");
    co_await hw::Wait(1.0);
    co_await hw::NextFrame();
}

hw::Routine Stages::LoadLevel(std::string _Name) {
    _Player.Call("CloseEyes");
    co_await hw::Wait(1.0);
    if (_Settings) {
        hw::GameObject* rig = _Player.gameObject();
        Gun* gun = rig ? rig->GetComponentInChildren<Gun>() : nullptr;
        _Settings->_Ammunition = gun ? gun->GetAmmo() : 0;
    }
    world().LoadScene(_Name);
    co_await hw::NextFrame();
}

hw::Routine Stages::Death() {
    co_await hw::Wait(1.0);
    co_await hw::Wait(1.0);
    if (!_Settings || _Settings->useVR)
        world().LoadScene("Level_End_Death");
    else if (_TouchMenu)
        _TouchMenu->LoadDeathMenu();
    co_await hw::NextFrame();
}

}  // namespace ward

namespace hw {
using ward::Stages;
HW_REGISTER_COMPONENT(Stages) {
    t.Operation("NextStage", &Stages::NextStage);
    t.Operation("SetPosition", &Stages::SetPosition);
    t.Operation("Death", &Stages::Death);
}
}  // namespace hw
