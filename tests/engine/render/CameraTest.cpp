/*
 * Checks how the camera turns viewport and screen points into rays and world points and back
 * again, and which camera counts as the main one. The geometry tests set the fixture's camera and
 * compare the result with values worked out from its transform, field of view or rect. The test of
 * the main camera builds an engine of its own, because it has to start with no camera at all.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace {

using eng::Vector2;
using eng::Vector3;

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(CameraTest, ViewportCentreRayGoesAlongForwardFromTheNearPlane) {
    // The pitch of 89 comes close to the vertical without reaching it.
    const Vector3 rotations[] = {{0, 0, 0}, {0, 90, 0}, {-30, 45, 0}, {10, -120, 15}, {89, 0, 0}};
    for (Vector3 e : rotations) {
        RenderFixture f;
        eng::Transform& t = f.camera->transform();
        t.SetPosition({1, 2, 3});
        t.SetEulerAngles(e);
        f.camera->nearClipPlane = 0.3f;
        const eng::Ray ray = f.camera->ViewportPointToRay({0.5f, 0.5f});
        const std::string what = eng::ToString(e);
        ExpectNear(ray.direction, t.Forward(), 1e-5f, what);
        // Rays start on the near plane, 0.3 along the view, and not at the camera's position.
        ExpectNear(ray.origin, t.Position() + t.Forward() * 0.3f, 1e-5f, what);
        // Half of the 1280 by 720 screen in each direction, so the ray must match the one from the
        // viewport centre.
        const eng::Ray screen = f.camera->ScreenPointToRay({640, 360});
        ExpectNear(screen.direction, t.Forward(), 1e-5f, what + " (screen centre)");
    }
}

TEST(CameraTest, EdgeRaysSpanTheFieldOfView) {
    RenderFixture f;
    f.camera->fieldOfView = 60;
    const eng::Ray top = f.camera->ViewportPointToRay({0.5f, 1});
    // The field of view is the vertical angle, so the top edge lies 60 / 2 = 30 degrees off the
    // axis.
    EXPECT_NEAR(eng::Vec::Angle(top.direction, {0, 0, 1}), 30, 1e-3f);
    EXPECT_GT(top.direction.y, 0) << "viewport y runs up";
    const eng::Ray right = f.camera->ViewportPointToRay({1, 0.5f});
    // The aspect ratio scales the tangent and not the angle: tan 30 times 16 / 9 is about 1.026,
    // which gives some 45.7 degrees.
    const float expected = std::atan(std::tan(30 * eng::Mathf::Deg2Rad) * 16.0f / 9.0f) * eng::Mathf::Rad2Deg;
    EXPECT_NEAR(eng::Vec::Angle(right.direction, {0, 0, 1}), expected, 1e-3f);
    EXPECT_GT(right.direction.x, 0) << "viewport x runs right";
}

TEST(CameraTest, ScreenPointsAndWorldPointsRoundTrip) {
    RenderFixture f;
    f.camera->transform().SetPosition({-2, 1, 4});
    f.camera->transform().SetEulerAngles({15, 200, 0});
    const Vector2 pixels[] = {{0, 0}, {1279, 719}, {640, 360}, {100, 600}, {1000, 50}};
    for (Vector2 p : pixels) {
        const eng::Ray ray = f.camera->ScreenPointToRay(p);
        const Vector3 world = ray.GetPoint(7.5f);
        const Vector3 back = f.camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        EXPECT_GT(back.z, 0.3f) << "depth along the view";
        // The ray starts at depth 0.3 and runs 7.5 units. Only the central ray gains the full 7.5
        // in depth; slanted ones gain less.
        EXPECT_LT(back.z, 7.5f + 0.3f + 1e-3f);
        // The depth from the forward trip goes back in as z, since a pixel alone fixes only a ray.
        const Vector3 again = f.camera->ScreenToWorldPoint({p.x, p.y, back.z});
        ExpectNear(again, world, 1e-3f, "screen to world");
    }
    const Vector3 behind =
        f.camera->WorldToScreenPoint(f.camera->transform().Position() - f.camera->transform().Forward());
    // Depth is signed, which is how a point behind the camera can be told apart.
    EXPECT_LT(behind.z, 0);
}

TEST(CameraTest, RectAndScreenSizeShapeTheView) {
    RenderFixture f;
    f.Render().SetScreenSize({800, 600});
    EXPECT_NEAR(f.camera->Aspect(), 800.0f / 600, 1e-6f);
    // The rect is in fractions of the screen: 0.5 of 800 gives a left edge and a width of 400, and
    // the full height is 600.
    f.camera->rect = {0.5f, 0, 0.5f, 1};
    const eng::Rect px = f.camera->PixelRect();
    EXPECT_EQ(px, (eng::Rect{400, 0, 400, 600}));
    // 600 lies midway between 400 and 800, so the point is taken relative to the rect and not to
    // the whole screen.
    const eng::Ray centre = f.camera->ScreenPointToRay({600, 300});
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "centre of the right half");
}

TEST(CameraTest, MainCameraIsTheFirstEnabledTaggedOneElseTheFirstEnabled) {
    eng::Engine engine;
    engine.Scenes().CreateEmpty("Test");
    EXPECT_EQ(eng::Camera::Main(), nullptr);
    auto& a = eng::CreateObject("A").AddComponent<eng::Camera>();
    auto& b = eng::CreateObject("B").AddComponent<eng::Camera>();
    EXPECT_EQ(eng::Camera::Main(), &a);
    b.gameObject().SetTag("MainCamera");
    EXPECT_EQ(eng::Camera::Main(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(eng::Camera::Main(), &a);
    // The component of A is still enabled, but its inactive object rules it out, and B is
    // disabled, so none is left.
    a.gameObject().SetActive(false);
    EXPECT_EQ(eng::Camera::Main(), nullptr);
    b.SetEnabled(true);
    EXPECT_EQ(eng::Camera::Main(), &b);
}

TEST(CameraTest, OrthographicRaysAreParallel) {
    RenderFixture f;
    f.camera->orthographic = true;
    f.camera->orthographicSize = 2;
    const eng::Ray a = f.camera->ViewportPointToRay({0, 0}), b = f.camera->ViewportPointToRay({1, 1});
    ExpectNear(a.direction, b.direction, 1e-6f, "parallel");
    // orthographicSize is half the height of the view, so bottom and top are 2 * 2 = 4 units
    // apart.
    EXPECT_NEAR(b.origin.y - a.origin.y, 4, 1e-5f);
}

}  // namespace
