// The check for whoever writes or changes a sound in assets/audio: every clip there must load
// and be fit to play.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/Measure.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/RecipeParser.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using namespace measure;

// Built from HW_SOURCE_DIR and not from the working directory, so the real sounds of the source
// tree are tested.
const fs::path kAssets = fs::path(HW_SOURCE_DIR) / "assets";

TEST(AudioAssets, EveryClipLoadsAndIsFitToPlay) {
    const auto names = AudioClips::Names(kAssets);
    // With no names the loop below would pass without having checked a single clip.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ClipResult r = AudioClips::Load(kAssets, name);
        ASSERT_TRUE(r) << r.error;
        const AudioClip& c = *r.clip;
        EXPECT_GE(c.length(), 0.05);
        EXPECT_LE(c.length(), 12.0);  // loops are a few seconds that repeat
        // All channels are summed together, in double so that rounding stays small over the many
        // samples of a long clip.
        double peak = 0, sum = 0, squares = 0;
        for (float v : c.samples()) {
            // A NaN would slip past std::max, which keeps the old peak when the comparison is
            // false, so it is caught before it is used.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, static_cast<double>(std::abs(v)));
            sum += v;
            squares += static_cast<double>(v) * v;
        }
        const double n = static_cast<double>(c.samples().size());
        EXPECT_LE(peak, 1.0);
        // Root mean square, the average loudness, where 1.0 is full scale: 20 * log10(0.01) is -40
        // dB and 20 * log10(0.4) about -8 dB.
        const double rms = std::sqrt(squares / n);
        EXPECT_GE(rms, 0.01) << "quieter than -40 dBFS";
        EXPECT_LE(rms, 0.4) << "louder than -8 dBFS";
        // The mean of the samples. A steady offset wastes headroom and can be heard as a click
        // where a clip starts or stops.
        EXPECT_LT(std::abs(sum / n), 0.02) << "offset from zero";
    }
}

TEST(AudioAssets, LoopingRecipesJoinWithoutAClick) {
    int loops = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "audio")) {
        // Only recipes have the `loop` flag read below, so WAV files are passed over.
        if (entry.path().extension() != ".json") continue;
        RecipeResult r = RecipeParser::ReadFile(entry.path());
        ASSERT_TRUE(r) << r.error;
        if (!r.recipe->loop) continue;
        ++loops;
        // Variants count from 1 up to and including `variants`.
        for (int v = 1; v <= r.recipe->variants; ++v) {
            SCOPED_TRACE(entry.path().filename().string() + " variant " + std::to_string(v));
            ClipResult c = ClipSynth::Render(*r.recipe, v, "loop");
            ASSERT_TRUE(c) << c.error;
            for (int ch = 0; ch < c.clip->channels(); ++ch) {
                // When a loop repeats, frame 0 follows the last frame, so this is the jump that is
                // heard. It is held against a limit measured on the same channel of the same clip,
                // not against a fixed number.
                const double seam =
                    std::abs(c.clip->Sample(c.clip->frames() - 1, ch) - c.clip->Sample(0, ch));
                EXPECT_LE(seam, MaxStep(*c.clip, ch));
            }
        }
    }
    // Fails if no recipe loops, as the checks above would then never have run.
    EXPECT_GT(loops, 0);
}

// The names the levels and prefabs refer to.
TEST(AudioAssets, HasEverySoundTheGameNames) {
    const auto names = AudioClips::Names(kAssets);
    std::vector<std::string> wanted = {
        "door_open_1",     "door_open_2",     "door_close_1",     "door_close_2",
        "door_creak_1",    "door_creak_2",    "door_locked",      "door_unlock",
        "door_slam",       "garage_door",     "gunshot_1",        "gunshot_2",
        "gunshot_3",       "gun_empty",       "gun_reload",       "heartbeat",
        "player_hit_1",    "player_hit_2",    "player_hit_3",     "player_death",
        "zombie_growl",    "zombie_walk",     "zombie_attack_1",  "zombie_attack_2",
        "zombie_attack_3", "zombie_hit_1",    "zombie_hit_2",     "zombie_death",
        "music_ambient_1", "music_ambient_2", "music_tension",    "music_menu",
        "music_end",       "sting_losing",    "drone_low",        "ambience_outside",
        "rain_loop",       "thunder_1",       "thunder_2",        "thunder_3",
        "radio_voice",     "fx_boom",         "wakeup",           "car",
        "elevator_start",  "elevator_run",    "elevator_stop",    "glass_break_1",
        "glass_break_2",   "light_switch_on", "light_switch_off", "item_pickup",
        "menu_click"};
    // Adds 5 surfaces times 4 takes, 20 names from footstep_wood_1 to footstep_grass_4.
    for (const char* surface : {"wood", "concrete", "gravel", "metal", "grass"})
        for (int i = 1; i <= 4; ++i)
            wanted.push_back("footstep_" + std::string(surface) + "_" + std::to_string(i));
    // std::binary_search needs sorted input, so this relies on AudioClips::Names returning its
    // names in order.
    for (const std::string& w : wanted)
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), w)) << w;
}

}  // namespace
}  // namespace hw
