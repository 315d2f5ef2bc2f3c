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
    // The bounding sphere for the world matrix `model` (the transform's), kept from the last frame
    // while that matrix and the mesh stay the same: a still renderer costs a compare a frame.
    void DrawSphere(const Matrix4& model, Vector3& center, float& radius) const;

private:
    mutable Matrix4 m_SphereModel{0};
    mutable const Mesh* m_SphereMesh = nullptr;
    mutable unsigned m_SphereMeshVersion = 0;
    mutable Vector3 m_SphereCenter{0};
    mutable float m_SphereRadius = 0;
};

}  // namespace eng
