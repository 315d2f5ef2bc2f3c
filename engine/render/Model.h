#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

template <class T>
class TypeBuilder;
class ModelAsset;

// Places a glTF model: setting the model builds its node tree (objects named as in the file, mesh
// renderers, skinned ones bound to the joint objects) as children of this object, at once, so scene
// data can go on to override and extend them by path ("Armature/Hand_R"). Scene form:
//   { "type": "eng::Model", "model": {"asset": "models/ghost.glb"} }
// A model that cannot be read is reported and left out; the rest of the scene loads.
class Model : public Component {
public:
    static void Describe(TypeBuilder<Model>& d);
    Model() = default;
    // A copy takes the built tree as copied along with the object.
    Model(const Model& other) = default;

    // Replaces what an earlier model built; false (with the fault in the log) when it cannot be read.
    bool SetModel(const std::string& path);
    void SetModel(std::shared_ptr<ModelAsset> asset);
    const std::shared_ptr<ModelAsset>& Asset() const { return m_Asset; }
    // The objects made for the model's top nodes.
    std::vector<GameObject*> Built() const;

private:
    void Clear();

    std::shared_ptr<ModelAsset> m_Asset;
    std::vector<Ref<GameObject>> m_Built;
};

}  // namespace eng
