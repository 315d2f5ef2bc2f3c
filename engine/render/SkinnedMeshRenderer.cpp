/*
 * Turns the current pose of a mesh's bones into skin matrices and, from them, posed vertices and a
 * bounding sphere. ComputeSkinMatrices is the base of it all; SkinForFrame keeps its result for
 * one frame number, while SkinnedVertices and the shorter SkinnedSphere work it out afresh on each
 * call.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Skinning.h"

namespace eng {

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& d) {
    d.Inherit<MeshRenderer>();
}
ENG_REGISTER_TYPE(SkinnedMeshRenderer, "eng::SkinnedMeshRenderer");

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Matrix4>& out) const {
    out.resize(bones.size());
    const Matrix4 fallback = transform().LocalToWorld();
    for (size_t i = 0; i < bones.size(); ++i) {
        const Transform* b = bones[i].get();
        const Matrix4 world = b && !b->IsDestroyed() ? b->LocalToWorld() : fallback;
        // Read right to left: the bind pose takes a vertex from mesh space into the bone's rest
        // space, then the bone carries it into the world. A bone without a bind pose uses its
        // world matrix alone.
        out[i] = bindPoses && i < bindPoses->size() ? world * (*bindPoses)[i] : world;
    }
}

std::vector<Vector3> SkinnedMeshRenderer::SkinnedVertices() const {
    std::vector<Vector3> out;
    if (!sharedMesh) return out;
    std::vector<Matrix4> skin;
    ComputeSkinMatrices(skin);
    Skinning::Positions(*sharedMesh, skin, out);
    return out;
}

bool SkinnedMeshRenderer::SkinnedSphere(Vector3& center, float& radius) const {
    std::vector<Matrix4> skin;
    ComputeSkinMatrices(skin);
    return SkinnedSphere(skin, center, radius);
}

bool SkinnedMeshRenderer::SkinnedSphere(const std::vector<Matrix4>& skin, Vector3& center,
                                        float& radius) const {
    if (!sharedMesh) return false;
    const Bounds& b = sharedMesh->GetBounds();
    if (skin.empty()) return WorldSphere(center, radius);
    // Where each bone would carry the mesh's centre; the sphere holds all of them plus the mesh.
    Vector3 sum(0);
    float scale = 0;
    for (const Matrix4& m : skin) {
        sum += Vector3(m * Vector4(b.center, 1));
        // The columns' lengths are the stretch along each local axis; the largest one over all
        // bones scales the mesh's extents.
        scale = std::max(
            {scale, glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
    }
    center = sum / static_cast<float>(skin.size());
    float spread = 0;
    for (const Matrix4& m : skin)
        spread = std::max(spread, glm::length(Vector3(m * Vector4(b.center, 1)) - center));
    // Two unscaled bones carrying the centre to x = 0 and x = 4 give a centre at 2 and a spread of
    // 2; with extents of length 1 the radius is 3.
    radius = spread + glm::length(b.extents) * scale;
    return true;
}

const std::vector<Matrix4>* SkinnedMeshRenderer::SkinForFrame(long frame) {
    if (!sharedMesh || !sharedMesh->IsSkinned() || bones.empty()) return nullptr;
    if (bones.size() > static_cast<size_t>(Skinning::kMaxBones)) {
        // Made in code past what the shader holds (the loader refuses such files): drawn unbent.
        if (!m_Warned)
            Log::Error("{}: {} bones, more than the {} the skinned shader holds; drawn unbent",
                       gameObject().Path(), bones.size(), Skinning::kMaxBones);
        // Limits the error to one per renderer, since this may be asked every frame.
        m_Warned = true;
        return nullptr;
    }
    // Bones moved after the first call for a frame show up only with the next frame number. The
    // returned pointer refers to this one buffer, which that next computation overwrites.
    if (frame != m_SkinFrame) {
        ComputeSkinMatrices(m_Skin);
        m_SkinFrame = frame;
    }
    return &m_Skin;
}

}  // namespace eng
