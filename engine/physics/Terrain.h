#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

template <class T>
class TypeBuilder;

// Height field and texture-layer weights of a terrain. The terrain's origin is its (min x, min z)
// corner; heights are fractions of size.y, row by row along z: heights[z * resolution + x].
// Layer weights (alpha maps) are alphamapWidth x alphamapHeight cells along x and z, each holding
// one weight per layer: alphamaps[(y * alphamapWidth + x) * layerCount + layer].
class Terrain {
public:
    static void Describe(TypeBuilder<Terrain>& d);
    static std::shared_ptr<Terrain> LoadAsset(const std::string& path);
    const std::string& AssetPath() const { return m_AssetPath; }

    int resolution = 0;  // height samples per side
    Vector3 size{0};     // width (x), height scale (y), length (z)
    std::vector<float> heights;
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    std::vector<std::string> layers;  // layer names (texture identifiers)
    std::vector<float> alphamaps;

    int LayerCount() const;
    // Height above the origin at a point given relative to the origin, on the collision triangles.
    float HeightAt(float x, float z) const;
    // Block of weights, width * height * LayerCount(), rows along z; cells outside are clamped.
    std::vector<float> GetAlphamaps(int x, int y, int width, int height) const;
    // Weights of the cell under a world point, clamped at the edges; `origin` is the terrain's position.
    std::vector<float> SampleLayerWeights(Vector3 worldPos, Vector3 origin = Vector3(0)) const;
    // Layer with the greatest weight there (the lower one on ties, 0 when all are zero).
    int DominantLayer(Vector3 worldPos, Vector3 origin = Vector3(0)) const;

    // Pads or trims the lists to their stated sizes; returns the problems found.
    std::vector<std::string> Normalize();
    bool IsUsable() const { return resolution >= 2 && size.x > 0 && size.z > 0; }
    unsigned Version() const { return m_Version; }

private:
    float Height(int x, int z) const;
    std::string m_AssetPath;
    unsigned m_Version = 0;
};

}  // namespace eng
