#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/SceneManager.h"

namespace navtest {

// A 20 m x 20 m floor whose top is at y = 0.
inline void AddFloor(eng::NavGeometry& g, float half = 10) {
    g.AddBox({0, -0.1f, 0}, {half * 2, 0.2f, half * 2});
}

// Floor with a 10 m wall across the middle (x -5..5, z -0.2..0.2).
inline eng::NavGeometry FloorWithWall() {
    eng::NavGeometry g;
    AddFloor(g);
    g.AddBox({0, 1, 0}, {10, 2, 0.4f});
    return g;
}

// Two rooms side by side (x -10..0 and 0..10, z -5..5) with a 2 m doorway at z = 0 in the wall
// between them, and outer walls all round.
inline eng::NavGeometry TwoRooms() {
    eng::NavGeometry g;
    g.AddBox({0, -0.1f, 0}, {20, 0.2f, 10});
    g.AddBox({0, 1, -3}, {0.3f, 2, 4});  // z -5..-1
    g.AddBox({0, 1, 3}, {0.3f, 2, 4});   // z 1..5
    g.AddBox({0, 1, -5.1f}, {20.4f, 2, 0.2f});
    g.AddBox({0, 1, 5.1f}, {20.4f, 2, 0.2f});
    g.AddBox({-10.1f, 1, 0}, {0.2f, 2, 10});
    g.AddBox({10.1f, 1, 0}, {0.2f, 2, 10});
    return g;
}

inline std::unique_ptr<eng::NavMesh> Build(const eng::NavGeometry& g, const eng::NavSettings& s = {}) {
    std::string error;
    auto mesh = eng::NavMeshBuilder::Build(g, s, &error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// An empty scene whose navigation runs on the given geometry.
inline eng::Navigation& UseMesh(eng::Engine& engine, const eng::NavGeometry& g) {
    engine.Scenes().CreateEmpty("NavTest");
    eng::Navigation& nav = engine.GetSubsystem<eng::Navigation>();
    nav.SetMesh(Build(g));
    return nav;
}

}  // namespace navtest
