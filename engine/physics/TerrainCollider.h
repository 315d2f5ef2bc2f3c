#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Terrain.h"

namespace eng {

// Height-field collider placed at its object's position (the terrain's corner); rotation and
// scale of the object do not apply, as with terrains generally. The data is either inline
// ("terrain": {...}) or a shared asset ("terrainData": {"asset": "terrains/x.json"}).
class TerrainCollider : public Collider {
public:
    static void Describe(TypeBuilder<TerrainCollider>& d);

    Terrain terrain;
    std::shared_ptr<Terrain> terrainData;

    const Terrain& Data() const { return terrainData ? *terrainData : terrain; }
    std::vector<float> SampleLayerWeights(Vector3 worldPos) const;
    int DominantLayer(Vector3 worldPos) const;

    ColliderShape Shape() const override;
    void WorldPose(Vector3& position, Quaternion& rotation) const override;
    void CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    Vector3 ClosestPoint(Vector3 point) const override;

    void OnAfterLoad() override;
};

}  // namespace eng
