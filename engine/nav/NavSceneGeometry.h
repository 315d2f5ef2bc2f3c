#pragma once
#include "engine/nav/NavGeometry.h"

namespace eng {

class Scene;

// The geometry a scene's nav mesh is made of: the triangles of its static, solid, enabled
// colliders on the given layers, without a rigid body (kinematic ones are moved by something).
// Objects that carry a NavObstacle, a NavAgent or a CharacterController, and everything below
// them, are left out: a door is carved while closed instead of baked in for good, and the ghost
// and the player are not ground to walk on.
class NavSceneGeometry {
public:
    static NavGeometry Gather(const Scene& scene, unsigned layerMask);
    // Whether the scene asks for navigation: a "navigation" settings object or any agent.
    static bool Wanted(const Scene& scene);
};

}  // namespace eng
