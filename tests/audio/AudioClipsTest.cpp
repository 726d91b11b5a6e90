#include "platform/audio/AudioClips.h"

#include <gtest/gtest.h>

#include <fstream>

#include "audio/WavBuilder.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/World.h"
#include "support/TempFolder.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// An assets folder of its own per test, with WAV files and recipes side by side.
class AudioClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = folder_.path();
        fs::create_directories(root_ / "audio");
        Write("tick.json", Recipe(1));
        Write("step.json", Recipe(3));
        Write("both.json", Recipe(1));
        Wav("both.wav", 8000);
        Wav("step_2.wav", 11025);  // a recorded take in place of one variant
        Write("broken.json", R"({ "length": 1, "layers": [ { "source": { "type": "bell" } } ] })");
    }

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

    test::TempFolder folder_;
    fs::path root_;
};

TEST_F(AudioClipsTest, PrefersWavThenRecipeThenRecipeVariant) {
    struct Case {
        const char* name;
        int rate;  // 44100: synthesised; else the WAV file of that rate
    } cases[] = {{"tick", 44100},   {"both", 8000},    {"step_1", 44100},
                 {"step_2", 11025}, {"step_3", 44100}, {"step", 44100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipResult r = AudioClips::Load(root_, c.name);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.clip->name(), c.name);
        EXPECT_EQ(r.clip->sampleRate(), c.rate);
    }
    // Variants differ from one another, and the bare stem is the first variant.
    auto samples = [&](const char* name) { return AudioClips::Load(root_, name).clip->samples(); };
    EXPECT_NE(samples("step_1"), samples("step_3"));
    EXPECT_EQ(samples("step"), samples("step_1"));
}

// Scene fields reach clips as "clip:NAME" through the World, which loads each one once.
TEST_F(AudioClipsTest, SceneFieldsShareEachClipOfTheWorld) {
    WorldOptions options;
    options.seed = 1;
    options.assetsDir = root_.string();
    World world(options);
    using Codec = FieldCodec<std::shared_ptr<AudioClip>>;
    ResolveContext ctx;
    ctx.world = &world;
    std::shared_ptr<AudioClip> first, again, none;
    std::string error;
    ASSERT_TRUE(Codec::Read(Json("clip:step_3"), first, ctx, error)) << error;
    EXPECT_EQ(first->name(), "step_3");
    EXPECT_EQ(Codec::Write(first), Json("clip:step_3"));
    fs::remove(root_ / "audio" / "step.json");
    ASSERT_TRUE(Codec::Read(Json("clip:step_3"), again, ctx, error)) << error;
    EXPECT_EQ(again, first);
    EXPECT_FALSE(Codec::Read(Json("clip:step_1"), none, ctx, error));
    EXPECT_NE(error.find("audio clip 'step_1' not found"), std::string::npos) << error;
    EXPECT_FALSE(Codec::Read(Json("clip:../tick"), none, ctx, error));
    EXPECT_NE(error.find("is not valid"), std::string::npos) << error;
}

// Scenes load clips ahead: the render runs on a worker and the clip's first read waits for it.
TEST_F(AudioClipsTest, LoadAheadGivesTheSameClipAsLoad) {
    for (const char* name : {"tick", "step_3", "both"}) {
        SCOPED_TRACE(name);
        ClipResult ahead = AudioClips::LoadAhead(root_, name);
        ClipResult now = AudioClips::Load(root_, name);
        ASSERT_TRUE(ahead) << ahead.error;
        EXPECT_EQ(ahead.clip->name(), name);
        EXPECT_EQ(ahead.clip->sampleRate(), now.clip->sampleRate());
        EXPECT_EQ(ahead.clip->channels(), now.clip->channels());
        EXPECT_EQ(ahead.clip->samples(), now.clip->samples());
        EXPECT_TRUE(ahead.clip->ready());
    }
    // What the parser refuses is still refused at once.
    ClipResult broken = AudioClips::LoadAhead(root_, "broken");
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find("unknown value 'bell'"), std::string::npos) << broken.error;
}

// A headless World plays no sound: its clips render only when their samples are read (the
// same samples); a window's render ahead on a worker.
TEST_F(AudioClipsTest, AHeadlessWorldRendersAClipOnlyWhenItIsRead) {
    const ClipResult now = AudioClips::Load(root_, "tick");
    ASSERT_TRUE(now) << now.error;
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        WorldOptions options;
        options.headless = headless;
        options.assetsDir = root_.string();
        World world(options);
        std::string error;
        std::shared_ptr<AudioClip> clip = world.assets().Get<AudioClip>(world, "tick", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_TRUE(!headless || !clip->ready());
        EXPECT_EQ(clip->sampleRate(), now.clip->sampleRate());
        EXPECT_EQ(clip->length(), now.clip->length());
        EXPECT_EQ(clip->samples(), now.clip->samples());
        EXPECT_TRUE(clip->ready());
    }
    ClipResult broken = AudioClips::LoadLater(root_, "broken");
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find("unknown value 'bell'"), std::string::npos) << broken.error;
}

// Sources play headless by the clips' lengths, which need no render; a mix that fails is
// silent from its first read on.
TEST_F(AudioClipsTest, ALengthIsKnownWithoutARender) {
    Write("quiet.json", R"({ "length": 0.1, "gain": 0,
        "layers": [ { "source": { "type": "noise" } } ] })");
    const ClipResult now = AudioClips::Load(root_, "tick");
    ASSERT_TRUE(now) << now.error;
    WorldOptions options;
    options.headless = true;
    options.assetsDir = root_.string();
    World world(options);
    World::Scope scope(world);
    std::string error;
    std::shared_ptr<AudioClip> tick = world.assets().Get<AudioClip>(world, "tick", error);
    std::shared_ptr<AudioClip> quiet = world.assets().Get<AudioClip>(world, "quiet", error);
    ASSERT_TRUE(tick && quiet) << error;
    EXPECT_EQ(tick->length(), now.clip->length());
    EXPECT_DOUBLE_EQ(quiet->length(), 0.1);
    EXPECT_FALSE(tick->ready());
    EXPECT_FALSE(quiet->ready());
    EXPECT_EQ(tick->frames(), now.clip->frames());
    EXPECT_EQ(tick->length(), now.clip->length());
    EXPECT_EQ(quiet->frames(), 0u);
    EXPECT_EQ(quiet->length(), 0.0);
}

// A mix that fails on the worker (or on its first read, headless) cannot fail the load any
// more: the clip plays as silence and the reason reaches the log of the World that reads it.
TEST_F(AudioClipsTest, AMixThatFailsAheadIsSilentAndLogged) {
    Write("quiet.json", R"({ "length": 0.1, "gain": 0,
        "layers": [ { "source": { "type": "noise" } } ] })");
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        WorldOptions options;
        options.seed = 1;
        options.headless = headless;
        options.assetsDir = root_.string();
        World world(options);
        World::Scope scope(world);
        std::string error;
        std::shared_ptr<AudioClip> clip = world.assets().Get<AudioClip>(world, "quiet", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->frames(), 0u);
        EXPECT_EQ(clip->length(), 0.0);
        EXPECT_TRUE(world.log().ContainsDiag((root_ / "audio" / "quiet.json").string() +
                                             ": the mix is silent"));
    }
}

TEST_F(AudioClipsTest, ExplainsWhatIsMissingOrWrong) {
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
        ClipResult r = AudioClips::Load(root_, name);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error.rfind(error, 0), 0u) << r.error;
    }
}

// Clip names come from level files: none may lead outside the audio folder.
TEST_F(AudioClipsTest, RefusesNamesThatAreNotPlainWords) {
    Write("../outside.json", Recipe(1));
    for (const std::string& name :
         std::vector<std::string>{"", "../outside", "audio/../tick", "/etc/passwd", "tick.json",
                                  "with space", "tick\n", std::string(129, 'a')}) {
        SCOPED_TRACE(name);
        ClipResult r = AudioClips::Load(root_, name);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("is not valid"), std::string::npos) << r.error;
    }
    EXPECT_TRUE(AudioClips::ValidName("Door_Open-2"));
}

TEST_F(AudioClipsTest, ListsEveryLoadableName) {
    const std::vector<std::string> expect = {"both",   "broken", "step_1",
                                             "step_2", "step_3", "tick"};
    EXPECT_EQ(AudioClips::Names(root_), expect);
    EXPECT_TRUE(AudioClips::Names(root_ / "missing").empty());
}

}  // namespace
}  // namespace hw
