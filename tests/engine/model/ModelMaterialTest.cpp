#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GltfBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"

namespace {
using modeltest::GltfBuilder;

std::vector<std::uint8_t> Png2x2() {
    // Rows bottom first, as PngFile takes them: bottom red, green; top blue, white.
    const std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const std::string path = GltfBuilder::TempDir() + "/pixels.png";
    EXPECT_TRUE(eng::PngFile::Write(path, 2, 2, px));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A unit quad facing the file's +z with a normal-mapped, cut-out material, and a glowing
// see-through triangle as a second primitive of the same mesh.
GltfBuilder TwoMaterials() {
    GltfBuilder b;
    const int pos = b.Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, "VEC3");
    const int nrm = b.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    const int uv = b.Floats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2");
    const int quad = b.UShorts({0, 1, 2, 0, 2, 3}, "SCALAR", true);
    const int tri = b.Floats({0, 0, 1, 1, 0, 1, 0, 1, 1}, "VEC3");
    const int image = b.Bytes(Png2x2());
    b.doc["images"] = {{{"bufferView", image}, {"mimeType", "image/png"}}};
    b.doc["samplers"] = {{{"magFilter", 9728}, {"wrapS", 33071}, {"wrapT", 33071}}};
    b.doc["textures"] = {{{"source", 0}, {"sampler", 0}}, {{"source", 0}}};
    b.doc["materials"] = {{{"name", "Cloth"},
                           {"pbrMetallicRoughness",
                            {{"baseColorFactor", {1, 0.5, 0.25, 1}}, {"baseColorTexture", {{"index", 0}}}}},
                           {"normalTexture", {{"index", 1}}},
                           {"alphaMode", "MASK"},
                           {"alphaCutoff", 0.3},
                           {"doubleSided", true}},
                          {{"name", "Glow"},
                           {"alphaMode", "BLEND"},
                           {"emissiveFactor", {1, 0, 0}},
                           {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 2}}}}}}};
    b.doc["meshes"] = {{{"primitives",
                         {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}},
                           {"indices", quad},
                           {"material", 0}},
                          {{"attributes", {{"POSITION", tri}}}, {"material", 1}}}}}};
    b.Node({{"name", "Sign"}, {"mesh", 0}});
    return b;
}

TEST(ModelMaterials, PrimitivesBecomeSubMeshesWithTheirMaterials) {
    std::string error;
    auto model = eng::ModelAsset::LoadAsset(TwoMaterials().SaveGlb("materials.glb"), &error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->meshes.size(), 1u);
    const eng::Mesh& mesh = *model->meshes[0].mesh;
    ASSERT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.SubMeshTriangles(0).size(), 6u);
    EXPECT_EQ(mesh.SubMeshTriangles(1), (std::vector<std::uint32_t>{4, 6, 5}))
        << "after the quad's vertices, rewound";
    ASSERT_EQ(model->meshes[0].materials.size(), 2u);

    const eng::Material& cloth = *model->meshes[0].materials[0];
    EXPECT_EQ(cloth.name, "Cloth");
    // Linear factors shown as the artist saw them.
    EXPECT_NEAR(cloth.color.r, 1, 1e-4f);
    EXPECT_NEAR(cloth.color.g, 0.7354f, 1e-3f);
    EXPECT_NEAR(cloth.color.b, 0.5371f, 1e-3f);
    EXPECT_FLOAT_EQ(cloth.alphaCutoff, 0.3f);
    EXPECT_EQ(cloth.blend, eng::BlendMode::Opaque);
    EXPECT_TRUE(cloth.doubleSided);
    ASSERT_TRUE(cloth.mainTexture);
    ASSERT_TRUE(cloth.normalMap);
    EXPECT_EQ(cloth.mainTexture->Width(), 2);
    EXPECT_EQ(cloth.mainTexture->GetWrap(), eng::Texture::Wrap::Clamp);
    EXPECT_EQ(cloth.mainTexture->GetFilter(), eng::Texture::Filter::Nearest);
    EXPECT_EQ(cloth.normalMap->GetWrap(), eng::Texture::Wrap::Repeat);
    // Rows bottom to top: the first pixel is the image's bottom left, red.
    EXPECT_EQ(cloth.mainTexture->Pixels()[0], 255);
    EXPECT_EQ(cloth.mainTexture->Pixels()[2], 0);
    EXPECT_EQ(cloth.mainTexture->Pixels()[8 + 2], 255) << "top left, blue";
    // The file's v runs down from the top: its (0, 1), the bottom left, is our (0, 0).
    EXPECT_EQ(mesh.uv[0], eng::Vector2(0, 0));
    EXPECT_EQ(mesh.uv[2], eng::Vector2(1, 1));

    const eng::Material& glow = *model->meshes[0].materials[1];
    EXPECT_EQ(glow.blend, eng::BlendMode::Transparent);
    EXPECT_FLOAT_EQ(glow.emissionColor.r, 2);
    EXPECT_FLOAT_EQ(glow.emissionColor.g, 0);
}

TEST(ModelMaterials, NormalMappedMeshesGetTangentsAlongTheTextureU) {
    auto model = eng::ModelAsset::LoadAsset(TwoMaterials().SaveGlb("materials.glb"));
    ASSERT_TRUE(model);
    const eng::Mesh& mesh = *model->meshes[0].mesh;
    ASSERT_EQ(mesh.tangents.size(), mesh.vertices.size());
    // The quad faces the file's +z, so our -z; u runs along +x, and v (ours, bottom up) along +y,
    // which cross(normal, tangent) reaches only with the sign -1.
    const eng::Vector4 t = mesh.tangents[0];
    EXPECT_NEAR(t.x, 1, 1e-5f);
    EXPECT_NEAR(t.y, 0, 1e-5f);
    EXPECT_NEAR(t.z, 0, 1e-5f);
    EXPECT_NEAR(mesh.normals[0].z, -1, 1e-5f);
    const eng::Vector3 bitangent = glm::cross(mesh.normals[0], eng::Vector3(t)) * t.w;
    EXPECT_NEAR(bitangent.y, 1, 1e-5f);
    // The triangle without normals got them from its faces.
    EXPECT_NEAR(std::fabs(mesh.normals[4].z), 1, 1e-5f);
}

}  // namespace
