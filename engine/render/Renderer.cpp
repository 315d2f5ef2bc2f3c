/*
 * Manages a renderer's material slots. m_OwnsFirst tells whether slot 0 holds a private clone:
 * OwnMaterial sets it, and SetSharedMaterial clears it so that the next OwnMaterial clones again.
 */
#include "engine/render/Renderer.h"

namespace eng {

void Renderer::Describe(TypeBuilder<Renderer>& d) {
    d.Field("materials", &Renderer::sharedMaterials);
    d.Property<std::shared_ptr<Material>>(
        "material", [](const Renderer& r) { return r.SharedMaterial(); },
        [](Renderer& r, std::shared_ptr<Material> m) { r.SetSharedMaterial(std::move(m)); });
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
    m_OwnsFirst = false;
}

std::shared_ptr<Material> Renderer::OwnMaterial() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(Material::Default());
    // A slot emptied from outside gets a new clone even while the flag is still set.
    if (!m_OwnsFirst || !sharedMaterials.front()) {
        const auto& base = sharedMaterials.front() ? sharedMaterials.front() : Material::Default();
        sharedMaterials.front() = base->Clone(base->name + " (Instance)");
        m_OwnsFirst = true;
    }
    return sharedMaterials.front();
}

const Material* Renderer::MaterialFor(int subMesh) const {
    if (sharedMaterials.empty()) return Material::Default().get();
    // Clamped at both ends: with 2 materials, sub-mesh 5 uses index 1 and sub-mesh -1 uses index
    // 0. An empty slot draws with the default material.
    const size_t i = std::min(static_cast<size_t>(std::max(subMesh, 0)), sharedMaterials.size() - 1);
    return sharedMaterials[i] ? sharedMaterials[i].get() : Material::Default().get();
}

}  // namespace eng
