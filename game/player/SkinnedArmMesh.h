#pragma once
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Tavrin {

// The look of one first-person arm: the mesh and its materials (one per sub-mesh), put onto the
// rig's arm renderer by the equipment.
struct SkinnedArmMesh {
    static void Describe(eng::TypeBuilder<SkinnedArmMesh>& d) {
        d.Field("sharedMesh", &SkinnedArmMesh::sharedMesh);
        d.Field("sharedMaterials", &SkinnedArmMesh::sharedMaterials);
    }

    std::shared_ptr<eng::Mesh> sharedMesh;
    std::vector<std::shared_ptr<eng::Material>> sharedMaterials;
};

}  // namespace Tavrin
