/*
 * Drives the XR manager's loader and subsystems through a real World, one Step at a time. A
 * routine on a host object awaits the loader and notes what it finds in an InitOutcome, which lets
 * a test tell "not finished" from "finished without a loader". One test walks the life cycle with
 * a working and a failing loader; the other two interrupt a pending start, by deinitialising or by
 * deactivating the host.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "platform/render/RenderModule.h"
#include "platform/xr/XRManager.h"

namespace hw {
namespace {

using test::RoutineHost;

// Written through a reference by the routine, so it must outlive it. active means something only
// once done is true.
struct InitOutcome {
    bool done = false;
    bool active = false;
};

// What a settings component does: wait for the loader, then look at it.
Routine InitializeAndLook(XRManager& xr, InitOutcome& out) {
    co_await xr.InitializeLoader();
    out.active = xr.activeLoader();
    out.done = true;
}

class XRInitialize : public testing::TestWithParam<bool> {};

TEST_P(XRInitialize, RoutineReportsTheLoaderAfterAFrame) {
    const bool fail = GetParam();
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    XRManager& xr = world.Module<XRManager>();
    EXPECT_FALSE(xr.settings().failInit) << "project.json default";
    xr.settings().failInit = fail;
    auto& host = world.CreateGameObject("Host").AddComponent<RoutineHost>();

    InitOutcome out;
    host.StartRoutine(InitializeAndLook(xr, out));
    // StartRoutine has already run the routine up to its co_await, which is why initializing() is
    // true before any Step.
    EXPECT_FALSE(out.done) << "the loader needs a frame to come up";
    EXPECT_TRUE(xr.initializing());
    world.Step();
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(xr.initializing());
    EXPECT_EQ(out.active, !fail);
    EXPECT_EQ(xr.activeLoader(), !fail);

    // Called after a failed start too: it must then change nothing, so one set of !fail checks
    // serves both parameters.
    xr.StartSubsystems();
    EXPECT_EQ(xr.subsystemsRunning(), !fail) << "no subsystems without a loader";
    EXPECT_EQ(xr.stereoActive(), !fail);
    EXPECT_EQ(world.Module<RenderModule>().stereo(), !fail) << "the renderer's view follows";
    EXPECT_EQ(xr.isDeviceActive(), !fail);

    xr.StopSubsystems();
    EXPECT_FALSE(xr.stereoActive());
    EXPECT_FALSE(world.Module<RenderModule>().stereo());
    EXPECT_FALSE(xr.isDeviceActive());
    EXPECT_EQ(xr.activeLoader(), !fail) << "stopping keeps the loader";
    // Started again so that, with a working loader, DeinitializeLoader has running subsystems to
    // stop.
    xr.StartSubsystems();
    xr.DeinitializeLoader();
    EXPECT_FALSE(xr.activeLoader());
    EXPECT_FALSE(xr.stereoActive()) << "deinitialising stops the subsystems";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, XRInitialize, testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Failing" : "Working"; });

TEST(XRManager, DeinitialiseCancelsAPendingInitialisation) {
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    XRManager& xr = world.Module<XRManager>();
    auto& host = world.CreateGameObject("Host").AddComponent<RoutineHost>();
    InitOutcome out;
    host.StartRoutine(InitializeAndLook(xr, out));
    xr.DeinitializeLoader();  // the menu stops XR while the level's start is still pending
    world.Step();
    // A cancelled wait still resumes the routine, which ends with active false. Stopping the
    // host's routines, as the next test does, leaves done false instead.
    EXPECT_TRUE(out.done);
    EXPECT_FALSE(out.active);
    EXPECT_FALSE(xr.activeLoader());

    // A later initialisation works again.
    InitOutcome again;
    host.StartRoutine(InitializeAndLook(xr, again));
    world.Step();
    EXPECT_TRUE(again.active);
}

TEST(XRManager, StoppedInitialisationLeavesNothingPending) {
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    XRManager& xr = world.Module<XRManager>();
    GameObject& go = world.CreateGameObject("Host");
    auto& host = go.AddComponent<RoutineHost>();
    InitOutcome out;
    host.StartRoutine(InitializeAndLook(xr, out));
    go.SetActive(false);  // stops its routines
    EXPECT_FALSE(xr.initializing());
    // Gives an initialisation that was wrongly left behind the frame it would need to finish.
    world.Step();
    EXPECT_FALSE(out.done);
    EXPECT_FALSE(xr.activeLoader());
}

}  // namespace
}  // namespace hw
