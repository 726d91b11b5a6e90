#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/core/World.h"
#include "support/Probe.h"

namespace hw {
namespace {

constexpr int kSampleRate = 48000;

// A steady 440 Hz tone at full scale.
std::shared_ptr<AudioClip> Tone(double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * i / kSampleRate));
    return std::make_shared<AudioClip>("tone", kSampleRate, 1, std::move(s));
}

struct Level {
    double left = 0, right = 0;
};

// The device's output drawn by the loopback device, frame by frame, as a game runs.
class OpenAlOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto out = OpenAlOutput::OpenLoopback(kSampleRate, error);
        if (!out) GTEST_SKIP() << "OpenAL Soft without loopback rendering: " << error;
        output_ = out.get();
        world_.Module<AudioSystem>().SetBackend(std::move(out));
        GameObject& ear = world_.CreateGameObject("Ear");
        ear.SetTag("MainCamera");
        speaker_ = &world_.CreateGameObject("Speaker").AddComponent<AudioSource>();
        speaker_->playOnAwake = false;
        speaker_->clip = Tone(2);
    }

    // Runs one frame and renders the sound of its length; RMS per ear.
    Level Frame() {
        world_.Step(1.0 / 60);
        const std::vector<float> s = output_->RenderSamples(kSampleRate / 60);
        Level l;
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            l.left += s[i] * s[i];
            l.right += s[i + 1] * s[i + 1];
        }
        l.left = std::sqrt(l.left / (s.size() / 2.0));
        l.right = std::sqrt(l.right / (s.size() / 2.0));
        return l;
    }

    World world_{test::TestOptions()};
    OpenAlOutput* output_ = nullptr;
    AudioSource* speaker_ = nullptr;
};

TEST_F(OpenAlOutputTest, TwoDimensionalSoundFollowsPlayPauseStopAndTheMasterVolume) {
    EXPECT_LT(Frame().left, 1e-4);
    speaker_->Play();
    Frame();
    const Level full = Frame();
    EXPECT_GT(full.left, 0.1);
    EXPECT_NEAR(full.left, full.right, full.left * 0.05);

    world_.Module<AudioSystem>().SetMasterVolume(0.5f);
    Frame();
    EXPECT_NEAR(Frame().left, full.left * 0.5, full.left * 0.08);

    speaker_->Pause();
    Frame();
    EXPECT_LT(Frame().left, 1e-4);
    speaker_->UnPause();
    Frame();
    EXPECT_GT(Frame().left, 0.05);

    speaker_->Stop();
    Frame();
    EXPECT_LT(Frame().left, 1e-4);
    EXPECT_EQ(output_->voicesInUse(), 0);
}

TEST_F(OpenAlOutputTest, SpatialSoundComesFromItsSideAndFadesWithDistance) {
    speaker_->spatialBlend = 1;
    speaker_->minDistance = 1;
    speaker_->transform().SetPosition({2, 0, 0});  // to the listener's right
    speaker_->Play();
    Frame();
    const Level near = Frame();
    EXPECT_GT(near.right, near.left * 1.5);

    speaker_->transform().SetPosition({8, 0, 0});
    Frame();
    const Level far = Frame();
    // 1/d beyond the near distance: four times as far is a quarter as loud.
    EXPECT_NEAR(far.right / near.right, 0.25, 0.05);

    // Turning the head turns the sound: now it is on the left.
    GameObject* ear = world_.FindWithTag("MainCamera");
    ear->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Frame();
    const Level turned = Frame();
    EXPECT_GT(turned.left, turned.right * 1.5);
}

TEST_F(OpenAlOutputTest, OneShotsTakeVoicesFromThePoolAndGiveThemBack) {
    auto blip = Tone(0.1);
    for (int i = 0; i < 3; ++i) speaker_->PlayOneShot(blip);
    Frame();
    EXPECT_EQ(output_->voicesInUse(), 3);
    EXPECT_GT(Frame().left, 0.1);
    for (int i = 0; i < 10; ++i) Frame();  // 0.2 s: the one-shots have played out
    EXPECT_EQ(output_->voicesInUse(), 0);

    // More sounds at once than the device has voices: the rest are skipped, none lost.
    for (int i = 0; i < OpenAlOutput::kVoices + 5; ++i) speaker_->PlayOneShot(blip);
    Frame();
    EXPECT_EQ(output_->voicesInUse(), OpenAlOutput::kVoices);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(output_->voicesInUse(), 0);
}

}  // namespace
}  // namespace hw
