/*
 * Pins down the conventions of the math types: axis directions, rotation order, angle ranges,
 * clamping and rounding. Expected values are worked out by hand or by a second route through the
 * same library. Rotations are compared as orientations where several sets of numbers can describe
 * the same one.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hw {
namespace {

void ExpectVec(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Euler, ConventionsOfTheAxes) {
    // Heading 90 faces +x; a positive pitch looks down; roll turns up towards -x.
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // Pitch 30 turns forward into (0, -0.5, 0.866).
    ExpectVec(Quaternion::Euler(30, 0, 0) * Vector3::forward(),
              {0, -std::sin(30 * Mathf::Deg2Rad), std::cos(30 * Mathf::Deg2Rad)});
    ExpectVec(Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::left());
    // z, then x, then y: Euler(x, y, z) == Y * X * Z.
    Quaternion q = Quaternion::Euler(20, 40, 60);
    // The rightmost factor acts on a vector first, so roll is applied before pitch and pitch
    // before heading.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                          Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(60, Vector3::forward());
    EXPECT_TRUE(q == composed);
}

TEST(Euler, RoundTripsReadBackInZeroTo360) {
    // Each pitch lies within 90 degrees of level (300 counts as -60). Beyond that another triple
    // describes the same rotation, as 100, 0, 0 equals 80, 180, 180, and the comparison by axis
    // would fail.
    const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30}, {-10, -20, -30}, {80, 170, 5},
                             {300, 45, 0}, {0, 359, 0},  {45, 200, 350},  {-89, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        EXPECT_TRUE(Quaternion::Euler(back) == q) << e.x << " " << e.y << " " << e.z;
        // DeltaAngle because the values may differ by a full turn: -10 reads back as 350.
        EXPECT_NEAR(Mathf::DeltaAngle(back.x, e.x), 0, 1e-2);
        EXPECT_NEAR(Mathf::DeltaAngle(back.y, e.y), 0, 1e-2);
        EXPECT_NEAR(Mathf::DeltaAngle(back.z, e.z), 0, 1e-2);
    }
    // Straight down keeps the heading.
    Vector3 down = Quaternion::Euler(90, 30, 0).eulerAngles();
    // At this pitch heading and roll turn about the same line, so they can't be told apart; the
    // whole turn must be reported as heading.
    EXPECT_NEAR(down.x, 90, 1e-2);
    EXPECT_NEAR(down.y, 30, 0.1);
}

TEST(QuaternionOps, InterpolationAndRotateTowards) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45, 1e-3);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);  // factor clamped
    EXPECT_TRUE(Quaternion::Lerp(a, b, 0.0f) == a);
    // The short way round: -q is the same orientation.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Without flipping the sign first, the midpoint would lie 135 degrees away, on the long way
    // round.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, negB, 0.5f)), 45, 1e-2);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30, 1e-2);
    // A step of 120 exceeds the 90 between them and must end on the target, not pass it.
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 120) == b);
    EXPECT_TRUE(Quaternion::Inverse(b) * b == Quaternion::identity());
}

TEST(QuaternionOps, LookRotationFacesTheDirection) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0.2f, -0.9f, 0.1f}};
    for (Vector3 d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectVec(q * Vector3::forward(), d.normalized());
        // A negative y would mean the result is rolled upside down.
        EXPECT_GT((q * Vector3::up()).y, -1e-5f);  // stays upright
    }
    // Looking straight up runs parallel to the default up vector, which then can't fix the roll;
    // the direction must still come out right.
    ExpectVec(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(MathfOps, AnglesAndRounding) {
    // The shorter way from 350 to 10 is +20, and half of it gives 360: the result is not wrapped
    // to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    // Halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2.
    const std::pair<float, int> rounding[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2}, {3.5f, 4},
                                              {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto [v, expected] : rounding) EXPECT_EQ(Mathf::RoundToInt(v), expected) << v;
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    for (float x = 0; x < 5; x += 0.37f) {
        float n = Mathf::PerlinNoise(x, 1.3f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
}

TEST(VectorOps, SlerpRotatesDirectionAndInterpolatesLength) {
    // The length is the mean of 2 and 4, and the direction is halfway at 45 degrees. A straight
    // blend would give (1, 0, 2), only about 2.24 long.
    Vector3 v = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(v.magnitude(), 3, 1e-4);
    EXPECT_NEAR(Vector3::Angle(v, {1, 0, 0}), 45, 1e-3);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90, 1e-4);
    // Turning from +z to +x about up is positive, in line with a heading of 90 facing +x.
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90, 1e-4);
    ExpectVec(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::up()), {1, 0, 3});
    ExpectVec(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0});
}

}  // namespace
}  // namespace hw
