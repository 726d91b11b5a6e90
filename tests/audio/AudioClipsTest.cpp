#include "platform/audio/AudioClips.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "audio/WavBuilder.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// An assets folder of its own per test, with WAV files and recipes side by side.
class AudioClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("hw-audioclips-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "audio");
        Write("tick.json", Recipe(1));
        Write("step.json", Recipe(3));
        Write("both.json", Recipe(1));
        Wav("both.wav", 8000);
        Wav("step_2.wav", 11025);  // a recorded take in place of one variant
        Write("broken.json", R"({ "length": 1, "layers": [ { "source": { "type": "bell" } } ] })");
    }
    void TearDown() override { fs::remove_all(root_); }

    static std::string Recipe(int variants) {
        return R"({ "length": 0.1, "peak": 0.5, "variants": )" + std::to_string(variants) +
               R"(, "layers": [ { "source": { "type": "noise" } } ] })";
    }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root_ / "audio" / file) << text;
    }
    void Wav(const std::string& file, uint32_t rate) {
        WavBuilder w = WavBuilder::Pcm16(1, {100, 200, 300});
        w.rate = rate;
        const auto bytes = w.Build();
        std::ofstream(root_ / "audio" / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }

    fs::path root_;
};

TEST_F(AudioClipsTest, PrefersWavThenRecipeThenRecipeVariant) {
    AudioClips clips(root_);
    struct Case {
        const char* name;
        int rate;  // 44100: synthesised; else the WAV file of that rate
    } cases[] = {{"tick", 44100},   {"both", 8000},    {"step_1", 44100},
                 {"step_2", 11025}, {"step_3", 44100}, {"step", 44100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipResult r = clips.Load(c.name);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.clip->name(), c.name);
        EXPECT_EQ(r.clip->sampleRate(), c.rate);
    }
    // Variants differ from one another, and the bare stem is the first variant.
    EXPECT_NE(clips.Load("step_1").clip->samples(), clips.Load("step_3").clip->samples());
    EXPECT_EQ(clips.Load("step").clip->samples(), clips.Load("step_1").clip->samples());
}

TEST_F(AudioClipsTest, SharesEachClipOnceLoaded) {
    AudioClips clips(root_);
    auto first = clips.Load("tick").clip;
    fs::remove(root_ / "audio" / "tick.json");
    EXPECT_EQ(clips.Load("tick").clip, first);
    EXPECT_FALSE(AudioClips(root_).Load("tick"));
}

TEST_F(AudioClipsTest, ExplainsWhatIsMissingOrWrong) {
    AudioClips clips(root_);
    const std::string dir = (root_ / "audio").string();
    const std::pair<const char*, std::string> cases[] = {
        {"nothing", "audio clip 'nothing' not found (tried " + dir + "/nothing.wav, " + dir +
                        "/nothing.json)"},
        {"nothing_2", "audio clip 'nothing_2' not found (tried " + dir + "/nothing_2.wav, " + dir +
                          "/nothing_2.json, " + dir + "/nothing.json)"},
        {"tick_2", dir + "/tick.json: clip 'tick_2' asks for variant 2, the recipe has 1"},
        {"step_4", dir + "/step.json: clip 'step_4' asks for variant 4, the recipe has 3"},
        {"step_0", "audio clip 'step_0' not found"},
        {"step_02", "audio clip 'step_02' not found"},
        {"broken", dir + "/broken.json: layers[0].source.type: unknown value 'bell'"},
    };
    for (const auto& [name, error] : cases) {
        SCOPED_TRACE(name);
        ClipResult r = clips.Load(name);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error.rfind(error, 0), 0u) << r.error;
    }
}

// Clip names come from level files: none may lead outside the audio folder.
TEST_F(AudioClipsTest, RefusesNamesThatAreNotPlainWords) {
    Write("../outside.json", Recipe(1));
    AudioClips clips(root_);
    for (const std::string& name :
         std::vector<std::string>{"", "../outside", "audio/../tick", "/etc/passwd", "tick.json",
                                  "with space", "tick\n", std::string(129, 'a')}) {
        SCOPED_TRACE(name);
        ClipResult r = clips.Load(name);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("is not valid"), std::string::npos) << r.error;
    }
    EXPECT_TRUE(AudioClips::ValidName("Door_Open-2"));
}

TEST_F(AudioClipsTest, ListsEveryLoadableName) {
    const std::vector<std::string> expect = {"both",   "broken", "step_1",
                                             "step_2", "step_3", "tick"};
    EXPECT_EQ(AudioClips(root_).Names(), expect);
    EXPECT_TRUE(AudioClips(root_ / "missing").Names().empty());
}

}  // namespace
}  // namespace hw
