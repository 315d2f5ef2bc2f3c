#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace eng {

// What every drawn surface shares: its materials, one per sub-mesh (the last one repeats when there
// are fewer materials than sub-meshes). Disabling the component hides it.
class Renderer : public Component {
public:
    static void Describe(TypeBuilder<Renderer>& d);
    Renderer() = default;
    // A copy shares the materials; an own material of the original stays the original's.
    Renderer(const Renderer& other) : Component(other), sharedMaterials(other.sharedMaterials) {}

    std::vector<std::shared_ptr<Material>> sharedMaterials;

    // The first shared material, or null.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use (named "<name> (Instance)"),
    // so a change does not reach other renderers.
    std::shared_ptr<Material> OwnMaterial();
    // The material drawn for a sub-mesh.
    const Material* MaterialFor(int subMesh) const;

    // Whether the last frame drew it in some camera.
    bool IsVisible() const { return m_VisibleFrame >= 0 && m_VisibleFrame == m_LastFrame; }
    void MarkVisible(long frame) { m_VisibleFrame = frame; }
    void MarkFrame(long frame) { m_LastFrame = frame; }

private:
    bool m_OwnsFirst = false;
    long m_VisibleFrame = -1, m_LastFrame = -2;
};

}  // namespace eng
