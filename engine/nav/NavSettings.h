#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace eng {

// How the nav mesh is voxelised, and the agent it is made for. A scene sets them in its
// "navigation" settings object; anything missing or bad falls back to the default.
struct NavSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;   // degrees
    float cellSize = 0.125f;  // a quarter of the radius: walls are kept exactly one radius away
    float cellHeight = 0.1f;
    int tileSize = 64;         // cells along one side of a tile (8 m)
    int maxObstacles = 256;    // obstacles carving at the same time
    unsigned layerMask = ~0u;  // collider layers that make up the mesh

    // Reads `j` (the scene's "navigation" object); every bad value is logged with `origin` and
    // replaced by its default.
    static NavSettings FromJson(const nlohmann::json& j, const std::string& origin);
    // Every value within what FromJson accepts (a cache file's settings are checked with it).
    bool InRange() const;
};

}  // namespace eng
