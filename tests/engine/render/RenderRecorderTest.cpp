/*
 * Checks what the render system records for a frame without opening a window: the counts in
 * RenderStats, and behind them the passes, draws and lights in LastFrameData. Tests either build a
 * small scene through RenderFixture, whose camera looks along +z from near the origin, or load a
 * scene into a bare engine. They change something, step a frame and compare the record, reading it
 * before they step again. The last tests turn to the data that feeds the renderer: settings and
 * components read from scene text, and materials shared between renderers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Debug.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace {

using eng::Vector3;

TEST(RenderRecorderTest, SandboxSceneIsRecordedHeadless) {
    eng::Engine engine;
    ASSERT_TRUE(engine.Scenes().Load("RenderSandbox"));
    engine.Run(1.0f, 1.0f / 30);
    const eng::RenderStats& s = engine.GetSubsystem<eng::RenderSystem>().LastFrame();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.renderers, 7);  // floor, ceiling, three walls, bulb, chest
    EXPECT_EQ(s.culled, 0);
    EXPECT_EQ(s.lights, 2);
    EXPECT_EQ(s.textMeshes, 1);
    EXPECT_EQ(s.particleSystems, 1);
    EXPECT_NEAR(s.particles, 20, 3);    // 20 a second, living 2 s, after 1 s
    EXPECT_EQ(s.drawCalls, 7 + 1 + 1);  // meshes, embers, number
    // Nothing goes through GL without a window, and the count then reads -1, which keeps it apart
    // from a real count of 0.
    EXPECT_EQ(s.glDrawCalls, -1);
    const auto& settings = engine.GetSubsystem<eng::RenderSystem>().Settings();
    EXPECT_EQ(settings.fog, eng::FogMode::Linear);
    EXPECT_FLOAT_EQ(settings.fogEnd, 30);
}

// What a camera leaves out, one case per row.
struct VisibilityCase {
    const char* what;
    // A plain function pointer takes only lambdas that capture nothing, so a setup gets everything
    // it may change as arguments.
    void (*setup)(eng::MeshRenderer&, eng::Camera&);
    bool drawn;
};

TEST(RenderRecorderTest, WhatTheCameraDrawsAndLeavesOut) {
    const VisibilityCase cases[] = {
        {"in front", [](eng::MeshRenderer&, eng::Camera&) {}, true},
        {"behind the camera",
         [](eng::MeshRenderer& r, eng::Camera&) {
             r.transform().SetPosition({0, 0, -5});
         },
         false},
        {"beyond the far plane", [](eng::MeshRenderer&, eng::Camera& c) { c.farClipPlane = 3; }, false},
        {"far to the side",
         [](eng::MeshRenderer& r, eng::Camera&) {
             r.transform().SetPosition({50, 0, 5});
         },
         false},
        {"renderer disabled", [](eng::MeshRenderer& r, eng::Camera&) { r.SetEnabled(false); }, false},
        {"object inactive", [](eng::MeshRenderer& r, eng::Camera&) { r.gameObject().SetActive(false); },
         false},
        {"layer masked out",
         [](eng::MeshRenderer& r, eng::Camera& c) {
             r.gameObject().SetLayer(9);
             // Clears bit 9 alone, so the camera draws every layer but the box's; the next row
             // sets bit 9 alone and draws that layer only.
             c.cullingMask = ~(1 << 9);
         },
         false},
        {"other layer kept",
         [](eng::MeshRenderer& r, eng::Camera& c) {
             r.gameObject().SetLayer(9);
             c.cullingMask = 1 << 9;
         },
         true},
        {"no mesh", [](eng::MeshRenderer& r, eng::Camera&) { r.sharedMesh.reset(); }, false},
        {"big and mostly off screen",
         [](eng::MeshRenderer& r, eng::Camera&) {
             // The unit box scaled by 10 spans x from 3 to 13 and z from 0 to 10. Its centre is
             // well to the side, so culling has to go by the bounds and not by the position.
             r.transform().SetPosition({8, 0, 5});
             r.transform().SetLocalScale({10, 10, 10});
         },
         true},
    };
    for (const auto& c : cases) {
        // A new fixture for each row, so a moved box or a changed mask does not reach the next
        // case.
        RenderFixture f;
        eng::MeshRenderer& r = f.Box("Box", {0, 0, 5});
        c.setup(r, *f.camera);
        const auto& s = f.Frame();
        EXPECT_EQ(s.renderers, c.drawn ? 1 : 0) << c.what;
        // The renderer's own answer has to agree with the count, also when it was left out for
        // being disabled, inactive or without a mesh.
        EXPECT_EQ(r.IsVisible(), c.drawn) << c.what;
    }
}

// One renderer over many frames: its bounds are kept between frames, so each change (a move, a
// parent's move, a scale, an edited mesh, another mesh) must still show in the next frame's culling.
TEST(RenderRecorderTest, CullingFollowsEveryChangeFromFrameToFrame) {
    RenderFixture f;
    eng::MeshRenderer& r = f.Box("Box", {0, 0, 5});
    eng::GameObject& parent = eng::CreateObject("Parent");
    r.transform().SetParent(&parent.transform());
    // A copy of its own, so stretching the vertices later does not touch the mesh the box starts
    // with.
    auto edited = std::make_shared<eng::Mesh>(*eng::Mesh::Primitive("box"));
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    // Each step starts from the state the one before it left, so the rows depend on their order:
    // the growing step, for one, needs the parent already moved aside.
    const Step steps[] = {
        {"first frame", [] {}, true},
        {"still", [] {}, true},
        {"moved behind",
         [&] {
             r.transform().SetPosition({0, 0, -5});
         },
         false},
        {"moved back",
         [&] {
             r.transform().SetPosition({0, 0, 5});
         },
         true},
        {"parent moved aside",
         [&] {
             // Only the parent's transform is written here; the child's world position becomes x =
             // 30, so its kept bounds must follow a change made further up.
             parent.transform().SetPosition({30, 0, 0});
         },
         false},
        {"grown to reach the view",
         [&] {
             // Fifty wide around x = 30, the box now reaches from x = 5 to 55, and its near end
             // comes into view at z = 5.
             r.transform().SetLocalScale({50, 1, 1});
         },
         true},
        {"shrunk again",
         [&] {
             r.transform().SetLocalScale({1, 1, 1});
         },
         false},
        {"another mesh", [&] { r.sharedMesh = edited; }, false},
        {"that mesh stretched to reach the view",
         [&] {
             // The same reach from x = 5 to 55, this time made in the vertices with the transform
             // left alone. They are written directly, so MarkChanged has to follow for the new
             // bounds to be noticed.
             for (auto& v : edited->vertices) v.x *= 50;
             edited->MarkChanged();
         },
         true},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(f.Frame().renderers, s.drawn ? 1 : 0) << s.what;
    }
}

TEST(RenderRecorderTest, SubMeshesAndMaterialsMakeDrawCalls) {
    RenderFixture f;
    eng::MeshRenderer& r = f.Box("Two", {0, 0, 5});
    auto mesh = std::make_shared<eng::Mesh>(*eng::Mesh::Primitive("box"));
    // The box has 12 triangles, so 36 indices: 18 stay in the first sub-mesh and 18 go to the
    // second. The tail is copied out before the resize drops it.
    std::vector<std::uint32_t> tail(mesh->subMeshes[0].begin() + 18, mesh->subMeshes[0].end());
    mesh->subMeshes[0].resize(18);
    mesh->subMeshes.push_back(tail);
    mesh->MarkChanged();
    r.sharedMesh = mesh;
    auto glass = std::make_shared<eng::Material>();
    glass->blend = eng::BlendMode::Transparent;
    // Materials pair with sub-meshes by index: the first half draws opaque, the second as glass.
    // One renderer thus makes two draw calls, one in each list of the pass.
    r.sharedMaterials = {eng::Material::Default(), glass};
    const auto& s = f.Frame();
    EXPECT_EQ(s.renderers, 1);
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.triangles, 12);
    const auto& pass = f.Render().LastFrameData().passes[0];
    EXPECT_EQ(pass.opaque.size(), 1u);
    ASSERT_EQ(pass.transparent.size(), 1u);
    EXPECT_EQ(pass.transparent[0].material, glass.get());
}

TEST(RenderRecorderTest, CamerasDrawInDepthOrderEachWithItsOwnPass) {
    RenderFixture f;
    f.Box("Box", {0, 0, 5});
    eng::GameObject& view = eng::CreateObject("ViewCamera");
    auto& second = view.AddComponent<eng::Camera>();
    // Lower depth draws first, so the camera made last must end up in passes[0], which the clear
    // flags checked below tell apart.
    second.depth = -1;
    second.clearFlags = eng::CameraClearFlags::DepthOnly;
    const auto& s = f.Frame();
    EXPECT_EQ(s.cameras, 2);
    // One box seen by two cameras counts twice, as the number is summed over the passes.
    EXPECT_EQ(s.renderers, 2);
    const auto& frame = f.Render().LastFrameData();
    EXPECT_EQ(frame.passes[0].clearFlags, static_cast<int>(eng::CameraClearFlags::DepthOnly));
    second.SetEnabled(false);
    EXPECT_EQ(f.Frame().cameras, 1);
}

TEST(RenderRecorderTest, LightsAreCountedAndTheNearestReachEachDraw) {
    RenderFixture f;
    f.Box("Box", {0, 0, 5});
    // Twelve point lights in a row going away from the box; the eight nearest light it.
    for (int i = 0; i < 12; ++i) f.AddLight(eng::LightType::Point, {0, 0, 6.0f + i}, 20);
    // Its reach ends at z = 95, far from the box at 5. It still counts as a light in the scene,
    // but must not appear in the draw's list.
    f.AddLight(eng::LightType::Point, {0, 0, 100}, 5);  // out of range
    auto& away = f.AddLight(eng::LightType::Spot, {0, 0, 3}, 20, 5);
    // At 2 from the box this spot is closer than several of the eight chosen points, so distance
    // alone would let it in; its direction has to rule it out.
    away.transform().SetRotation(eng::Quat::Euler(0, 180, 0));  // pointing away from the box
    f.AddLight(eng::LightType::Directional, {0, 10, 0});
    auto& amb = f.AddLight(eng::LightType::Ambient, {0, 0, 0}, 1, 0.5f);
    amb.color = {0.2f, 0.2f, 0.2f, 1};
    // Sits right on the box, so it would be picked first if disabled lights were gathered.
    f.AddLight(eng::LightType::Point, {0, 0, 5}).SetEnabled(false);

    const auto& s = f.Frame();
    EXPECT_EQ(s.lights, 15);  // 12 + far + spot + directional
    EXPECT_EQ(s.ambientLights, 1);
    const auto& frame = f.Render().LastFrameData();
    const auto& draw = frame.passes[0].opaque.at(0);
    // The loop below reads lightCount entries, and each entry is an index into frame.lights, not a
    // light itself.
    ASSERT_EQ(draw.lightCount, eng::kMaxLightsPerDraw);
    for (int i = 0; i < draw.lightCount; ++i) {
        const auto& l = frame.lights[draw.lights[i]];
        EXPECT_EQ(l.type, static_cast<int>(eng::LightType::Point));
        // The eight nearest lie at z = 6 to 13; the ninth, at 14, already fails the comparison.
        EXPECT_LT(l.position.z, 6.0f + 8) << "only the eight nearest";
    }
    // The directional light is kept as an index of its own and does not take one of the draw's
    // eight places. The check comes first because the next line indexes with it.
    ASSERT_GE(frame.directional, 0);
    EXPECT_EQ(frame.lights[frame.directional].type, static_cast<int>(eng::LightType::Directional));
    const eng::Color base = f.Render().Settings().ambientColor;
    // An ambient light adds its colour times its intensity to the scene's own ambient: 0.2 * 0.5 =
    // 0.1.
    EXPECT_NEAR(frame.ambient.r, base.r + 0.1f, 1e-5f);
}

TEST(RenderRecorderTest, SpotLightReachesOnlyWhatIsInItsCone) {
    RenderFixture f;
    f.Box("Ahead", {0, 0, 5});
    f.Box("Aside", {4, 0, 5});
    auto& spot = f.AddLight(eng::LightType::Spot, {0, 0, 0}, 20, 2);
    // The box at (4, 0, 5) is about 39 degrees off the spot's axis, well outside the cone, while
    // the other sits on the axis.
    spot.spotAngle = 20;
    f.Frame();
    const auto& pass = f.Render().LastFrameData().passes[0];
    ASSERT_EQ(pass.opaque.size(), 2u);
    for (const auto& d : pass.opaque) {
        // Column 3 of the model matrix holds the position: x is 0 for the box ahead and 4 for the
        // one aside. The boxes are told apart this way so the test does not rely on the draw
        // order.
        const bool ahead = d.model[3].x < 1;
        EXPECT_EQ(d.lightCount, ahead ? 1 : 0);
    }
}

TEST(RenderRecorderTest, OverlayQuadsBatchByTextureAndClip) {
    RenderFixture f;
    auto& overlay = f.Render().Overlay();
    EXPECT_EQ(overlay.ScreenSize(), eng::Vector2(1280, 720));
    auto font = eng::Font::Get(20);
    overlay.AddRect({0, 0, 10, 10}, eng::Color::White());
    overlay.AddRect({10, 0, 10, 10}, eng::Color::Black());  // same (no) texture: same batch
    overlay.PushClip({0, 0, 100, 100});
    overlay.AddRect({0, 0, 10, 10}, eng::Color::White());  // clip starts a batch
    overlay.PopClip();
    // Popping the clip returns to the first batch's state, but the quads now carry a texture. In
    // all that makes batches of 2, 1 and 2 quads, hence five quads in three draw calls.
    overlay.AddRect({0, 0, 10, 10}, eng::Color::White(), font->Atlas());  // texture starts one
    overlay.AddRect({0, 0, 10, 10}, eng::Color::White(), font->Atlas());
    const auto& s = f.Frame();
    EXPECT_EQ(s.overlayQuads, 5);
    EXPECT_EQ(s.overlayDrawCalls, 3);
    // Overlay batches are part of the total, and with no mesh in the scene they are all of it.
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_TRUE(overlay.Empty()) << "cleared after the frame";
    EXPECT_EQ(f.Frame().overlayQuads, 0);
}

TEST(RenderRecorderTest, DebugLinesLiveForTheirDuration) {
    RenderFixture f;
    eng::Debug::DrawLine({0, 0, 0}, {1, 0, 0}, eng::Color::White(), 0);
    eng::Debug::DrawRay({0, 0, 0}, {0, 1, 0}, eng::Color::White(), 0.5f);
    EXPECT_EQ(f.Frame().debugLines, 2);
    // From here only the ray is left, with half a second to live. It is counted whether or not
    // lines are drawn, so the count and the draw calls are checked apart.
    EXPECT_EQ(f.Frame().debugLines, 1) << "a zero-duration line shows in one frame";
    EXPECT_EQ(f.Frame().drawCalls, 0) << "not drawn unless switched on";
    f.Render().SetDrawDebugLines(true);
    EXPECT_EQ(f.Frame().drawCalls, 1);
    // Longer than the ray's 0.5 s, with drawing still on, so the line ends by its age.
    f.engine.Run(0.6f, 1.0f / 60);
    EXPECT_EQ(f.Frame().debugLines, 0);
}

// Each bad value is dropped on its own: "thick" is no fog mode and 3 is no colour, so both keep
// their defaults and are logged by their path, while the valid fogEnd between them is applied and
// the load still succeeds.
TEST(RenderRecorderTest, BadRenderSettingsKeepTheDefaults) {
    eng::Engine engine;
    eng::LogCapture log;
    ASSERT_TRUE(engine.Scenes().LoadFromText(
        R"({"name": "S", "settings": {"render": {"fog": "thick", "fogEnd": 12, "ambientColor": 3}}, "objects": []})",
        "settings.json"));
    const auto& s = engine.GetSubsystem<eng::RenderSystem>().Settings();
    EXPECT_EQ(s.fog, eng::FogMode::Off);
    EXPECT_FLOAT_EQ(s.fogEnd, 12);
    EXPECT_EQ(s.ambientColor, eng::RenderSettings{}.ambientColor);
    EXPECT_TRUE(log.Contains("settings.render.fog"));
    EXPECT_TRUE(log.Contains("settings.render.ambientColor"));
}

TEST(RenderRecorderTest, ComponentsLoadFromSceneFilesByName) {
    eng::Engine engine;
    ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "S", "objects": [
      {"name": "Cam", "components": [{"type": "eng::Camera", "fieldOfView": 75, "clearFlags": "depthOnly"}]},
      {"name": "Torch", "components": [{"type": "eng::Light", "lightType": "spot", "spotAngle": 40, "intensity": 2}]},
      {"name": "Crate", "components": [{"type": "eng::MeshRenderer", "mesh": {"primitive": "box", "size": [2, 1, 1]},
                                        "materials": ["materials/none.json"]}]}
    ]})",
                                             "names.json") == false)
        << "a missing material file fails the load";
    // The same engine loads again after the failed attempt. The crate's material is now written in
    // place instead of named by a file, and three more component types join.
    ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "S", "objects": [
      {"name": "Cam", "components": [{"type": "eng::Camera", "fieldOfView": 75, "clearFlags": "depthOnly"}]},
      {"name": "Torch", "components": [{"type": "eng::Light", "lightType": "spot", "spotAngle": 40, "intensity": 2}]},
      {"name": "Crate", "components": [{"type": "eng::MeshRenderer", "mesh": {"primitive": "box", "size": [2, 1, 1]},
                                        "materials": [{"color": [1, 0, 0, 1], "texture": "metal"}]}]},
      {"name": "Sign", "components": [{"type": "eng::TextMesh", "text": "12", "anchor": "upperLeft"}]},
      {"name": "Fire", "components": [{"type": "eng::ParticleSystem", "loop": false, "duration": 2}]},
      {"name": "Bolt", "components": [{"type": "eng::TrailRenderer", "time": 0.5, "width": 0.05}]}
    ]})",
                                             "names.json"));
    // The scene holds one component of each type looked up here, so the first found is the one
    // meant.
    auto* cam = eng::FindFirst<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 75);
    EXPECT_EQ(cam->clearFlags, eng::CameraClearFlags::DepthOnly);
    auto* light = eng::FindFirst<eng::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, eng::LightType::Spot);
    EXPECT_EQ(light->spotAngle, 40);
    auto* crate = eng::FindFirst<eng::MeshRenderer>();
    ASSERT_NE(crate, nullptr);
    // The size in the scene text goes into the mesh itself, so it shows in the mesh's bounds and
    // not in a scale on the transform.
    EXPECT_EQ(crate->sharedMesh->GetBounds().Size(), Vector3(2, 1, 1));
    ASSERT_TRUE(crate->SharedMaterial());
    EXPECT_EQ(crate->SharedMaterial()->TextureName(), "metal");
    EXPECT_EQ(eng::FindFirst<eng::TextMesh>()->anchor, eng::TextAnchor::UpperLeft);
    EXPECT_FALSE(eng::FindFirst<eng::ParticleSystem>()->loop);
    EXPECT_EQ(eng::FindFirst<eng::TrailRenderer>()->time, 0.5f);
    // The registry writes the same names back (console get, copies).
    const auto* info = eng::TypeRegistry::Find("eng::Light");
    ASSERT_NE(info, nullptr);
    // The member is called type in code but lightType in scene text, where "type" already names
    // the component's class.
    ASSERT_NE(info->FindField("lightType"), nullptr);
    // Writing turns the enum back into the word the scene text used, so what is written can be
    // read in again.
    EXPECT_EQ(info->FindField("lightType")->write(light), "spot");
    EXPECT_EQ(info->FindField("intensity")->write(light), 2.0);
}

TEST(RenderRecorderTest, OwnMaterialLeavesTheSharedOneAlone) {
    RenderFixture f;
    auto shared = std::make_shared<eng::Material>();
    shared->name = "Wood";
    auto& a = f.Box("A", {0, 0, 5});
    auto& b = f.Box("B", {1, 0, 5});
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // The first call copies the shared material and gives this renderer the copy; later calls
    // return that same copy, so a colour set through it is not lost.
    auto own = a.OwnMaterial();
    own->color = {1, 0, 0, 1};
    EXPECT_EQ(own->name, "Wood (Instance)");
    EXPECT_EQ(a.OwnMaterial(), own) << "made once";
    // The other renderer still points at the shared material, whose colour is still the default
    // white.
    EXPECT_EQ(b.SharedMaterial(), shared);
    EXPECT_EQ(shared->color, eng::Color::White());
}

}  // namespace
