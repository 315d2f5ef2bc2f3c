#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

// Draws a mesh (a primitive or a loaded one) with the object's transform.
class MeshRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& d);

    std::shared_ptr<Mesh> sharedMesh;

    void OnEnable() override;
    void OnDisable() override;

    // World-space bounding sphere of the mesh (centre, radius); false without a mesh.
    bool WorldSphere(Vector3& center, float& radius) const;
    Bounds WorldBounds() const;
};

}  // namespace eng
