#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <filesystem>

#include "GltfBuilder.h"
#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/PngFile.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/XvfbDisplay.h"  // tests/engine/render: the private X display
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

// Mesa keeps a few allocations for the whole process (see the render tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libGLX_mesa.so\n";
}

namespace {
using modeltest::GltfBuilder;

int PinLoaded(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
    return 0;
}

// A single-sided glowing quad, facing +z and wound counter-clockwise as glTF wants (mirrored, it
// faces our -z, the camera), wholly on a bone that the file turns 90 degrees about z around (0, 1, 0).
GltfBuilder BentQuad() {
    GltfBuilder b;
    b.Node({{"name", "Root"}});
    b.Node({{"name", "Bone"}, {"translation", {0, 1, 0}}, {"rotation", {0, 0, 0.70710678, 0.70710678}}}, 0);
    const int pos = b.Floats({-0.2f, 1.5f, 0, 0.2f, 1.5f, 0, 0.2f, 2.5f, 0, -0.2f, 2.5f, 0}, "VEC3");
    const int joints = b.UShorts({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int weights = b.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int idx = b.UShorts({0, 1, 2, 0, 2, 3}, "SCALAR", true);
    b.doc["materials"] = {
        {{"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 0, 1}}}}, {"emissiveFactor", {1, 1, 1}}}};
    b.doc["meshes"] = {{{"primitives",
                         {{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                           {"indices", idx},
                           {"material", 0}}}}}};
    b.Node({{"name", "Quad"}, {"mesh", 0}, {"skin", 0}});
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
    dl_iterate_phdr(&PinLoaded, nullptr);

    engine.Scenes().CreateEmpty("Bent");
    eng::GameObject& cam = eng::CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 1.5f, -5});
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.backgroundColor = eng::Color::Black();
    eng::GameObject& holder = eng::CreateObject("Holder");
    ASSERT_TRUE(holder.AddComponent<eng::Model>().SetModel(BentQuad().SaveGlb("bent.glb")));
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
    backend->Close();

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
    const eng::Vector3 centre = (v[0] + v[1] + v[2] + v[3]) * 0.25f;
    EXPECT_NEAR(centre.x, -1, 1e-4f);
    EXPECT_NEAR(centre.y, 1, 1e-4f);
    EXPECT_GT(luma(centre), 200) << "the bent quad shows, front face towards the camera";
    EXPECT_LT(luma({0, 2, 0}), 20) << "nothing left where the quad was at rest";
}

}  // namespace
