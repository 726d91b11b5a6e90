// The stages of "Level_2": waking in the asylum with the flickering television, the radio,
// the door that opens by itself, and the way out to "Level_3".
#include <vector>

#include "interaction/objDoor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "player/Player.h"
#include "progression/Management.h"
#include "progression/Stages.h"

namespace ward {

namespace {
// The television's flicker: a pause, then the set switched on and off with a random wait of
// 0.2 s up to each given length between the switches.
struct FlickerBlock {
    double pause;
    std::vector<float> longest;
};
const std::vector<FlickerBlock> kFlicker = {{7, {3, 1, 1}}, {3, {3}}, {10, {1, 1, 2}}, {20, {3}}};

void Show(const hw::Ref<hw::GameObject>& tv, bool on) {
    if (tv) tv->SetActive(on);
}
}  // namespace

hw::Routine Stages::Stage5() {
    SaveLevel("Level_2");
    if (ShowInterstitial()) co_await hw::Wait(0.5);
    StartRoutine(StartAudio("Wakeup", 0.1f));
    StartRoutine(StartAudio("Music1", 3));
    const hw::Ref<hw::GameObject> tv = LevelObject("TV_Asylum");
    for (const FlickerBlock& block : kFlicker) {
        co_await hw::Wait(block.pause);
        // A block is skipped when the set is gone by then; one that goes midway only stops
        // being switched.
        if (!tv) continue;
        bool on = true;
        Show(tv, on);
        for (float longest : block.longest) {
            co_await hw::Wait(hw::Random::Range(0.2f, longest));
            on = !on;
            Show(tv, on);
        }
    }
    co_await hw::Wait(5.0);
    if (_Management) _Management->GoToNextStage();
    co_await hw::NextFrame();
}

// Stages 6 and 7 only mark points of the story that the level's triggers wait for.
hw::Routine Stages::Stage6() {
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage7() {
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage8() {
    StartRoutine(StartAudio("Radio_Voice", 2));
    co_await hw::Wait(15.0);
    if (_Management) _Management->GoToNextStage();
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage9() {
    if (hw::GameObject* door = SceneObject("Door_2")) {
        if (objDoor* hinge = door->GetComponentInChildren<objDoor>())
            hinge->OpenDoorManual();
        else
            hw::Log::Info("Stage object has no objDoor: Door_2");
    }
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage10() {
    if (_Player) _Player->CloseEyes();
    StartRoutine(StopAudio("Radio_Voice", 1));
    co_await hw::Wait(2.0);
    StartRoutine(LoadLevel("Level_3"));
}

}  // namespace ward
