/*
 * Checks how a camera turns viewport and screen points into world rays and back, and which camera
 * Camera::main() picks. The ray and aspect tests share a fixture with one posed camera and a 1280
 * x 720 screen, and compare results with the object's own forward, right and up axes. The
 * main-camera tests build their own World, so they start with no camera, then change one condition
 * at a time and look up again after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace hw {
namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

float AngleBetween(Vector3 a, Vector3 b) {
    // Rounding can put the dot product of two unit vectors just above 1, where acos gives NaN; the
    // clamp keeps parallel vectors at 0 degrees.
    return std::acos(Mathf::Clamp(Vector3::Dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) *
           Mathf::Rad2Deg;
}

// Members are initialised in declaration order, so world must stay above go, and go above cam. The
// eye sits away from the origin so that a ray starting at the world origin fails the test.
struct CameraFixture : testing::Test {
    World world{test::Options()};
    GameObject& go = world.CreateGameObject("Eye");
    Camera& cam = go.AddComponent<Camera>();
    CameraFixture() {
        world.app().screen = {1280, 720, 60};
        go.transform().SetPosition({1, 2, 3});
    }
};

TEST_F(CameraFixture, CentreRayStartsAtTheEyeAndRunsAlongForward) {
    for (Vector3 euler : {Vector3{0, 0, 0}, Vector3{30, 45, 0}, Vector3{-20, 200, 10}}) {
        SCOPED_TRACE(testing::Message() << euler.x << " " << euler.y << " " << euler.z);
        go.transform().SetEulerAngles(euler);
        Ray r = cam.ViewportPointToRay(0.5f, 0.5f);
        ExpectNear(r.origin, {1, 2, 3});
        ExpectNear(r.direction, go.transform().forward());
    }
}

TEST_F(CameraFixture, OffCentreRaysTiltTowardsTheirSideOfTheView) {
    go.transform().SetEulerAngles({10, 60, 0});
    const Transform& t = go.transform();
    const float halfV = cam.fieldOfView * 0.5f;
    // The aspect scales the tangent of the half-angle, not the angle itself: 30 degrees vertically
    // gives atan(0.577 * 1.778), about 45.7 degrees, not 53.3.
    const float halfH =
        std::atan(std::tan(halfV * Mathf::Deg2Rad) * (1280.0f / 720.0f)) * Mathf::Rad2Deg;
    struct Case {
        float x, y;
        int right, up;  // expected sign along the camera's right and up axes
        float angle;    // from forward, degrees
    };
    // An edge midpoint lies on one view axis, so its angle from forward is exactly a half-angle.
    // The -1 in the last case skips the angle check below.
    const Case cases[] = {
        {1.0f, 0.5f, 1, 0, halfH},  {0.0f, 0.5f, -1, 0, halfH}, {0.5f, 1.0f, 0, 1, halfV},
        {0.5f, 0.0f, 0, -1, halfV}, {0.75f, 0.25f, 1, -1, -1},  // a corner-ward point: signs only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Vector3 d = cam.ViewportPointToRay(c.x, c.y).direction;
        // Values within 1e-5 count as zero, since a ray in the middle of an axis still picks up
        // rounding error from the rotation.
        auto sign = [](float v) { return std::abs(v) < 1e-5f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(Vector3::Dot(d, t.right())), c.right);
        EXPECT_EQ(sign(Vector3::Dot(d, t.up())), c.up);
        EXPECT_GT(Vector3::Dot(d, t.forward()), 0);
        if (c.angle > 0) {
            EXPECT_NEAR(AngleBetween(d, t.forward()), c.angle, 1e-3);
        }
    }
}

TEST_F(CameraFixture, AspectFollowsTheScreenUntilSetAndAgainAfterReset) {
    EXPECT_NEAR(cam.aspect(), 1280.0f / 720.0f, 1e-6);
    // No Step follows the change, so aspect() has to pick up the new screen size by itself.
    world.app().screen = {800, 600, 60};
    EXPECT_NEAR(cam.aspect(), 4.0f / 3.0f, 1e-6);
    cam.SetAspect(2.0f);
    world.app().screen = {1000, 1000, 60};
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    // The horizontal half-angle follows the set aspect, not the square screen.
    Vector3 d = cam.ViewportPointToRay(1.0f, 0.5f).direction;
    // The eye is not rotated in this test, so world x and z are the view's right and forward.
    // Their ratio at the right edge is aspect * tan(half the vertical angle), here 2 * 0.577 =
    // 1.155.
    EXPECT_NEAR(d.x / d.z, 2.0f * std::tan(30.0f * Mathf::Deg2Rad), 1e-5);
    cam.ResetAspect();
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
}

TEST_F(CameraFixture, WorldPointsMapBackToTheViewportAndScreenPointsTheirRays) {
    go.transform().SetEulerAngles({15, -30, 5});
    for (Vector2 v : {Vector2{0.5f, 0.5f}, Vector2{0.1f, 0.8f}, Vector2{0.9f, 0.05f}}) {
        Ray r = cam.ViewportPointToRay(v);
        Vector3 back = cam.WorldToViewportPoint(r.GetPoint(7));
        EXPECT_NEAR(back.x, v.x, 1e-4);
        EXPECT_NEAR(back.y, v.y, 1e-4);
        // The returned z is depth along forward, not distance along the ray: 7 for the centre ray,
        // and 7 times the cosine of the tilt for a slanted one.
        EXPECT_NEAR(back.z, 7 * Vector3::Dot(r.direction, go.transform().forward()), 1e-3);
        // Screen points are viewport points times the screen size, so (0.1, 0.8) becomes pixel
        // (128, 576).
        ExpectNear(cam.ScreenPointToRay({v.x * 1280, v.y * 720}).direction, r.direction);
    }
    // A point one unit behind the eye has negative depth, which is how a caller can tell it from
    // one in front.
    EXPECT_LT(cam.WorldToViewportPoint(go.transform().position() - go.transform().forward()).z, 0);
}

TEST(MainCamera, IsTheEnabledCameraOnTheActiveObjectTaggedMainCamera) {
    World world(test::Options());
    EXPECT_EQ(Camera::main(), nullptr);
    world.CreateGameObject("Untagged").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);

    GameObject& eye = world.CreateGameObject("Eye");
    eye.SetTag("MainCamera");
    Camera& first = eye.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& second = eye.AddComponent<Camera>();  // another camera on the same object
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);
    // With both cameras on the eye enabled, the one added first wins, so re-enabling it takes the
    // role back from the second.
    EXPECT_EQ(Camera::main(), &first);

    GameObject& spare = world.CreateGameObject("Spare");
    spare.SetTag("MainCamera");
    Camera& spareCam = spare.AddComponent<Camera>();
    eye.SetActive(false);
    EXPECT_EQ(Camera::main(), &spareCam);
    eye.SetActive(true);
    EXPECT_EQ(Camera::main(), &first);  // hierarchy order: the eye comes first
    // Changing the tag alone must move the role to the spare, though the eye's cameras stay
    // enabled and active.
    eye.SetTag("Untagged");
    EXPECT_EQ(Camera::main(), &spareCam);
}

// The main camera is kept between lookups; these changes must make it look again.
TEST(MainCamera, FollowsParentsDestroysAndSceneLoads) {
    World world(test::Options());
    GameObject& eye = world.CreateGameObject("Eye");
    eye.SetTag("MainCamera");
    Camera& cam = eye.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cam);

    GameObject& off = world.CreateGameObject("Off");
    off.SetActive(false);
    eye.transform().SetParent(&off.transform());
    EXPECT_EQ(Camera::main(), nullptr) << "under an inactive parent";
    eye.transform().SetParent(nullptr);
    EXPECT_EQ(Camera::main(), &cam);

    world.Destroy(cam);
    // The lookup is made after a Step, so the test sets no rule for what main() returns between
    // Destroy and the end of that step.
    world.Step();
    EXPECT_EQ(Camera::main(), nullptr) << "destroyed";
    Camera& again = eye.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &again);

    test::TempFolder folder;
    // An empty string means the load succeeded. The eye still carried an enabled, tagged camera,
    // so finding "View" shows that the old scene's camera has given way.
    ASSERT_EQ(test::LoadSceneText(world, folder, R"({ "scene": "Next", "objects": [
        { "name": "View", "tag": "MainCamera", "components": [ { "type": "Camera" } ] } ] })"),
              "");
    // ASSERT ends the test here on null, before the next line dereferences the pointer.
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject().name(), "View") << "the new scene's camera";
}

}  // namespace
}  // namespace hw
