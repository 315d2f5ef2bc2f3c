#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace modeltest {

// Writes small glTF files for the tests: data goes into one binary buffer, the document is plain
// JSON the test may edit before saving (to break it on purpose).
class GltfBuilder {
public:
    GltfBuilder();
    nlohmann::json doc;
    std::vector<std::uint8_t> bin;

    // An accessor over floats (type "SCALAR", "VEC2", "VEC3", "VEC4", "MAT4"); returns its index.
    int Floats(const std::vector<float>& values, const std::string& type);
    int UShorts(const std::vector<std::uint16_t>& values, const std::string& type, bool indices = false);
    int Bytes(const std::vector<std::uint8_t>& bytes);      // a bare buffer view
    int Node(const nlohmann::json& node, int parent = -1);  // parent -1: a top node of the scene

    // .gltf text with the buffer inline as base64, or .glb bytes.
    std::string Text() const;
    std::vector<std::uint8_t> Glb() const;
    // Writes under a fresh temporary folder; returns the absolute path.
    std::string SaveText(const std::string& name) const;
    std::string SaveGlb(const std::string& name) const;

    static std::string TempDir();
    static std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes);

private:
    int View(const void* data, std::size_t size, int target);
    nlohmann::json Finished(bool inlineBuffer) const;
};

}  // namespace modeltest
