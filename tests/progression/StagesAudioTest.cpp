/*
 * Checks how Stages fades single audio sources and the master volume of the listener. Each test
 * gets a freshly loaded level from the fixture, starts a routine on it, steps the world a known
 * number of frames and compares volumes and playing states with the fade's course. The listener
 * volume is read through a static call, and it is already moving when a test begins, because
 * loading the level starts a fade-in of its own. Tests of the master volume therefore either
 * follow that fade or let it run out first.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "progression/Stages.h"
#include "support/LevelFixture.h"

namespace ward {

namespace {

using test::TempFolder;

// Named sources as a level sets them up: "Music1" at volume 0.8, "Radio_Voice" playing
// already, "Silent" without a source, "Hidden" inactive.
const char* kSources = R"(
      { "name": "Music1", "components": [ { "type": "AudioSource", "clip": "clip:drone_low",
          "loop": true, "playOnAwake": false, "volume": 0.8 } ] },
      { "name": "Radio_Voice", "components": [ { "type": "AudioSource", "clip": "clip:drone_low",
          "loop": true, "playOnAwake": true, "volume": 0.5 } ] },
      { "name": "Losing", "components": [ { "type": "AudioSource", "clip": "clip:drone_low",
          "loop": true, "playOnAwake": false, "volume": 0.7 } ] },
      { "name": "Silent" },
      { "name": "Hidden", "active": false, "components": [ { "type": "AudioSource",
          "clip": "clip:drone_low", "playOnAwake": false } ] },)";

// Member order matters: the world is built from options for the folder, so the folder comes first,
// and it is destroyed last, after the world that uses it.
struct AudioLevel : ::testing::Test {
    TempFolder data;
    hw::World world{test::OptionsFor(data)};

    void SetUp() override {
        // The settings are made before the scene loads, so they are there when the level's objects
        // start.
        test::MakeSettings(world);
        ASSERT_EQ(world.LoadSceneNow(test::WriteLevel(data, {.extraObjects = kSources})), "");
        // This first frame starts the level. The master volume test counts its 0.2 s wait from
        // here, so another step in SetUp would shift its times.
        world.Step();
    }
    Stages& stages() { return *world.FindWithTag("Management")->GetComponent<Stages>(); }
    hw::AudioSource& source(const char* name) {
        return *world.Find(name)->GetComponent<hw::AudioSource>();
    }
    // Converts to frames at 60 per second; the added half rounds to the nearest frame. 0.18 s
    // gives 10.8 + 0.5, cut to 11 frames, one short of the 12 that make 0.2 s.
    void Run(double seconds) { world.Steps(static_cast<int>(seconds * 60 + 0.5)); }
    float master() { return hw::AudioListener::volume(); }
};

TEST_F(AudioLevel, StartAudioAtOncePlaysAtTheSourcesOwnVolume) {
    // StartRoutine runs the routine up to its first wait, so the source can be checked without
    // stepping the world.
    stages().StartRoutine(stages().StartAudio("Music1", 0));
    EXPECT_TRUE(source("Music1").isPlaying());
    EXPECT_FLOAT_EQ(source("Music1").volume(), 0.8f);
}

TEST_F(AudioLevel, StartAudioFadesInFromZeroAndStaysJustBelow) {
    stages().StartRoutine(stages().StartAudio("Music1", 3));
    EXPECT_TRUE(source("Music1").isPlaying());
    EXPECT_FLOAT_EQ(source("Music1").volume(), 0.0f);
    Run(1.5);
    // Halfway through the 3 s fade the source is at half of its own volume: 0.8 * 1.5 / 3 = 0.4.
    EXPECT_NEAR(source("Music1").volume(), 0.4f, 0.02f);
    Run(2.0);
    // The fade has been over for half a second here. It ends on its last step below the target and
    // does not write 0.8 itself, hence the two bounds instead of an equality.
    EXPECT_LT(source("Music1").volume(), 0.8f);
    EXPECT_GT(source("Music1").volume(), 0.78f);
}

TEST_F(AudioLevel, AnAlreadyPlayingSourceIsLeftAlone) {
    hw::AudioSource& radio = source("Radio_Voice");
    ASSERT_TRUE(radio.isPlaying());
    // A second later the position is about 2.25 s if the clip simply went on, but about 1 s if it
    // had been started again, so the bound of 2.0 tells the two apart.
    radio.SetTime(1.25);
    stages().StartRoutine(stages().StartAudio("Radio_Voice", 2));
    Run(1.0);
    EXPECT_FLOAT_EQ(radio.volume(), 0.5f);
    EXPECT_GT(radio.time(), 2.0);  // not restarted
}

TEST_F(AudioLevel, MissingSourcesAreLoggedAndTheRoutineEndsAfterAFrame) {
    struct Case {
        const char* name;
        const char* line;
    };
    for (Case c : {Case{"Nowhere", "Audio object not found: Nowhere"},
                   Case{"Hidden", "Audio object not found: Hidden"},
                   Case{"Silent", "Audio object has no audio source: Silent"}}) {
        for (bool start : {true, false}) {
            // The log is emptied for each call, so the line found below was written by this call
            // and not by the one before.
            world.log().Clear();
            hw::RoutineHandle h = stages().StartRoutine(start ? stages().StartAudio(c.name, 1)
                                                              : stages().StopAudio(c.name, 1));
            EXPECT_TRUE(world.log().Contains(c.line)) << c.name;
            // Even with nothing to fade, the routine waits one frame before it ends, so a caller
            // that waits for it always loses at least that frame.
            EXPECT_TRUE(h.running());
            world.Step();
            EXPECT_FALSE(h.running()) << c.name;
        }
    }
}

TEST_F(AudioLevel, StopAudioFadesThenStopsAfterTwoSecondsAndRestoresTheVolume) {
    hw::AudioSource& radio = source("Radio_Voice");
    stages().StartRoutine(stages().StopAudio("Radio_Voice", 1));
    Run(0.5);
    // Half of the 1 s fade leaves half of the 0.5 volume, 0.25.
    EXPECT_NEAR(radio.volume(), 0.25f, 0.02f);
    Run(0.6);
    EXPECT_LT(radio.volume(), 0.01f);  // faded out, still playing
    EXPECT_TRUE(radio.isPlaying());
    // Now 1.95 s after the start. The stop comes at 2 s whatever the fade's length, and the last
    // step below takes the clock to 2.05 s.
    Run(0.85);
    EXPECT_TRUE(radio.isPlaying());
    Run(0.1);
    EXPECT_FALSE(radio.isPlaying());
    EXPECT_FLOAT_EQ(radio.volume(), 0.5f);
}

TEST_F(AudioLevel, StopAudioAtOnceKeepsTheVolume) {
    stages().StartRoutine(stages().StopAudio("Radio_Voice", 0));
    EXPECT_FALSE(source("Radio_Voice").isPlaying());
    EXPECT_FLOAT_EQ(source("Radio_Voice").volume(), 0.5f);
}

TEST_F(AudioLevel, ALongStopFadeGoesOnLoweringTheStoppedSource) {
    hw::AudioSource& radio = source("Radio_Voice");
    stages().StartRoutine(stages().StopAudio("Radio_Voice", 4));
    Run(2.1);
    EXPECT_FALSE(radio.isPlaying());
    // The old volume came back at the stop, but the fade still writes its own course.
    EXPECT_LT(radio.volume(), 0.5f);
    // The fade goes by its own 4 s: 0.5 * (1 - 2.1 / 4) is about 0.24.
    EXPECT_NEAR(radio.volume(), 0.5f * (1 - 2.1f / 4), 0.02f);
}

TEST_F(AudioLevel, ATimeScaleOfZeroHoldsEveryFade) {
    stages().StartRoutine(stages().StartAudio("Music1", 1));
    Run(0.5);
    const float volume = source("Music1").volume();
    world.time().SetTimeScale(0);
    // The frames still pass here, but scaled time stands still, so the fade must make no progress.
    Run(2.0);
    EXPECT_FLOAT_EQ(source("Music1").volume(), volume);
}

TEST_F(AudioLevel, TheLevelStartFadesTheMasterVolumeInWithoutWritingOne) {
    // SetUp ran the first frame: the volume went to 0 and waits 0.2 s.
    EXPECT_FLOAT_EQ(master(), 0.0f);
    Run(0.18);
    EXPECT_FLOAT_EQ(master(), 0.0f);
    Run(0.3);
    EXPECT_GT(master(), 0.3f);
    EXPECT_LT(master(), 0.7f);
    Run(1.0);
    EXPECT_LT(master(), 1.0f);
    EXPECT_GT(master(), 0.95f);
}

TEST_F(AudioLevel, TheMasterFadeOutNeverWritesZero) {
    // Lets the fade-in from the level start finish first; otherwise both fades would write the
    // master volume.
    Run(1.0);
    stages().StartRoutine(StagesTestAccess::FadeAudioListener(stages(), false, 1.0f));
    Run(0.5);
    EXPECT_NEAR(master(), 0.5f * 0.97f, 0.03f);  // from just below 1, where the fade-in left it
    // Twice the fade's length has passed, so what is left is the last value the fade wrote: close
    // to zero, but above it.
    Run(1.5);
    EXPECT_GT(master(), 0.0f);
    EXPECT_LT(master(), 0.03f);
}

TEST_F(AudioLevel, TheDeathSequencePlaysTheLosingSoundAndFadesTheMasterOut) {
    Run(1.0);
    const float before = master();
    // The sequence runs as a routine of the player, not of Stages. The sound is due after 1 s,
    // which the checks at 0.95 s and 1.05 s enclose.
    test::PlayerOf(world).StartRoutine(stages().Death());
    Run(0.95);
    EXPECT_FALSE(source("Losing").isPlaying());
    Run(0.1);
    EXPECT_TRUE(source("Losing").isPlaying());
    // The source is at its full 0.7 in the first frames it plays, so it starts without a fade-in.
    EXPECT_FLOAT_EQ(source("Losing").volume(), 0.7f);
    Run(0.5);
    EXPECT_LT(master(), before * 0.6f);
    EXPECT_GT(master(), 0.0f);
}

}  // namespace
}  // namespace ward
