#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class ModelAsset;

// Turns glTF 2.0 bytes (binary .glb or JSON .gltf) into a ModelAsset: right-handed glTF is
// mirrored along z into our left-handed space, as OBJ files are (a front authored along glTF's -z
// becomes our forward, +z).
// Every index and accessor is checked against what the file holds before anything is read;
// the first fault fails the whole model with a message naming it.
class GltfImporter {
public:
    static std::shared_ptr<ModelAsset> Import(const std::uint8_t* data, std::size_t size,
                                              const std::string& origin, const std::string& baseDir,
                                              std::string* error);
};

}  // namespace eng
