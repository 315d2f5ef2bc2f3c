/*
 * Checks mesh building from three sources: built-in primitives, OBJ text and scene JSON, and then
 * the table of sub-mesh starts used for drawing. The geometry tests recompute face normals from
 * the triangle indices and compare them with the stored vertex normals, which ties winding,
 * normals and the left-handed world together. Loading tests expect a null mesh plus a message on
 * bad input. The last test edits sub-meshes directly and calls MarkChanged after each edit before
 * it asks for starts again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace {

using eng::Vector3;

TEST(MeshTest, PrimitivesHaveTheirSizeAndFaceOutwards) {
    struct Case {
        const char* shape;
        Vector3 size;
    };
    // Flat shapes have a zero in one axis, y for the plane and z for the quad, and their bounds
    // must be flat there too. The uneven sizes catch a scale applied to the wrong axis.
    const Case cases[] = {{"box", {1, 1, 1}},
                          {"box", {8, 3, 0.2f}},
                          {"sphere", {1, 1, 1}},
                          {"sphere", {2, 1, 3}},
                          {"cylinder", {1, 2, 1}},
                          {"capsule", {1, 2, 1}},
                          {"capsule", {0.6f, 1.8f, 0.6f}},
                          {"plane", {4, 0, 2}},
                          {"quad", {1, 2, 0}}};
    for (const auto& c : cases) {
        auto m = eng::Mesh::Primitive(c.shape, c.size);
        ASSERT_TRUE(m) << c.shape;
        const std::string what = std::string(c.shape) + " " + eng::ToString(c.size);
        const Vector3 size = m->GetBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f) << what;
        EXPECT_NEAR(size.y, c.size.y, 1e-4f) << what;
        EXPECT_NEAR(size.z, c.size.z, 1e-4f) << what;
        // These two are assertions because the winding check below indexes normals with vertex
        // indices.
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        const auto tris = m->Triangles();
        ASSERT_EQ(tris.size() % 3, 0u);
        int inward = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            // The largest of the three indices is tested before any of them is used, so a bad
            // index ends the test instead of reading past the array.
            ASSERT_LT(std::max({tris[i], tris[i + 1], tris[i + 2]}), m->vertices.size()) << what;
            const Vector3 a = m->vertices[tris[i]], b = m->vertices[tris[i + 1]],
                          cc = m->vertices[tris[i + 2]];
            // For a = (0,0,0), b = (0,1,0), cc = (1,0,0) this gives (0,0,-1): up, then right, is
            // clockwise for a viewer looking along +z. The length is twice the triangle's area, so
            // a near-zero one has no usable direction.
            const Vector3 face = glm::cross(b - a, cc - a);
            if (glm::length(face) < 1e-9f) continue;  // pole slivers
            // Clockwise seen from the front: the face normal agrees with the vertex normals.
            if (glm::dot(face, m->normals[tris[i]] + m->normals[tris[i + 1]] + m->normals[tris[i + 2]]) <= 0)
                ++inward;
        }
        EXPECT_EQ(inward, 0) << what;
        for (const Vector3& n : m->normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f) << what;
    }
    // Equal shape and size must give the same mesh object, not just equal contents.
    EXPECT_EQ(eng::Mesh::Primitive("box", {2, 2, 2}), eng::Mesh::Primitive("box", {2, 2, 2})) << "shared";
    EXPECT_EQ(eng::Mesh::Primitive("torus"), nullptr);
    // The quad faces the camera that looks along +z at it.
    EXPECT_EQ(eng::Mesh::Primitive("quad")->normals[0], Vector3(0, 0, -1));
}

TEST(MeshTest, ObjFilesLoadWithSubMeshesAndMirroredZ) {
    // The second face counts back from the latest vertex: with four vertices, -4, -2 and -1 mean
    // 1, 3 and 4. Its corners then repeat position, uv and normal triples of the first face, so
    // the mesh should need no more than four vertices.
    const char* obj = R"(# two materials
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
usemtl a
f 1/1/1 2/2/1 3/3/1 4/4/1
usemtl b
f -4/1/1 -2/3/1 -1/4/1
)";
    std::string err;
    auto m = eng::Mesh::ParseObj(obj, "two.obj", &err);
    ASSERT_TRUE(m) << err;
    ASSERT_EQ(m->SubMeshCount(), 2);
    EXPECT_EQ(m->SubMeshTriangles(0).size(), 6u) << "the quad is split into two triangles";
    EXPECT_EQ(m->SubMeshTriangles(1).size(), 3u);
    // Two triangles from the quad plus one from the second material.
    EXPECT_EQ(m->TriangleCount(), 3);
    EXPECT_EQ(m->vertices.size(), 4u) << "shared corners are one vertex";
    EXPECT_EQ(m->normals[0], Vector3(0, 0, -1)) << "right-handed file, left-handed world";
    // The face seen from its front (now -z) is clockwise.
    const auto& t = m->SubMeshTriangles(0);
    // Mirroring z alone would turn the winding inside out, so this checks the face direction
    // separately from the stored normal.
    const Vector3 face =
        glm::cross(m->vertices[t[1]] - m->vertices[t[0]], m->vertices[t[2]] - m->vertices[t[0]]);
    EXPECT_LT(face.z, 0);
}

TEST(MeshTest, BrokenObjFilesSayWhere) {
    // Messages carry the file name passed in and a line number counted from 1. The text without
    // faces has no single line to blame, so only the words are expected.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"v 0 0 0\nf 1 2 3\n", "two.obj:2: face index out of range"},
                 {"v 0 0\n", "two.obj:1: bad vertex"},
                 {"v 0 0 0\nv 1 0 0\nf 1 2\n", "two.obj:3: face with fewer than three corners"},
                 {"# nothing\n", "no faces"}};
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(eng::Mesh::ParseObj(c.text, "two.obj", &err), nullptr) << c.text;
        // The search is for a part of the message, so more text around it is allowed.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(MeshTest, SceneFormsOfAMesh) {
    struct Case {
        const char* json;
        const char* shape;  // null: an error
    };
    // A plain string can be a shape name or a file path; an unknown shape, a missing file and a
    // number must each leave the pointer empty and add exactly one error.
    const Case cases[] = {{R"("sphere")", "sphere"},
                          {R"({"primitive": "box", "size": [2, 3, 4]})", "box"},
                          {R"({"primitive": "cone"})", nullptr},
                          {R"("meshes/missing.obj")", nullptr},
                          {R"(12)", nullptr}};
    for (const auto& c : cases) {
        eng::LogCapture quiet;
        eng::LoadContext ctx;
        std::shared_ptr<eng::Mesh> m;
        eng::FieldTraits<std::shared_ptr<eng::Mesh>>::Read(nlohmann::json::parse(c.json), m, ctx);
        if (c.shape) {
            ASSERT_TRUE(m) << c.json;
            EXPECT_EQ(m->PrimitiveShape(), c.shape);
            EXPECT_TRUE(ctx.errors.empty());
        } else {
            EXPECT_FALSE(m) << c.json;
            EXPECT_EQ(ctx.errors.size(), 1u) << c.json;
        }
    }
    auto box = eng::Mesh::Primitive("box", {2, 3, 4});
    // JSON numbers compare by value, so a size written as 2.0 equals the 2 parsed here.
    EXPECT_EQ(eng::FieldTraits<std::shared_ptr<eng::Mesh>>::Write(box),
              nlohmann::json::parse(R"({"primitive": "box", "size": [2, 3, 4]})"));
}

}  // namespace

// Draws find a sub-mesh's first index from a cached table: it must follow edits made known by
// MarkChanged, sub-meshes added and removed included, and never read past its end.
TEST(MeshTest, SubMeshStartsFollowEdits) {
    eng::Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The lengths are 3, 6 and 0, so the starts are 0, 3 and 9 and the total is 9.
    mesh.subMeshes = {{0, 1, 2}, {0, 2, 1, 0, 1, 2}, {}};
    mesh.MarkChanged();
    struct Case {
        int index;
        std::uint32_t start;
    };
    // The empty sub-mesh 2 starts at the total, the same as any index past the end. A negative
    // index gives 0.
    for (const Case& c : std::initializer_list<Case>{{0, 0}, {1, 3}, {2, 9}, {3, 9}, {-1, 0}, {7, 9}})
        EXPECT_EQ(mesh.SubMeshStart(c.index), c.start) << c.index;

    // The lengths become 6, 6, 0 and 3: starts move to 0, 6, 12 and 12, and index 4, one past the
    // last, gives the total of 15.
    mesh.subMeshes[0] = {0, 1, 2, 2, 1, 0};
    mesh.subMeshes.push_back({0, 1, 2});
    mesh.MarkChanged();
    for (const Case& c : std::initializer_list<Case>{{0, 0}, {1, 6}, {2, 12}, {3, 12}, {4, 15}})
        EXPECT_EQ(mesh.SubMeshStart(c.index), c.start) << c.index;

    // Only the first sub-mesh with its 6 indices is left, so index 2, which had a start of 12
    // before, must now give the shorter total.
    mesh.subMeshes.resize(1);
    mesh.MarkChanged();
    EXPECT_EQ(mesh.SubMeshStart(1), 6u);
    EXPECT_EQ(mesh.SubMeshStart(2), 6u);  // past the end: the end
}
