/*
 * The two timed movers are started, run for a known stretch of game time and compared with the
 * pose expected then. FlyToPos takes a speed, so its duration grows with distance, while MoveTo
 * covers its path in a set time. Movement advances once per frame, so checks in mid-flight allow
 * for the distance of a frame or more.
 */
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "interaction/FlyToPos.h"
#include "interaction/MoveTo.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ward {
namespace {

using test::InteractionWorld;

// Steps until the flight ends; returns the game time it took.
double FlightTime(InteractionWorld& w, const FlyToPos& fly) {
    const double start = w.world.time().time();
    // The frame limit keeps a flight that never ends from hanging the test; it then shows up as a
    // wrong duration.
    for (int frame = 0; frame < 600 && fly._isLerping; ++frame) w.world.Step();
    return w.world.time().time() - start;
}

TEST(FlyToPos, DurationFollowsDistanceAtConstantSpeed) {
    struct Case {
        float distance;
        double seconds;
    };
    // The default speed is 1.7 units per second, so 0.85 units take half a second. With no
    // distance to cover the flight must end almost at once, yet still reach the target rotation.
    for (Case c : {Case{1.7f, 1.0}, Case{0.85f, 0.5}, Case{0.0f, 0.0}}) {
        InteractionWorld w(R"({ "name": "Thing", "components": [ { "type": "FlyToPos" } ] })");
        auto& fly = w.Get<FlyToPos>("Thing");
        fly._TargetPosition = {c.distance, 0, 0};
        fly._TargetRotation = {0, 90, 0};
        fly.Action(true);
        // A flight can end only on a frame, so the time may be off by a little over one.
        EXPECT_NEAR(FlightTime(w, fly), c.seconds, 1.0 / 60 + 0.021) << c.distance;
        EXPECT_NEAR(fly.transform().localPosition().x, c.distance, 1e-5);
        EXPECT_NEAR(fly.transform().localEulerAngles().y, 90, 1e-3);
    }
}

TEST(FlyToPos, StopLeavesItMidwayAndWorldFlightsEndOnTheWorldTarget) {
    // The parent is both moved and turned, so a world target mistaken for a local one would end
    // somewhere else.
    InteractionWorld w(R"({ "name": "Parent", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "children": [ { "name": "Thing", "components": [ { "type": "FlyToPos" } ] } ] })");
    auto& fly = w.Get<FlyToPos>("Parent/Thing");
    // From x = 1 to x = 4 at 1.5 units per second takes 2 s. Stopped after 1 s, the object is near
    // x = 2.5 and a heading of 67.5, halfway from 90 to 45.
    fly.CustomAction(false, {4, 2, 3}, {0, 45, 0}, 1.5f);
    w.Run(1.0);
    fly.Stop();
    const hw::Vector3 stopped = fly.transform().position();
    EXPECT_GT(stopped.x, 1.5f);
    EXPECT_LT(stopped.x, 3.5f);
    const float turned = fly.transform().eulerAngles().y;
    EXPECT_GT(turned, 45.0f);
    EXPECT_LT(turned, 90.0f);
    w.Run(0.5);
    EXPECT_EQ(fly.transform().position(), stopped);

    fly.CustomAction(false, {4, 2, 3}, {0, 45, 0}, 1.5f);
    w.Run(2.0);
    EXPECT_NEAR(hw::Vector3::Distance(fly.transform().position(), {4, 2, 3}), 0, 1e-4);
    EXPECT_NEAR(fly.transform().eulerAngles().y, 45, 1e-3);
}

TEST(FlyToPos, AnglesTurnComponentWiseWithoutWrapping) {
    InteractionWorld w(R"({ "name": "Thing", "rotation": [0, 350, 0],
        "components": [ { "type": "FlyToPos" } ] })");
    auto& fly = w.Get<FlyToPos>("Thing");
    fly.CustomAction(true, {1.7f, 0, 0}, {0, 10, 0}, 1.7f);
    w.Run(0.5);
    // Halfway from 350 to 10 the long way round is 180, not 0.
    EXPECT_NEAR(fly.transform().localEulerAngles().y, 180, 15);
}

TEST(MoveTo, SlidesThereAndBackWithinOneFrameStep) {
    InteractionWorld w(R"({ "name": "Panel", "position": [0, 1, 0],
        "components": [ { "type": "MoveTo", "_TargetPosition": [2, 1, 0], "time": 0.5 } ] })");
    auto& mover = w.Get<MoveTo>("Panel");
    hw::Transform& t = mover.transform();
    // The distance covered in one frame: 2 units in 0.5 s is 4 per second, or about 0.067 at 60
    // frames per second.
    const float step = 2.0f * (1.0f / 60) / 0.5f;
    mover.MoveToTargetPosition();
    w.Run(0.25);
    EXPECT_NEAR(t.localPosition().x, 1.0f, step + 1e-4);
    w.Run(0.5);
    EXPECT_NEAR(t.localPosition().x, 2.0f, step + 1e-4);
    // The slide stops just short of the target and does not snap onto it, so code waiting for an
    // exact match would wait forever.
    EXPECT_LT(t.localPosition().x, 2.0f);
    mover.MoveToOriginalPosition();
    w.Run(0.75);
    EXPECT_NEAR(t.localPosition().x, 0.0f, step + 1e-4);
    // Takes effect at once, with no step in between.
    mover.SetPosition({0, 3, 0});
    EXPECT_EQ(t.localPosition(), hw::Vector3(0, 3, 0));
}

}  // namespace
}  // namespace ward
