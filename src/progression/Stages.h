#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace ward {

class AdService;
class Management;
class Player;
class Settings;
class TouchMenu;

// The story's stage routines, by number. To add stage n, list X(n) in its group here and
// write `hw::Routine Stages::Stage<n>()` in a stage-script file of this folder.
#define WARD_STAGES_LEVELS_1_TO_3(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12)
// clang-format off
#define WARD_STAGES_LEVELS_4_TO_7_AND_JUMPS(X)                                                 \
    X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27)  \
    X(101) X(102) X(103) X(104)
// clang-format on
#define WARD_STAGE_NUMBERS(X) WARD_STAGES_LEVELS_1_TO_3(X) WARD_STAGES_LEVELS_4_TO_7_AND_JUMPS(X)

// The stage director beside the level manager: starts the stage routines by number and
// holds the service routines they are built from (audio, master volume, moves, leaving the
// level, the death sequence). At every level start it applies the graphics and fades in.
class Stages : public hw::Behaviour {
public:
    using StageRoutine = std::function<hw::Routine(Stages&)>;
    // Adds (or replaces) the routine of a stage number; the listed stages are added this
    // way at start-up. Returns true so that it can initialise a static.
    static bool DefineStage(int stage, StageRoutine routine);

    void Awake() override;
    void Start() override;

    void NextStage(int stage);
    // Audio by the name of an active scene object with an audio source; a stage routine
    // starts these as routines of their own and does not wait for them.
    hw::Routine StartAudio(std::string name, float _Time);
    hw::Routine StopAudio(std::string name, float _Time);
    hw::Routine FadeAudio(hw::Ref<hw::AudioSource> volSource, float myValue, float myTime);
    hw::Routine SetPosition(hw::Vector3 newPosition);
    hw::Routine Death();

    Management* management() const { return _Management.get(); }

private:
    friend struct StagesTestAccess;  // the tests drive the private service routines
    static std::map<int, StageRoutine>& Table();
    hw::Routine Startup();
    hw::Routine FadeAudioListener(bool enable, float myTime);
    hw::Routine LoadLevel(std::string _Name);

    // Steps the stage scripts share.
    // A level's first stage: the save, then the analytics event (none when empty).
    void SaveLevel(std::string_view levelEvent);
    // Asks for an interstitial; false without an advertising service, and then no wait is owed.
    bool ShowInterstitial();
    // A child of "Enable" under the object tagged "Objects", inactive ones included (a stage
    // may switch it on); null with a log line naming it when the level lacks it.
    hw::GameObject* LevelObject(std::string_view name);
    // An active scene object by name; null with a log line naming it when there is none.
    hw::GameObject* SceneObject(std::string_view name);
    // The log line for a named object or component a stage needs and the level lacks.
    static void ReportMissing(std::string_view name);

    // The change from "Music1" to "Music2" that several stages make, each fading over 3 s.
    void StartMusic2();

#define WARD_DECLARE_STAGE(n) hw::Routine Stage##n();
    WARD_STAGE_NUMBERS(WARD_DECLARE_STAGE)
#undef WARD_DECLARE_STAGE

    hw::Ref<Management> _Management;
    hw::Ref<hw::GameObject> _GoPlayer;
    hw::Ref<Player> _Player;
    hw::Ref<Settings> _Settings;
    hw::Ref<AdService> _AdService;
    hw::Ref<TouchMenu> _TouchMenu;
};

}  // namespace ward
