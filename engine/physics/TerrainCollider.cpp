/*
 * Places a Terrain in the world as a collider, using the object's position as the terrain's
 * origin. Shape, triangles, closest point and layer queries all read the grid from Data(), and the
 * triangles follow the same cell split as Terrain::HeightAt, so surface queries and mesh agree.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void TerrainCollider::Describe(TypeBuilder<TerrainCollider>& d) {
    d.Inherit<Collider>();
    d.Field("terrain", &TerrainCollider::terrain);
    d.Field("terrainData", &TerrainCollider::terrainData);
}

void TerrainCollider::OnAfterLoad() {
    if (terrainData) return;  // checked when the asset was loaded
    for (const std::string& problem : terrain.Normalize())
        Log::Error("{}: terrain: {}", gameObject().Path(), problem);
}

std::vector<float> TerrainCollider::SampleLayerWeights(Vector3 worldPos) const {
    return Data().SampleLayerWeights(worldPos, transform().Position());
}

int TerrainCollider::DominantLayer(Vector3 worldPos) const {
    return Data().DominantLayer(worldPos, transform().Position());
}

ColliderShape TerrainCollider::Shape() const {
    ColliderShape s;
    const Terrain& t = Data();
    // A terrain with too few samples or no extent gets the None kind, matching CollectTriangles,
    // which adds nothing for it.
    s.kind = t.IsUsable() ? ColliderShape::Kind::Terrain : ColliderShape::Kind::None;
    s.terrain = &t;
    // The address stays the same when the terrain is normalized again; the version is what makes
    // the shape differ.
    s.dataVersion = t.Version();
    s.halfExtents = t.size * 0.5f;
    s.scale = Vector3(static_cast<float>(t.resolution));
    return s;
}

void TerrainCollider::WorldPose(Vector3& position, Quaternion& rotation) const {
    position = transform().Position();
    // The object's rotation is ignored, because the height lookups subtract only the position and
    // work along the world axes.
    rotation = Quat::Identity();
}

void TerrainCollider::CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const Terrain& t = Data();
    if (!t.IsUsable()) return;
    const Vector3 origin = transform().Position();
    const int res = t.resolution;
    // Indices start after the vertices already in the list, so several colliders can append to the
    // same one.
    const int base = static_cast<int>(vertices.size());
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            const float lx = static_cast<float>(x) * t.size.x / (res - 1),
                        lz = static_cast<float>(z) * t.size.z / (res - 1);
            vertices.push_back(origin + Vector3(lx, t.HeightAt(lx, lz), lz));
        }
    auto at = [&](int x, int z) { return base + z * res + x; };
    for (int z = 0; z + 1 < res; ++z)
        for (int x = 0; x + 1 < res; ++x) {
            // Both triangles share the (x+1, z)-(x, z+1) edge and wind to face up. With res 3 and
            // base 0 the first cell gives 0, 3, 1 and 1, 3, 4.
            for (int i : {at(x, z), at(x, z + 1), at(x + 1, z)}) indices.push_back(i);
            for (int i : {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)}) indices.push_back(i);
        }
}

Vector3 TerrainCollider::ClosestPoint(Vector3 point) const {
    const Terrain& t = Data();
    const Vector3 origin = transform().Position();
    // The max keeps the clamp range in order if the size is negative.
    const float x = Mathf::Clamp(point.x - origin.x, 0.0f, std::max(t.size.x, 0.0f));
    const float z = Mathf::Clamp(point.z - origin.z, 0.0f, std::max(t.size.z, 0.0f));
    // Goes straight up or down to the surface at the clamped x and z, rather than searching the
    // slopes around it.
    return origin + Vector3(x, t.HeightAt(x, z), z);
}

ENG_REGISTER_TYPE(TerrainCollider, "eng::TerrainCollider");

}  // namespace eng
