/*
 * Checks an AudioSource by stepping a World by hand and asking the source what it plays. Each test
 * gets a new world with one source on an object named "Speaker", and most clips are silent
 * buffers, since only lengths, gains and voices matter. Play starts the main voice and PlayOneShot
 * adds voices beside it; World::Step moves their clocks on and drops those that have ended. The
 * last tests reach past the source, to the AudioSystem that shows voices to a back end and to the
 * type registry through which scenes set fields.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeRegistry.h"
#include "support/Probe.h"

namespace hw {
namespace {

// A mono clip of zeros at 1000 samples a second, so 0.25 s is 250 samples and 0 s gives an empty
// clip.
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    const int rate = 1000;
    return std::make_shared<AudioClip>(name, rate, 1,
                                       std::vector<float>(static_cast<size_t>(seconds * rate)));
}

struct AudioSourceTest : ::testing::Test {
    World world{test::TestOptions()};
    // Has to stay below `world`: members are initialised in the order they are declared, and this
    // one is made in that world.
    AudioSource& source = world.CreateGameObject("Speaker").AddComponent<AudioSource>();

    // Frames stepped until the source stops playing (at most `limit`).
    int FramesUntilSilent(double frameTime, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(frameTime);
            if (!source.isPlaying()) return i;
        }
        // No case expects -1, so a source that never stops fails the comparison instead of hanging
        // the test.
        return -1;
    }
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthAtItsPitchThenStops) {
    struct Case {
        double length, frameTime;
        float pitch;
        int frames;  // frames after the one it was started in
    };
    // The count is length / (pitch * frame time), rounded up: 1 s at pitch 2 in frames of 1/60 s
    // takes 30, and 0.25 s in frames of 0.1 s takes 2.5, so 3. The empty clip still takes one
    // frame.
    const Case cases[] = {
        {1.0, 1.0 / 60, 1, 60}, {1.0, 1.0 / 60, 2, 30}, {1.0, 1.0 / 60, 0.5f, 120},
        {1.0, 0.05, 1, 20},     {0.25, 0.1, 1, 3},      {0.0, 1.0 / 60, 1, 1},
    };
    for (const Case& c : cases) {
        source.clip = Clip("tone", c.length);
        source.pitch = c.pitch;
        world.Step(c.frameTime);
        source.Play();
        // Holds for the empty clip too: a voice ends during a step, not inside Play.
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(FramesUntilSilent(c.frameTime), c.frames)
            << c.length << " s at pitch " << c.pitch << ", frames of " << c.frameTime << " s";
        EXPECT_EQ(source.time(), 0);
    }
}

// Started from a behaviour's Update, as game code does: the source reports playing for
// one second of game time and not a frame longer.
class PlaysOnce : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    // -1 means "not yet". Update tests for it so that each time is written once, at the first
    // frame where the event is seen.
    double startedAt = -1, silentAt = -1;
    void Update() override {
        auto* s = GetComponent<AudioSource>();
        if (startedAt < 0) {
            s->clip = clip;
            s->Play();
            startedAt = Time::time();
        } else if (silentAt < 0 && !s->isPlaying()) {
            silentAt = Time::time();
        }
    }
};

TEST_F(AudioSourceTest, PlayingLastsOneSecondOfGameTimeWhenStartedInUpdate) {
    auto& p = source.gameObject().AddComponent<PlaysOnce>();
    p.clip = Clip("tone", 1.0);
    // If the clip had not ended within these frames, silentAt would still be -1 and the difference
    // below could not come near 1.
    world.Steps(100);
    EXPECT_NEAR(p.silentAt - p.startedAt, 1.0, 1e-6);
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsItsTime) {
    source.clip = Clip("loop", 0.5);
    source.loop = true;
    source.Play();
    // 40 frames of 0.05 s are four full rounds of the 0.5 s clip. The time is read one frame
    // later, because right at the seam rounding could put it near 0 or near 0.5.
    world.Steps(40, 0.05);  // 2 s
    EXPECT_TRUE(source.isPlaying());
    world.Step(0.05);
    EXPECT_NEAR(source.time(), 0.05, 1e-6);
    source.loop = false;
    // Clearing `loop` takes effect on the voice already playing: 0.05 s into the round, 0.45 s are
    // left, which is 9 frames.
    EXPECT_EQ(FramesUntilSilent(0.05), 9);
}

TEST_F(AudioSourceTest, AOneShotOnABusySourceDoesNotCutTheClipThatPlays) {
    source.clip = Clip("music", 1.0);
    source.Play();
    world.Steps(10, 0.05);
    // The id identifies the main voice, so finding it unchanged below shows that the one-shots did
    // not restart or replace it.
    const uint64_t mainId = source.mainVoice()->id;
    source.PlayOneShot(Clip("knock", 0.2));
    source.PlayOneShot(Clip("creak", 1.5), 0.5f);
    EXPECT_EQ(source.mainVoice()->id, mainId);
    EXPECT_NEAR(source.time(), 0.5, 1e-6);
    EXPECT_EQ(source.oneShots().size(), 2u);
    world.Steps(4, 0.05);
    EXPECT_EQ(source.oneShots().size(), 1u);  // the knock has played out
    EXPECT_NEAR(source.time(), 0.7, 1e-6);
    world.Steps(6, 0.05);
    EXPECT_FALSE(source.mainVoice());  // the music ends on time
    EXPECT_TRUE(source.isPlaying());   // the creak still plays
    // The creak started 10 frames ago and has played 0.5 s of its 1.5 s, so 1 s remains, or 20
    // frames of 0.05 s.
    EXPECT_EQ(FramesUntilSilent(0.05), 20);

    source.Play();
    source.PlayOneShot(Clip("knock", 0.2));
    source.Stop();  // stops one-shots too
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.oneShots().empty());
}

TEST_F(AudioSourceTest, MasterVolumeAndSourceVolumeAreIndependent) {
    source.SetVolume(0.5f);
    AudioListener::SetVolume(0.25f);
    EXPECT_EQ(source.volume(), 0.5f);
    EXPECT_EQ(AudioListener::volume(), 0.25f);
    source.SetVolume(0.75f);
    EXPECT_EQ(AudioListener::volume(), 0.25f);
    source.clip = Clip("tone", 1);
    source.Play();
    // The master volume is still 0.25 here. A gain that included it would be 0.1875.
    EXPECT_EQ(source.GainAt(*source.mainVoice(), {}), 0.75f);  // before the master volume
    // Both setters clamp to 0..1, so 2 becomes 1 and -1 becomes 0.
    AudioListener::SetVolume(2);
    source.SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(source.volume(), 0);
}

TEST_F(AudioSourceTest, PositionalGainFallsBeyondMinDistanceAndStopsFallingAtMax) {
    source.clip = Clip("tone", 1);
    source.SetVolume(0.8f);
    source.minDistance = 2;
    source.maxDistance = 8;
    source.Play();
    const AudioVoice& v = *source.mainVoice();
    // Gain is volume * minDistance / distance, with the distance held between min and max. At 4
    // that is 0.8 * 2 / 4 = 0.4; at 1 the distance counts as 2, and at 20 it counts as 8, giving
    // 0.2.
    const std::pair<float, float> cases[] = {
        {1, 0.8f}, {2, 0.8f}, {4, 0.4f}, {8, 0.2f}, {20, 0.2f}};
    source.spatialBlend = 1;
    for (auto [distance, gain] : cases)
        EXPECT_NEAR(source.GainAt(v, {0, 0, distance}), gain, 1e-6) << distance;
    source.spatialBlend = 0.5f;
    // Half way between the flat gain of 0.8 and the positional 0.4.
    EXPECT_NEAR(source.GainAt(v, {0, 0, 4}), 0.6f, 1e-6);
}

TEST_F(AudioSourceTest, PauseHoldsTheClockAndPlayRestartsWithANewVoice) {
    source.clip = Clip("tone", 1);
    source.Play();
    world.Steps(4, 0.05);
    const uint64_t first = source.mainVoice()->id;
    source.Pause();
    // These 2 s are longer than the whole clip, so a clock that kept running while paused could
    // not still read 0.2 afterwards.
    world.Steps(40, 0.05);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2, 1e-6);
    source.UnPause();
    world.Step(0.05);
    EXPECT_NEAR(source.time(), 0.25, 1e-6);
    source.Play();
    EXPECT_EQ(source.time(), 0);
    // Play on a source that is already playing starts over at 0 with a new id, whereas UnPause
    // went on from where the voice stood.
    EXPECT_NE(source.mainVoice()->id, first);
}

TEST_F(AudioSourceTest, ASourceOnAnInactiveObjectDoesNotPlayAndDeactivationStopsIt) {
    source.clip = Clip("tone", 1);
    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    source.PlayOneShot(Clip("knock", 0.1));
    EXPECT_FALSE(source.isPlaying());
    // Play on an inactive object is no error to the caller: nothing starts, and the log gets a
    // message with the object's name.
    EXPECT_TRUE(world.log().ContainsDiag("Speaker"));
    source.playOnAwake = true;
    source.gameObject().SetActive(true);  // plays on being enabled again
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayClipAtPointLeavesATemporaryObjectThatGoesWhenDone) {
    AudioSource::PlayClipAtPoint(Clip("bang", 0.1), {1, 2, 3}, 0.5f);
    GameObject* temp = world.Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform().position(), Vector3(1, 2, 3));
    auto* s = temp->GetComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->volume(), 0.5f);
    EXPECT_EQ(s->spatialBlend, 1);
    // The 0.1 s clip lasts two frames of 0.05 s: the object is still there after the first and
    // gone after the second.
    world.Step(0.05);
    EXPECT_NE(world.Find("One shot audio"), nullptr);
    world.Step(0.05);
    EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

TEST_F(AudioSourceTest, TheModuleListsSourcesAndVoicesForABackEnd) {
    struct Recorder : AudioBackend {
        // The audio system takes ownership of the recorder, so what it sees goes into a vector
        // that belongs to the test.
        std::vector<std::string>* seen;
        void Render(const AudioSystem& audio) override {
            audio.ForEachVoice([&](const AudioSource& s, const AudioVoice& v) {
                seen->push_back(s.gameObject().name() + ":" + v.clip->name());
            });
        }
    };
    std::vector<std::string> seen;
    auto recorder = std::make_unique<Recorder>();
    recorder->seen = &seen;
    world.Module<AudioSystem>().SetBackend(std::move(recorder));
    auto& other = world.CreateGameObject("Radio").AddComponent<AudioSource>();
    source.clip = Clip("music", 1);
    source.Play();
    source.PlayOneShot(Clip("knock", 1));
    other.PlayOneShot(Clip("voice", 1));
    world.Step();
    // Sources come in the order they were created, and within each the main voice comes before its
    // one-shots. The exact match also shows that one step renders once.
    EXPECT_EQ(seen, (std::vector<std::string>{"Speaker:music", "Speaker:knock", "Radio:voice"}));
    EXPECT_EQ(world.Module<AudioSystem>().sources().size(), 2u);
    world.Destroy(other.gameObject());
    world.Step();
    EXPECT_EQ(world.Module<AudioSystem>().sources().size(), 1u);
}

TEST_F(AudioSourceTest, EveryFieldReadsFromASceneAndBackThroughTheRegistry) {
    // The fractions are exact in binary (0.5, 1.25, 0.75), so a float field gives back the very
    // same JSON number and the comparison below needs no tolerance.
    Json fields = {{"clip", "clip:footstep_wood_2"},
                   {"volume", 0.5},
                   {"pitch", 1.25},
                   {"loop", true},
                   {"playOnAwake", false},
                   {"spatialBlend", 0.75},
                   {"minDistance", 2},
                   {"maxDistance", 40}};
    Json component = fields;
    // Added to the copy only: "type" selects the component and is not one of the fields looked up
    // in the loop below.
    component["type"] = "AudioSource";
    Json scene = {{"scene", "AudioFields"},
                  {"objects", {{{"name", "Thing"}, {"components", {component}}}}}};
    ASSERT_EQ(world.LoadSceneNow(test::WriteTempFile("audio-fields.json", scene.dump())), "");
    const TypeInfo* type = TypeRegistry::Instance().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    Component* c = type->FindOn(*world.Find("Thing"));
    ASSERT_NE(c, nullptr);
    for (auto& [name, value] : fields.items()) {
        const FieldInfo* f = type->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        // `write` turns the component's field into JSON, so the value is compared after a full
        // trip from scene file to component and back.
        EXPECT_EQ(f->write(*c), value) << name;
    }
    // This is the length of the real footstep_wood_2 sound, so changing that asset's length means
    // changing this number.
    EXPECT_NEAR(static_cast<AudioSource*>(c)->clip->length(), 0.35, 1e-3);

    scene["objects"][0]["components"][0]["clip"] = "clip:no_such_sound";
    std::string err = world.LoadSceneNow(test::WriteTempFile("audio-bad.json", scene.dump()));
    EXPECT_NE(err.find("Thing"), std::string::npos) << err;
    // The load error has to name both the object and the clip, so that the faulty entry can be
    // found in a large scene.
    EXPECT_NE(err.find("no_such_sound"), std::string::npos) << err;
}

}  // namespace
}  // namespace hw
