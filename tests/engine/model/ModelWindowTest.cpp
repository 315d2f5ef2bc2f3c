/*
 * Draws models in a real window on a private X display and judges the result by pixel brightness.
 * Each scene is set up in an engine with an open desktop backend, run for some frames of pumping
 * events, stepping and presenting, and then captured as a picture. Generated quads test GPU
 * skinning against the CPU result and the direction of normal maps; the shipped ghost, arms and
 * pistol are checked for being visible where expected. Without a usable display the tests skip
 * instead of failing.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "GltfBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/PngFile.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/XvfbDisplay.h"  // tests/engine/render: the private X display
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/WindowShot.h"

// Mesa keeps a few allocations for the whole process (see the render tests).
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this hook up by name, so it needs C linkage and has to stay outside the
    // unnamed namespace. Each line of the string ignores leaks whose stack passes through that
    // library.
    return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libGLX_mesa.so\n";
}

namespace {
using modeltest::GltfBuilder;

// A single-sided glowing quad, facing +z and wound counter-clockwise as glTF wants (mirrored, it
// faces our -z, the camera), wholly on a bone that the file turns 90 degrees about z around (0, 1, 0).
GltfBuilder BentQuad() {
    GltfBuilder b;
    b.Node({{"name", "Root"}});
    // The quaternion is the 90 degree turn about z. It is the node's resting rotation, so the mesh
    // is bent without any clip or Animator.
    b.Node({{"name", "Bone"}, {"translation", {0, 1, 0}}, {"rotation", {0, 0, 0.70710678, 0.70710678}}}, 0);
    // A quad 0.4 wide and 1 high around (0, 2). Turned about (0, 1), it lies around (-1, 1), so
    // the bent and unbent places do not overlap.
    const int pos = b.Floats({-0.2f, 1.5f, 0, 0.2f, 1.5f, 0, 0.2f, 2.5f, 0, -0.2f, 2.5f, 0}, "VEC3");
    const int joints = b.UShorts({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int weights = b.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int idx = b.UShorts({0, 1, 2, 0, 2, 3}, "SCALAR", true);
    // Black base colour with full emission: the quad shows white without a light, so its
    // brightness depends only on where it is drawn.
    b.doc["materials"] = {
        {{"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 0, 1}}}}, {"emissiveFactor", {1, 1, 1}}}};
    b.doc["meshes"] = {{{"primitives",
                         {{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                           {"indices", idx},
                           {"material", 0}}}}}};
    b.Node({{"name", "Quad"}, {"mesh", 0}, {"skin", 0}});
    // The second matrix only moves by -1 in y and leaves out the bone's rotation. The bind pose is
    // therefore straight, and the node's turn shows up as a bend.
    const int ibm = b.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,  //
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                             "MAT4");
    b.doc["skins"] = {{{"joints", {0, 1}}, {"inverseBindMatrices", ibm}}};
    return b;
}

TEST(ModelWindowTest, GpuSkinningBendsTheMeshWhereTheCpuSays) {
    XvfbDisplay x;
    if (!x.Ok()) GTEST_SKIP() << x.Reason();
    eng::Engine engine;
    auto backend = eng::CreateDesktopBackend();
    ASSERT_TRUE(backend);
    std::string error;
    ASSERT_TRUE(backend->Open({}, &error)) << error;
    testsupport::PinGlDriver();

    engine.Scenes().CreateEmpty("Bent");
    eng::GameObject& cam = eng::CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 1.5f, -5});
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.backgroundColor = eng::Color::Black();
    eng::GameObject& holder = eng::CreateObject("Holder");
    ASSERT_TRUE(holder.AddComponent<eng::Model>().SetModel(BentQuad().SaveGlb("bent.glb")));
    // Events, step, present: the same order on each pass, and the screenshot below is taken only
    // after the last picture has been presented.
    for (int i = 0; i < 3; ++i) {
        backend->PumpEvents();
        engine.Step(1.0f / 60);
        backend->Present();
    }
    const std::string shot = (std::filesystem::temp_directory_path() / "gloamwick-bent-quad.png").string();
    ASSERT_TRUE(backend->Screenshot(shot));
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(eng::PngFile::Read(shot, w, h, px));
    std::filesystem::remove(shot);
    // The pixels are in memory by now. The engine and its objects live on, so the camera and the
    // renderer can still be queried after the window is closed.
    backend->Close();

    // Mean of red, green and blue, 0 to 255, at the pixel where a world point lands, or -1 when it
    // falls outside the picture. Pixels are four bytes each and the fourth is left out.
    auto luma = [&](eng::Vector3 world) {
        const eng::Vector3 s = camera.WorldToScreenPoint(world);
        const int sx = static_cast<int>(s.x), sy = static_cast<int>(s.y);
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) return -1;
        const std::uint8_t* p = &px[(static_cast<size_t>(sy) * w + sx) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    };
    // The CPU says where the quad went: its centre (0, 2) turned about the bone at (0, 1).
    auto* r = holder.FindPath("Quad")->GetComponent<eng::SkinnedMeshRenderer>();
    const auto v = r->SkinnedVertices();
    ASSERT_EQ(v.size(), 4u);
    // The average of the four corners is the centre whatever their order. One metre above the
    // bone, (0, 1) turns to (-1, 0), which gives (-1, 1).
    const eng::Vector3 centre = (v[0] + v[1] + v[2] + v[3]) * 0.25f;
    EXPECT_NEAR(centre.x, -1, 1e-4f);
    EXPECT_NEAR(centre.y, 1, 1e-4f);
    EXPECT_GT(luma(centre), 200) << "the bent quad shows, front face towards the camera";
    EXPECT_LT(luma({0, 2, 0}), 20) << "nothing left where the quad was at rest";
}

// A quad facing the camera whose normal map tilts every normal by 45 degrees towards the texture's
// +u (red) or +v (green), lit by a sun grazing along that way: lit only if the tangents and their
// handedness follow the texture. Without the map the quad faces away from that sun.
struct TiltCase {
    const char* name;
    std::uint8_t r, g;          // the normal map's one pixel (blue 0.7)
    eng::Vector3 lightTravels;  // the sun's direction of travel
};

// Builds the quad with a one-pixel normal map, or with no map at all when tilt is null. The mesh
// has no TANGENT attribute, so tangents can only come from the positions and texture coordinates.
GltfBuilder TiltedQuad(const TiltCase* tilt) {
    GltfBuilder b;
    const int pos = b.Floats({-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}, "VEC3");
    const int nrm = b.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    // Texture coordinates start at the image's top left, so the corner (-1, 1) gets (0, 0) and the
    // one below it (0, 1).
    const int uv = b.Floats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2");
    const int idx = b.UShorts({0, 1, 2, 0, 2, 3}, "SCALAR", true);
    nlohmann::json material = {
        {"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, 1}}, {"roughnessFactor", 1}}}};
    if (tilt) {
        const std::string png = GltfBuilder::TempDir() + "/tilt.png";
        // A component of 0.7 is encoded as 0.85, and 0.85 * 255 rounds to 217; 128 stands for no
        // tilt. The file is read back into the model's buffer at once, so the next case may
        // overwrite it.
        EXPECT_TRUE(eng::PngFile::Write(png, 1, 1, {tilt->r, tilt->g, 217, 255}));
        std::ifstream in(png, std::ios::binary);
        const int view = b.Bytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        b.doc["images"] = {{{"bufferView", view}, {"mimeType", "image/png"}}};
        b.doc["textures"] = {{{"source", 0}}};
        material["normalTexture"] = {{"index", 0}};
    }
    b.doc["materials"] = {material};
    b.doc["meshes"] = {{{"primitives",
                         {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}},
                           {"indices", idx},
                           {"material", 0}}}}}};
    b.Node({{"name", "Quad"}, {"mesh", 0}});
    return b;
}

// Renders one case in an engine and window of its own and gives the brightness of the middle
// pixel, or -1 on failure. It returns a value, and gtest's ASSERT macros need a void function, so
// failures are recorded with ADD_FAILURE and EXPECT.
float LitMiddle(const TiltCase& c, bool withMap) {
    eng::Engine engine;
    auto backend = eng::CreateDesktopBackend();
    std::string error;
    if (!backend || !backend->Open({}, &error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    testsupport::PinGlDriver();
    engine.Scenes().CreateEmpty("Tilt");
    eng::GameObject& cam = eng::CreateObject("Camera");
    cam.transform().SetPosition({0, 0, -3});
    cam.AddComponent<eng::Camera>().backgroundColor = eng::Color::Black();
    eng::GameObject& sun = eng::CreateObject("Sun");
    // The sun stands at the origin, so looking at the point lightTravels is the same as facing in
    // that direction.
    sun.transform().LookAt(c.lightTravels);
    sun.AddComponent<eng::Light>().type = eng::LightType::Directional;
    eng::GameObject& holder = eng::CreateObject("Holder");
    // Four distinct names, such as "tilt_u_map.glb", so no case can pick up another's model.
    const std::string file = std::string("tilt_") + c.name + (withMap ? "_map" : "_flat") + ".glb";
    EXPECT_TRUE(holder.AddComponent<eng::Model>().SetModel(TiltedQuad(withMap ? &c : nullptr).SaveGlb(file)));
    for (int i = 0; i < 3; ++i) {
        backend->PumpEvents();
        engine.Step(1.0f / 60);
        backend->Present();
    }
    const std::string shot =
        (std::filesystem::temp_directory_path() / ("gloamwick-" + file + ".png")).string();
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    EXPECT_TRUE(backend->Screenshot(shot));
    EXPECT_TRUE(eng::PngFile::Read(shot, w, h, px));
    std::filesystem::remove(shot);
    backend->Close();
    // The EXPECT checks above do not stop the function, so an unread picture has to be caught
    // before it is indexed.
    if (px.empty()) return -1;
    const std::uint8_t* p = &px[(static_cast<size_t>(h / 2) * w + w / 2) * 4];
    return (p[0] + p[1] + p[2]) / 3.0f;
}

TEST(ModelWindowTest, NormalMapsTiltAlongTheTextureAxes) {
    XvfbDisplay x;
    if (!x.Ok()) GTEST_SKIP() << x.Reason();
    // Encoded 0.5 + 0.5 * (0.7, 0, 0.7): tilted towards +u; or towards +v. The quad's +u is our +x
    // and its +v our +y, so the sun must travel towards -x, or -y.
    const TiltCase cases[] = {{"u", 217, 128, {-1, 0, 0}}, {"v", 128, 217, {0, -1, 0}}};
    for (const TiltCase& c : cases) {
        // Flat, the normal is at right angles to the sunlight and gets almost nothing. Tilted by
        // 45 degrees towards the sun, the cosine is about 0.7. Were a tangent or its handedness
        // reversed, the normal would lean away and the quad would stay dark.
        const float flat = LitMiddle(c, false), mapped = LitMiddle(c, true);
        EXPECT_LT(flat, 30) << c.name << ": the sun grazes the flat quad";
        EXPECT_GT(mapped, flat + 60) << c.name << ": the tilted normals face the sun";
    }
}

// The shipped models in a window: the ghost caught in a flashlight, the first-person arms holding
// the pistol. GLOAMWICK_RENDER_SHOTS=dir keeps the pictures for a look.
class ShippedModelWindowTest : public ::testing::Test {
protected:
    // The display has to exist before the backend opens a window on it. A skip or a failed ASSERT
    // here leaves the test body out.
    void SetUp() override {
        m_X.emplace();
        if (!m_X->Ok()) GTEST_SKIP() << m_X->Reason();
        m_Backend = eng::CreateDesktopBackend();
        ASSERT_TRUE(m_Backend);
        std::string error;
        ASSERT_TRUE(m_Backend->Open({}, &error)) << error;
        testsupport::PinGlDriver();
        engine.Scenes().CreateEmpty("Shipped");
    }
    void TearDown() override {
        // Runs after a skipped SetUp too, when no backend was made.
        if (m_Backend) m_Backend->Close();
    }
    eng::Camera& CameraAt(eng::Vector3 at, eng::Vector3 lookAt) {
        eng::GameObject& cam = eng::CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition(at);
        cam.transform().LookAt(lookAt);
        auto& c = cam.AddComponent<eng::Camera>();
        c.backgroundColor = eng::Color::Black();
        // Close enough to keep the arms, which are placed at the camera itself, from being cut
        // away.
        c.nearClipPlane = 0.05f;
        // The flashlight, held at the eye.
        auto& l = cam.AddComponent<eng::Light>();
        l.type = eng::LightType::Spot;
        l.range = 12;
        l.intensity = 2;
        l.spotAngle = 40;
        return c;
    }
    // Gives the object an Animator with a single state that plays the named clip of the model. An
    // ASSERT that fails here leaves only this helper; the calling test is marked as failed but
    // carries on.
    void Animate(eng::GameObject& o, const std::string& model, const std::string& clip) {
        const std::string text =
            nlohmann::json{
                {"layers",
                 {{{"name", "Base Layer"}, {"states", {{{"name", clip}, {"clip", model + "#" + clip}}}}}}}}
                .dump();
        const std::string path = GltfBuilder::Write(clip + ".controller.json",
                                                    std::vector<std::uint8_t>(text.begin(), text.end()));
        ASSERT_TRUE(o.AddComponent<eng::Animator>().SetController(path));
    }
    // Mean brightness of the middle of the picture and of its left and right edges.
    struct Picture {
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
        // Averages a rectangle whose right and upper limits are not included. It is clipped to the
        // picture, and an empty rectangle or picture gives 0 instead of dividing by zero.
        float Mean(int x0, int y0, int x1, int y1) const {
            double sum = 0;
            int n = 0;
            for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(w, x1); ++x, ++n) {
                    const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                    sum += (p[0] + p[1] + p[2]) / 3.0;
                }
            return n ? static_cast<float>(sum / n) : 0;
        }
    };
    Picture Shot(const std::string& name) {
        // Twenty frames are a third of a second, so the clip is already posing the model when the
        // picture is taken.
        for (int i = 0; i < 20; ++i) {
            m_Backend->PumpEvents();
            engine.Step(1.0f / 60);
            m_Backend->Present();
        }
        Picture p;
        EXPECT_TRUE(testsupport::TakeWindowShot(*m_Backend, name, p.w, p.h, p.px));
        return p;
    }
    // Members are destroyed in reverse order: backend, engine, display. The display thus outlives
    // the window on it. It is optional so that it starts in SetUp, where the test can still be
    // skipped.
    std::optional<XvfbDisplay> m_X;
    eng::Engine engine;
    std::unique_ptr<eng::DesktopBackend> m_Backend;
};

TEST_F(ShippedModelWindowTest, GhostInTheFlashlight) {
    CameraAt({0, 1.4f, -3.2f}, {0, 1.1f, 0});
    eng::GameObject& ghost = eng::CreateObject("Ghost");
    ghost.transform().SetEulerAngles({0, 180, 0});  // facing the camera
    ASSERT_TRUE(ghost.AddComponent<eng::Model>().SetModel("models/ghost.glb"));
    Animate(ghost, "models/ghost.glb", "Idle");
    const Picture p = Shot("gloamwick-ghost-flashlight.png");
    // The middle fifth of the width over the middle half of the height, set against the outer
    // tenth on either side. With edges at 10 the middle must exceed 35; for darker edges, below
    // about 7, the floor of 25 decides.
    const float middle = p.Mean(p.w * 2 / 5, p.h / 4, p.w * 3 / 5, p.h * 3 / 4);
    const float edges = (p.Mean(0, 0, p.w / 10, p.h) + p.Mean(p.w * 9 / 10, 0, p.w, p.h)) / 2;
    EXPECT_GT(middle, 25) << "the lit figure";
    EXPECT_GT(middle, edges * 3 + 5) << "against the dark around it";
}

TEST_F(ShippedModelWindowTest, ArmsHoldThePistol) {
    CameraAt({0, 1.6f, 0}, {0, 1.6f, 1});
    eng::GameObject& arms = eng::CreateObject("Arms");
    // The same point as the camera, so the arms model has its origin at the eye.
    arms.transform().SetPosition({0, 1.6f, 0});
    ASSERT_TRUE(arms.AddComponent<eng::Model>().SetModel("models/arms.glb"));
    Animate(arms, "models/arms.glb", "Pistol_Idle");
    eng::GameObject* socket = arms.FindDeepChild("Socket_R");
    ASSERT_NE(socket, nullptr);
    // Made a child of the hand's socket with no offset of its own, so the socket alone sets the
    // grip and the pistol follows the animated hand.
    eng::GameObject& pistol = eng::CreateObject("Pistol", socket);
    ASSERT_TRUE(pistol.AddComponent<eng::Model>().SetModel("models/pistol.glb"));
    ASSERT_NE(pistol.FindDeepChild("Muzzle"), nullptr);
    // A lamp beside the player: the flashlight at the eye points past the hands.
    eng::GameObject& lamp = eng::CreateObject("Lamp");
    lamp.transform().SetPosition({0.5f, 1.9f, 0.3f});
    auto& light = lamp.AddComponent<eng::Light>();
    light.type = eng::LightType::Point;
    light.range = 3;
    light.intensity = 1.5f;
    const Picture p = Shot("gloamwick-arms-pistol.png");
    // Held low and to the right: the lower right quarter shows them, the upper left stays dark.
    const float lowerRight = p.Mean(p.w / 2, 0, p.w, p.h / 2);
    const float upperLeft = p.Mean(0, p.h * 3 / 4, p.w / 4, p.h);
    EXPECT_GT(lowerRight, 10);
    // Relative to the dark corner, so overall brightness alone cannot pass: with 5 there, more
    // than 13 is needed here.
    EXPECT_GT(lowerRight, upperLeft * 2 + 3);
}

}  // namespace
