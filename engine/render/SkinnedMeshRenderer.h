#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

class Transform;

// Draws a skinned mesh bent by its bones: each vertex follows up to four joints, which are
// ordinary objects of the scene (animated like any other, carrying hit boxes and attach points).
// The object's own transform does not move the mesh; the bones place it.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& d);
    SkinnedMeshRenderer() = default;
    // Copies keep the bones (re-pointed into a copied tree) but not the last frame's matrices.
    SkinnedMeshRenderer(const SkinnedMeshRenderer& o)
        : MeshRenderer(o), bones(o.bones), bindPoses(o.bindPoses) {}

    std::vector<Ref<Transform>> bones;
    // One inverse bind matrix per bone (mesh space to the bone's space at rest); shared by copies.
    std::shared_ptr<const std::vector<Matrix4>> bindPoses;

    // Each bone's world matrix times its inverse bind matrix: what the shader gets. A bone that is
    // gone holds still where this object is.
    void ComputeSkinMatrices(std::vector<Matrix4>& out) const;
    // The posed vertices in world space (CPU skinning, for tests and hit tests).
    std::vector<Vector3> SkinnedVertices() const;
    // A sphere around the posed mesh (from the bones, not the vertices).
    bool SkinnedSphere(Vector3& center, float& radius) const;
    bool SkinnedSphere(const std::vector<Matrix4>& skin, Vector3& center, float& radius) const;

    // The skin matrices for a frame, worked out once per frame; null when there is nothing to bend.
    const std::vector<Matrix4>* SkinForFrame(long frame);

private:
    std::vector<Matrix4> m_Skin;
    long m_SkinFrame = -1;
    bool m_Warned = false;
};

}  // namespace eng
