#pragma once
// A story level fixture (tests/e2e/scenes/StagesLevelN.json) opened in one of the input
// modes, for the tests of the stage routines.
#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "progression/Management.h"
#include "progression/Settings.h"
#include "progression/Stages.h"
#include "support/LevelFixture.h"

namespace ward::test {

enum class Mode { Developer, Touchscreen, TouchscreenWithAds, VR, Headset };

inline std::string StoryScene(int level) {
    return std::string(HW_SOURCE_DIR) + "/tests/e2e/scenes/StagesLevel" + std::to_string(level) +
           ".json";
}

struct StoryLevel {
    TempFolder data;
    hw::World world;

    explicit StoryLevel(Mode mode, uint32_t seed = 1) : world(Options(data, seed)) {
        UseFastStorage(world);
        if (mode != Mode::Developer)
            MakeSettings(
                world,
                [mode](Settings& s) {
                    s.useVR = mode == Mode::VR;
                    s.OculusVR = mode == Mode::Headset;
                },
                mode == Mode::TouchscreenWithAds);
        // The levels these ones lead to are the next fixtures; the menus and the closing
        // scene are empty stand-ins.
        for (int level = 1; level <= 7; ++level)
            world.RegisterScenePath("Level_" + std::to_string(level), StoryScene(level));
        world.RegisterScenePath("Stages_Jumps",
                                std::string(HW_SOURCE_DIR) + "/tests/e2e/scenes/StagesJumps.json");
        for (const char* scene : {"Level_End_FullGame", "MainMenu", "Oculus_MainMenu"}) {
            const std::string path = (data.path() / (std::string(scene) + ".json")).string();
            std::ofstream(path) << R"({ "scene": ")" << scene << R"(", "objects": [] })";
            world.RegisterScenePath(scene, path);
        }
    }
    static hw::WorldOptions Options(const TempFolder& data, uint32_t seed) {
        hw::WorldOptions o = OptionsFor(data);
        o.seed = seed;
        return o;
    }

    // Opens level n (or a fixture by its scene name); its first stage starts in the first
    // frame, which this runs.
    void Open(int level) { Open("Level_" + std::to_string(level)); }
    void Open(const std::string& scene) {
        ASSERT_EQ(world.LoadSceneNow(scene), "");
        world.Step();
    }
    // The settings object of the chosen mode; null in developer mode.
    Settings* settings() {
        hw::GameObject* go = world.FindWithTag("Settings");
        return go ? go->GetComponent<Settings>() : nullptr;
    }
    std::string scene() { return world.activeScene().name(); }
    Management& management() {
        return *world.FindWithTag("Management")->GetComponent<Management>();
    }
    Stages& stages() { return *world.FindWithTag("Management")->GetComponent<Stages>(); }
    hw::GameObject& player() { return *world.FindWithTag("Playr"); }
    hw::GameObject& object(const char* path) {
        hw::GameObject* found = world.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    hw::AudioSource& audio(const char* name) {
        return *object(name).GetComponent<hw::AudioSource>();
    }
    bool playing(const char* name) { return audio(name).isPlaying(); }
    // Analytics events of that name, sent or held back while collection is off.
    long events(const std::string& name) {
        hw::Analytics& analytics = world.Module<hw::Analytics>();
        long n = analytics.heldCount(name);
        std::ifstream file(analytics.filePath());
        for (std::string line; std::getline(file, line);)
            if (line.ends_with("\t" + name)) ++n;
        return n;
    }

    // The frame of the first game log line that equals `text`, -1 without one.
    long FrameOf(std::string_view text) {
        for (const auto& line : world.log().lines())
            if (line.text == text) return line.frame;
        return -1;
    }
    // Steps until `done` holds, at most `seconds` of game time; the frames stepped, -1 if
    // it never held.
    long FramesUntil(const std::function<bool()>& done, double seconds) {
        for (long n = 1; n <= static_cast<long>(seconds * 60) + 1; ++n) {
            world.Step();
            if (done()) return n;
        }
        return -1;
    }
    void Run(double seconds) { world.Steps(static_cast<int>(seconds * 60 + 0.5)); }

    double Now() { return world.time().time(); }
    // Steps until the first frame at or after game time `time`.
    void RunTo(double time) {
        while (Now() < time - 1e-9) world.Step();
    }
    // Steps until `happened` holds and returns the game time of that frame; infinity if it
    // did not happen within `limit` seconds.
    double TimeWhen(const std::function<bool()>& happened, double limit = 60) {
        const double start = Now();
        while (!happened()) {
            if (Now() - start > limit) return std::numeric_limits<double>::infinity();
            world.Step();
        }
        return Now();
    }
    double SecondsUntil(const std::function<bool()>& happened) {
        const double start = Now();
        return TimeWhen(happened) - start;
    }
};

// A wait of `seconds` ends in the first frame that reaches it: at most a frame late.
inline ::testing::AssertionResult TookAbout(double elapsed, double seconds) {
    if (elapsed >= seconds - 1e-6 && elapsed <= seconds + 1.5 / 60)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "took " << elapsed << " s, not " << seconds << " s";
}

// Frames at 60 a second.
constexpr long Frames(double seconds) {
    return static_cast<long>(seconds * 60 + 0.5);
}

}  // namespace ward::test
