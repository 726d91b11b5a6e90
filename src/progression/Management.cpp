/*
 * Runs a level's stages and its savegame. Awake finds the player, the stages and the settings;
 * Start then takes developer mode when there are no settings, or the normal path otherwise, and
 * both end by starting the current Stage. On the normal path the XR mode and the controls are set
 * first, then a requested savegame is loaded, then the stage begins. Save and Load share the same
 * guards and take their slot from the settings.
 */
#include "progression/Management.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/storage/SaveStore.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "progression/Settings.h"
#include "progression/Stages.h"

namespace ward {

namespace {
Gun* ActiveGunOf(const hw::Ref<Player>& player) {
    return player ? player->GetComponentInChildren<Gun>() : nullptr;
}

// A missing child gives zero angles, so a rig without that path can still be saved.
hw::Vector3 EulerOf(hw::GameObject& rig, const char* path) {
    hw::Transform* t = rig.transform().Find(path);
    return t ? t->eulerAngles() : hw::Vector3{};
}
}  // namespace

void Management::Awake() {
    // Starts the level at normal speed even if game time was slowed before.
    hw::Time::SetTimeScale(1);
    hw::GameObject* rig = hw::GameObject::FindWithTag("Playr");
    _Player = rig ? rig->GetComponent<Player>() : nullptr;
    _Stages = GetComponent<Stages>();
    _Settings = Settings::Find();
    hw::Log::Info(hw::Application::persistentDataPath());
    // Without its partners the manager would start no stage or save a record of nobody.
    if (!_Player) ReportMissingPartner("no Player on an object tagged \"Playr\"");
    if (!_Stages) ReportMissingPartner("no Stages beside it");
}

void Management::ReportMissingPartner(const std::string& what) {
    hw::Log::Error("Management: " + what + "; the level manager is off");
    // Save and Load test enabled() themselves, as disabling a component does not keep its methods
    // from being called.
    SetEnabled(false);
}

void Management::Start() {
    if (!_Settings) {
        hw::Log::Info("DevMode");
        // Set before the stage starts, so a Save or Load called during that start does nothing.
        _DevMode = true;
        if (_Player) _Player->InitControlsDeveloper();
        StartStage(Stage);
    } else {
        InitializeGame();
        _DevMode = false;
    }
}

void Management::InitializeGame() {
    Settings& s = *_Settings;
    if (s.OculusVR || s.useVR)
        s.StartXR();
    else
        s.StopXR();
    InitializeControls(s);

    if (s.loadNextStage && loadableStage) {
        Load();
        // Cleared even when Load restored nothing, so one request covers one attempt; a level that
        // is not loadable leaves it set.
        s.loadNextStage = false;
    }
    StartStage(Stage);
}

// The first match wins: OculusVR overrides the other flags, and a controller comes before
// useVRTouch, so useVR with both of those set gives the gamepad controls.
void Management::InitializeControls(const Settings& s) {
    if (!_Player) return;
    Player& p = *_Player;
    if (s.OculusVR)
        p.InitControlsOculusVR();
    else if (!s.useVR) {
        // A gamepad without VR is no mode the menus offer: no controls.
        if (!s.useController) p.InitControlsTouchscreen();
    } else if (s.useController)
        p.InitControlsVRGamepad();
    else if (s.useVRTouch)
        p.InitControlsVRTouch();
    else
        p.InitControlsVR();
}

void Management::StartStage(int stage) {
    if (_Stages) _Stages->NextStage(stage);
}

void Management::Save() {
    // Developer mode has no settings and so no slot; the test also protects the slot lookup below.
    if (!loadableStage || _DevMode || !_Settings || !enabled()) return;
    const int slot = _Settings->_SavegameSlot;

    hw::SaveTypePlayer player;
    hw::SaveTypeGame header;
    if (_Player) {
        hw::GameObject& rig = _Player->gameObject();
        player._PlayerPosition = rig.transform().position();
        player._BodyRotation = EulerOf(rig, "Body");
        player._HeadRotation = EulerOf(rig, "Body/UpperBody/Head");
        player.HP = _Player->HP;
    }
    // Without a gun the record keeps its default ammunition.
    if (Gun* gun = ActiveGunOf(_Player)) player.Ammunition = gun->GetAmmo();

    header._Scene = world().activeScene().name();
    header._Stage = Stage;
    header._Date = SaveKeys::FormatDate(SaveKeys::LocalNow());
    header._Time = SaveKeys::FormatTime(SaveKeys::LocalNow());

    // One transaction: a crash never leaves one save's header with another's player record.
    hw::SaveStorage& storage = hw::SaveStore::Current();
    hw::SaveBatch slotRecords;
    slotRecords.Add(SaveKeys::Player(slot), player).Add(SaveKeys::Header(slot), header);
    // Both records go in or the save counts as failed; the success message is reached only past
    // this check.
    if (!storage.Save(slotRecords)) {
        hw::Log::Error("Management: savegame of slot " + std::to_string(slot) +
                       " not saved: " + storage.lastError());
        return;
    }
    hw::Log::Info("Saved!");
}

// Checks the header, the scene and the player record before changing anything, so a refused load
// leaves the level as it was.
void Management::Load() {
    if (!loadableStage || _DevMode || !_Settings || !enabled()) return;
    const int slot = _Settings->_SavegameSlot;
    hw::SaveStorage& storage = hw::SaveStore::Current();

    std::optional<hw::SaveTypeGame> header = storage.Load<hw::SaveTypeGame>(SaveKeys::Header(slot));
    if (!header) {
        hw::Log::Info("Cant load Savegame, no Savegame in slot " + std::to_string(slot));
        return;
    }
    // Compared by name with the active scene, so a slot saved in another level is refused here.
    if (header->_Scene != world().activeScene().name()) {
        hw::Log::Info("Cant load Savegame, wrong scene. Savegame is Scene:" + header->_Scene);
        return;
    }
    std::optional<hw::SaveTypePlayer> player =
        storage.Load<hw::SaveTypePlayer>(SaveKeys::Player(slot));
    if (!player) {
        // Restoring zero health from a lost record would kill the player: keep the scene's.
        hw::Log::Diag("Management: savegame of slot " + std::to_string(slot) +
                      " has no readable player record; nothing restored");
        return;
    }
    // Health and ammunition are applied separately, so a player without a gun still gets the saved
    // health.
    if (_Player) _Player->HP = player->HP;
    if (Gun* gun = ActiveGunOf(_Player)) gun->SetAmmo(player->Ammunition);
    hw::Log::Info("Loaded!");
}

void Management::GoToNextStage() {
    // Adding 1 to the largest int would overflow, which is undefined for signed numbers, so the
    // current stage stays.
    if (Stage == std::numeric_limits<int>::max()) {
        hw::Log::Diag("Management: no stage after " + std::to_string(Stage));
        return;
    }
    Stage = Stage + 1;
    StartStage(Stage);
}

void Management::GoToStage(int nextStage) {
    // Stored before the stage starts, so a Save made during that start records the new number.
    Stage = nextStage;
    StartStage(nextStage);
}

void Management::OnApplicationPause(bool paused) {
    // Only logs: pausing the application does not save.
    if (paused && loadableStage) hw::Log::Info("Paused");
}

HW_REGISTER_COMPONENT(Management) {
    t.Field("Stage", &Management::Stage);
    t.Field("loadableStage", &Management::loadableStage);
    t.Operation("Save", &Management::Save);
    t.Operation("Load", &Management::Load);
    t.Operation("GoToNextStage", &Management::GoToNextStage);
    t.Operation("GoToStage", &Management::GoToStage);
}

}  // namespace ward
