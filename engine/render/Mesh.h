#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/math/Math.h"
#include "engine/render/GpuSlot.h"

namespace eng {

// Triangle mesh with one index list per sub-mesh (one material each). Triangles are clockwise seen
// from their front, as everywhere in this left-handed world.
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    // Optional: xyz along +u, w the handedness of the bitangent (empty without normal mapping).
    std::vector<Vector4> tangents;
    // Optional, for skinned meshes: four joint indices and weights per vertex (both empty or both full).
    std::vector<std::array<std::uint16_t, 4>> boneIndices;
    std::vector<Vector4> boneWeights;
    std::vector<std::vector<std::uint32_t>> subMeshes;

    int SubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    const std::vector<std::uint32_t>& SubMeshTriangles(int index) const;
    // Every sub-mesh's triangles, in sub-mesh order (what a mesh collider's triangle index counts).
    std::vector<std::uint32_t> Triangles() const;
    int TriangleCount() const;
    // Where sub-mesh `index` begins in Triangles(), in indices (the count of all for index ==
    // SubMeshCount()); kept until the next MarkChanged, so draws do not add it up every frame.
    std::uint32_t SubMeshStart(int index) const;

    const Bounds& GetBounds() const { return m_Bounds; }
    void RecalculateBounds();
    void RecalculateNormals();
    // Tangents from the texture coordinates (for normal maps); needs normals and uv.
    void RecalculateTangents();
    bool IsSkinned() const { return !boneIndices.empty() && boneIndices.size() == vertices.size(); }
    // Call after editing the arrays so the GPU copy follows; also recomputes the bounds.
    void MarkChanged();
    unsigned Version() const { return m_Version; }
    GpuSlot& Gpu() const { return m_Gpu; }

    // Built-in shapes, centred on the origin, `size` being the size of their bounding box:
    // "box" (default 1x1x1), "sphere" (1), "cylinder" (1x2x1, along y), "capsule" (1x2x1, along y),
    // "plane" (1x1 on xz, facing +y), "quad" (1x1 on xy, facing -z). Null for an unknown name.
    // Shared: do not edit a primitive in place, copy it.
    static std::shared_ptr<Mesh> Primitive(const std::string& shape, Vector3 size = Vector3(0));
    static Vector3 DefaultSize(const std::string& shape);
    static bool IsPrimitiveName(const std::string& shape);
    // Wavefront OBJ under content/ (converted from right-handed by mirroring z); cached.
    static std::shared_ptr<Mesh> LoadAsset(const std::string& path);
    static std::shared_ptr<Mesh> ParseObj(const std::string& text, const std::string& origin,
                                          std::string* error);

    const std::string& AssetPath() const { return m_AssetPath; }
    const std::string& PrimitiveShape() const { return m_Primitive; }
    Vector3 PrimitiveSize() const { return m_PrimitiveSize; }

private:
    Bounds m_Bounds;
    unsigned m_Version = 1;
    mutable std::vector<std::uint32_t> m_Starts;  // SubMeshStart's answers for m_StartsVersion
    mutable unsigned m_StartsVersion = 0;
    mutable GpuSlot m_Gpu;
    std::string m_AssetPath, m_Primitive;
    Vector3 m_PrimitiveSize{0};
};

// Scene form: "box", "meshes/lamp.obj", {"primitive": "box", "size": [2, 3, 0.2]} or {"asset": path}.
template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Mesh>& v, LoadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<Mesh>& v);
};

}  // namespace eng
