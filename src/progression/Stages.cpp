/*
 * Runs a level's script: a table maps stage numbers to routines, and NextStage starts the routine
 * of the stage asked for. Awake and Start collect the partners on this object, the settings object
 * and the player rig; each may be absent, and the code tests for that before using one. Other
 * methods are steps a stage can be built from, such as sound fades, moving the player, loading a
 * level and the death sequence. Fades are started as separate routines, so they go on while the
 * step that started them waits.
 */
#include "progression/Stages.h"

#include <map>

#include "ads/AdService.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/FadeLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "progression/Management.h"
#include "progression/Settings.h"
#include "ui/TouchMenu.h"

namespace ward {

// The macro makes one entry per number in WARD_STAGE_NUMBERS; an entry for 3 would call Stage3().
// The local static is built on the first call, so DefineStage can be used before a Stages object
// exists.
std::map<int, Stages::StageRoutine>& Stages::Table() {
    static std::map<int, StageRoutine> table = {
#define WARD_LIST_STAGE(n) {n, [](Stages& s) { return s.Stage##n(); }},
        WARD_STAGE_NUMBERS(WARD_LIST_STAGE)
#undef WARD_LIST_STAGE
    };
    return table;
}

bool Stages::DefineStage(int stage, StageRoutine routine) {
    // Replaces the routine already listed under this number, if any; all Stages objects share the
    // table.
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
    _Player = _GoPlayer ? _GoPlayer->GetComponent<Player>() : nullptr;
    _TouchMenu = _GoPlayer ? _GoPlayer->GetComponentInChildren<TouchMenu>() : nullptr;
    StartRoutine(Startup());
}

hw::Routine Stages::Startup() {
    if (_Settings) _Settings->UpdateGraphics();
    // Silent at first: 0.2 s at volume 0, then a fade of half a second up to full.
    hw::AudioListener::SetVolume(0);
    co_await hw::Wait(0.2);
    StartRoutine(FadeAudioListener(true, 0.5f));
    co_await hw::NextFrame();
}

void Stages::NextStage(int stage) {
    // Stage numbers start at 1; 0 and negative values, such as Management's initial -1, start
    // nothing. The log line below is written even when the table has no entry.
    if (stage <= 0) return;
    auto& table = Table();
    if (auto it = table.find(stage); it != table.end()) StartRoutine(it->second(*this));
    hw::Log::Info("Go To Stage " + std::to_string(stage));
}

namespace {
// The audio source of the active scene object `name`; null, with a log line, if none.
hw::AudioSource* NamedAudio(const std::string& name) {
    hw::GameObject* go = hw::GameObject::Find(name);
    if (!go) {
        hw::Log::Info("Audio object not found: " + name);
        return nullptr;
    }
    hw::AudioSource* source = go->GetComponent<hw::AudioSource>();
    if (!source) hw::Log::Info("Audio object has no audio source: " + name);
    return source;
}
}  // namespace

hw::Routine Stages::StartAudio(std::string name, float _Time) {
    hw::AudioSource* source = NamedAudio(name);
    // A source that is already playing is left alone, volume included.
    if (source && !source->isPlaying()) {
        source->Stop();
        const float volume = source->volume();
        // Silence comes first because FadeAudio reads its start volume when called; the fade then
        // rises from 0 to the saved volume.
        source->SetVolume(0);
        source->Play();
        if (_Time > 0)
            StartRoutine(FadeAudio(source, volume, _Time));
        else
            source->SetVolume(volume);
    }
    co_await hw::NextFrame();
}

hw::Routine Stages::StopAudio(std::string name, float _Time) {
    // Held as a Ref and tested again after the wait, since the source can go away in the meantime.
    hw::Ref<hw::AudioSource> source = NamedAudio(name);
    if (source) {
        const float oldvol = source->volume();
        if (_Time > 0) {
            // The fade runs on by itself; the stop comes after 2 s whatever its length.
            StartRoutine(FadeAudio(source, 0, _Time));
            co_await hw::Wait(2.0);
        }
        if (source) {
            source->Stop();
            source->SetVolume(oldvol);
        }
    }
    co_await hw::NextFrame();
}

hw::Routine Stages::FadeAudio(hw::Ref<hw::AudioSource> volSource, float myValue, float myTime) {
    const float start = volSource ? volSource->volume() : 0.0f;
    // The source is captured by value, because the fade outlives this call.
    return hw::FadeValue(start, myValue, myTime, [volSource](float volume) {
        if (volSource) volSource->SetVolume(volume);
    });
}

hw::Routine Stages::FadeAudioListener(bool enable, float myTime) {
    return hw::AudioListener::Fade(enable ? 1.0f : 0.0f, myTime);
}

hw::Routine Stages::SetPosition(hw::Vector3 newPosition) {
    if (_GoPlayer) _GoPlayer->transform().SetPosition(newPosition);
    if (_Player) _Player->OpenEyes();
    co_await hw::Wait(1.0);
    co_await hw::NextFrame();
}

hw::Routine Stages::LoadLevel(std::string _Name) {
    if (_Player) _Player->CloseEyes();
    StartRoutine(FadeAudioListener(false, 1.0f));
    co_await hw::Wait(1.0);
    // Stored before the scene load, as the settings object survives it and carries the count into
    // the next level; no gun counts as 0.
    if (_Settings) {
        Gun* gun = _Player ? _Player->GetComponentInChildren<Gun>() : nullptr;
        _Settings->_Ammunition = gun ? gun->GetAmmo() : 0;
    }
    world().LoadScene(_Name);
    co_await hw::NextFrame();
}

hw::Routine Stages::Death() {
    co_await hw::Wait(1.0);
    // These run on the stage director, not on the player component this runs on.
    StartRoutine(StartAudio("Losing", 0));
    StartRoutine(FadeAudioListener(false, 1.0f));
    co_await hw::Wait(1.0);
    // Without a settings object the VR way is taken: the death scene loads, not the menu on the
    // rig.
    if (!_Settings || _Settings->useVR)
        world().LoadScene("Level_End_Death");
    else if (_TouchMenu)
        _TouchMenu->LoadDeathMenu();
    co_await hw::NextFrame();
}

void Stages::SaveLevel(std::string_view levelEvent) {
    if (_Management) _Management->Save();
    if (!levelEvent.empty()) hw::Analytics::Current().CustomEvent(levelEvent);
}

bool Stages::ShowInterstitial() {
    if (!_AdService) return false;
    _AdService->showInterstitial();
    // True means that the service was asked, not that an ad appeared.
    return true;
}

void Stages::ReportMissing(std::string_view name) {
    hw::Log::Info("Stage object not found: " + std::string(name));
}

hw::GameObject* Stages::LevelObject(std::string_view name) {
    // A missing "Objects" root and a missing child are reported alike, under the child's name.
    hw::GameObject* objects = hw::GameObject::FindWithTag("Objects");
    hw::Transform* found =
        objects ? objects->transform().Find("Enable/" + std::string(name)) : nullptr;
    if (!found) ReportMissing(name);
    return found ? &found->gameObject() : nullptr;
}

hw::GameObject* Stages::SceneObject(std::string_view name) {
    hw::GameObject* found = hw::GameObject::Find(name);
    if (!found) ReportMissing(name);
    return found;
}

void Stages::StartMusic2() {
    StartRoutine(StopAudio("Music1", 3));
    StartRoutine(StartAudio("Music2", 3));
}

HW_REGISTER_COMPONENT(Stages) {
    t.Operation("NextStage", &Stages::NextStage);
    t.Operation("SetPosition", &Stages::SetPosition);
    t.Operation("Death", &Stages::Death);
    t.Operation("StartAudio", &Stages::StartAudio);
    t.Operation("StopAudio", &Stages::StopAudio);
}

}  // namespace ward
