#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class AnimationClip;
class GameObject;
class Material;
class Mesh;

// One node of a model's tree, already in our left-handed space.
struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
    int mesh = -1;  // index into ModelAsset::meshes
    int skin = -1;  // index into ModelAsset::skins
};

struct ModelMesh {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;  // one per sub-mesh
    int maxJoint = -1;                                 // highest joint index its vertices use
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices, in the order the vertices count them
    std::shared_ptr<const std::vector<Matrix4>> inverseBind;
};

// A model read from a glTF 2.0 file (.glb or .gltf): meshes with their materials, the node tree,
// skins and skeletal clips. Shared and never changed once loaded; Instantiate builds scene objects.
class ModelAsset {
public:
    std::string path;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the scene's top nodes, in file order
    std::vector<ModelMesh> meshes;
    std::vector<ModelSkin> skins;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    // Each node's path below the object the model is built under ("Armature/Hand_R"); empty for
    // nodes outside the scene.
    std::vector<std::string> nodePaths;

    // A path under content/; loaded once and kept. Null with the file and the fault in `error`
    // (or, without one, in the log) when the file cannot be used. NAME.clips.json beside it, when
    // there is one, sets its clips' lengths, loop flags and events:
    //   {"Attack": {"length": 1.5, "loop": false, "events": {"Kill": 0.9}}}
    static std::shared_ptr<ModelAsset> LoadAsset(const std::string& path, std::string* error = nullptr);
    // Reads a whole file's bytes; `origin` names it in messages, `baseDir` is where a .gltf's
    // external buffers and images are looked up (empty: none allowed).
    static std::shared_ptr<ModelAsset> FromMemory(const std::uint8_t* data, std::size_t size,
                                                  const std::string& origin, const std::string& baseDir,
                                                  std::string* error);
    static void ClearCache();

    // Builds the node tree as children of `parent`, with mesh renderers (skinned ones bound to the
    // joint objects). Returns the objects made for the top nodes.
    std::vector<GameObject*> Instantiate(GameObject& parent) const;
    std::shared_ptr<AnimationClip> FindClip(std::string_view name) const;
    int TriangleCount() const;
};

}  // namespace eng
