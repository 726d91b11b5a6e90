/*
 * Checks the conversions between linear and gamma colour values against known points of the sRGB
 * curve, in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/math/Mathf.h"

namespace hw {
namespace {

TEST(ColorSpace, GammaConversionFollowsTheSrgbCurveBothWays) {
    // The curve is a straight line up to 0.0031308 (0.00001 x 12.92 = 0.0001292) and a power
    // function above.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},       {0.00001f, 0.0001292f}, {0.0031308f, 0.04045f}, {0.2140411f, 0.5f},
        {0.5f, 0.7353570f}, {1.0f, 1.0f},           {6.0f, 2.1707795f},  // lamps glow brighter than
                                                                         // white
    };
    for (auto [linear, gamma] : cases) {
        SCOPED_TRACE(linear);
        EXPECT_NEAR(Mathf::LinearToGammaSpace(linear), gamma, 2e-5f * std::max(1.0f, gamma));
        EXPECT_NEAR(Mathf::GammaToLinearSpace(gamma), linear, 2e-5f * std::max(1.0f, linear));
    }
}

}  // namespace
}  // namespace hw
