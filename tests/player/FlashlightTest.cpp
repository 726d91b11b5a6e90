/*
 * Samples a flickering light every 0.02 s of simulated time and checks when its bursts start, how
 * long they last and which intensities they show. The `Bursts` helper turns the samples into a
 * list of bursts and widens a lowest and highest level that the caller passes in; other tests
 * check that switching off or disabling the random flicker stops them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Light.h"
#include "player/Flashlight.h"
#include "support/PlayerRig.h"

namespace ward {
namespace {

// The steady intensity of 1.5 lies outside the flicker range of 0.2 to 0.9, so a reading tells
// which of the two is showing. `fields` follows the last field and needs a leading comma.
struct Torch : test::SceneWorld {
    explicit Torch(const std::string& fields = "") {
        Load(R"({ "scene": "Torch", "objects": [ { "name": "Torch", "components": [
                 { "type": "Light", "kind": "spot", "intensity": 1.5 },
                 { "type": "Flashlight", "MinIntensity": 0.2, "MaxIntensity": 0.9)" +
             fields + "} ] } ] }");
        world.Step();
    }
    Flashlight& torch() { return Get<Flashlight>("Torch"); }
    float intensity() { return Get<hw::Light>("Torch").intensity; }
};

// The bursts seen over `seconds` in steps of 0.02 s: start and length of each.
struct Burst {
    double start, length;
};
// Start times count from the call. A burst is entered with length 0 and gets its real length when
// it ends, so one still running at the end keeps 0. No burst may be running at the call, since
// closing one needs an entry in the list.
std::vector<Burst> Bursts(Torch& t, double seconds, float& lowest, float& highest) {
    std::vector<Burst> bursts;
    const double begin = t.world.time().time();
    while (t.world.time().time() - begin < seconds) {
        const bool was = t.torch().BlinkOn;
        t.world.Step(0.02);
        const double now = t.world.time().time() - begin;
        if (!was && t.torch().BlinkOn) bursts.push_back({now, 0});
        if (was && !t.torch().BlinkOn) bursts.back().length = now - bursts.back().start;
        // A burst shows its first level once the hold time left from the last one is over.
        if (was && t.torch().BlinkOn && t.intensity() != 1.5f) {
            lowest = std::min(lowest, t.intensity());
            highest = std::max(highest, t.intensity());
        } else if (!t.torch().BlinkOn) {
            EXPECT_FLOAT_EQ(t.intensity(), 1.5f) << "steady between bursts, at " << now;
        }
    }
    return bursts;
}

TEST(Flashlight, FlickersWithinItsBoundsInShortBurstsEveryTenToHundredNineteenSeconds) {
    Torch t;
    EXPECT_TRUE(t.torch().isOn());
    EXPECT_FLOAT_EQ(t.intensity(), 1.5f);
    float lowest = 10, highest = -1;
    // The longest wait and burst together take 119 + 4 = 123 s, so 1500 s hold about 12 cycles
    // even then.
    const std::vector<Burst> bursts = Bursts(t, 1500, lowest, highest);
    ASSERT_GE(bursts.size(), 5u);
    double lastEnd = 0;
    for (const Burst& b : bursts) {
        // The slack of 0.03 s covers the sampling step of 0.02 s.
        EXPECT_GE(b.start - lastEnd, 10 - 0.03);
        EXPECT_LE(b.start - lastEnd, 119 + 0.03);
        EXPECT_LE(b.length, 4 + 0.03);
        lastEnd = b.start + b.length;
    }
    EXPECT_GE(lowest, 0.2f);
    EXPECT_LE(highest, 0.9f);
    // This also fails if no level was read at all, because the starting values 10 and -1 are the
    // wrong way round.
    EXPECT_LT(lowest, highest);
}

TEST(Flashlight, OffStopsTheScheduleUntilSwitchedBackOn) {
    Torch t;
    t.torch().TurnOff();
    EXPECT_FLOAT_EQ(t.intensity(), 0);
    // 10000 steps of 0.02 s make 200 s, well past the longest wait of 119 s.
    for (int i = 0; i < 200 * 50; ++i) {
        t.world.Step(0.02);
        ASSERT_FALSE(t.torch().BlinkOn);
    }
    EXPECT_FLOAT_EQ(t.intensity(), 0);
    t.torch().Switch();
    EXPECT_TRUE(t.torch().isOn());
    EXPECT_FLOAT_EQ(t.intensity(), 1.5f);
}

TEST(Flashlight, WithoutRandomFlickerNeverFlickersByItself) {
    Torch t(R"(, "RandomFlicker": false)");
    float lowest = 10, highest = -1;
    EXPECT_TRUE(Bursts(t, 400, lowest, highest).empty());
}

}  // namespace
}  // namespace ward
