#include <gtest/gtest.h>

#include "platform/render/FrameRateMeter.h"

namespace hw {
namespace {

TEST(FrameRateMeter, ReportsTheAverageOfEachHalfSecond) {
    FrameRateMeter meter;
    auto t = FrameRateMeter::Clock::time_point();
    const auto frame = std::chrono::microseconds(16667);
    EXPECT_FALSE(meter.Tick(t));  // the first frame only starts the clock
    int ready = 0;
    for (int i = 1; i <= 29; ++i) ready += meter.Tick(t + frame * i);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(meter.text(), "");
    EXPECT_TRUE(meter.Tick(t + frame * 30));
    EXPECT_EQ(meter.text(), "60 fps, 16.7 ms");
    // A slow stretch shows in the next figure, not smeared over the old one.
    const auto start = t + frame * 30;
    EXPECT_TRUE(meter.Tick(start + std::chrono::milliseconds(500)));
    EXPECT_EQ(meter.text(), "2 fps, 500.0 ms");
    EXPECT_EQ(meter.reports(), 2);
}

}  // namespace
}  // namespace hw
