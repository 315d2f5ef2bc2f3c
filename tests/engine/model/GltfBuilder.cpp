/*
 * Builds glTF files in memory from numbers. The adding methods append bytes to one shared buffer,
 * describe them in the JSON document and return the index by which later entries refer to them.
 * Saving works on a copy of the document and gives either text with the buffer inline or the
 * binary container, written into a temporary folder that belongs to the process.
 */
#include "GltfBuilder.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace modeltest {
namespace {
// Turns three bytes into four characters of 6 bits each. A single byte 77 gives indices 19 and 16,
// so "TQ" and then "==" to fill the group.
std::string Base64(const std::vector<std::uint8_t>& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    // The loop stops before an incomplete group, so one or two bytes may be left over; with none
    // left neither branch runs.
    if (i + 1 == in.size()) {
        const unsigned v = in[i] << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = (in[i] << 16) | (in[i + 1] << 8);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}
int Components(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    if (type == "MAT4") return 16;
    return 1;
}
}  // namespace

// The buffers list starts empty on purpose: Finished fills it in on saving unless the test has put
// its own entry there.
GltfBuilder::GltfBuilder() {
    doc = {{"asset", {{"version", "2.0"}}},
           {"scene", 0},
           {"scenes", {{{"nodes", nlohmann::json::array()}}}},
           {"nodes", nlohmann::json::array()},
           {"buffers", nlohmann::json::array()},
           {"bufferViews", nlohmann::json::array()},
           {"accessors", nlohmann::json::array()}};
}

int GltfBuilder::View(const void* data, std::size_t size, int target) {
    while (bin.size() % 4) bin.push_back(0);
    // Taken after padding to a multiple of 4, so each view starts aligned: with 6 bytes present
    // the next view begins at 8. The padding belongs to no view.
    const size_t offset = bin.size();
    bin.resize(offset + size);
    std::memcpy(bin.data() + offset, data, size);
    nlohmann::json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}};
    if (target) v["target"] = target;
    doc["bufferViews"].push_back(v);
    return static_cast<int>(doc["bufferViews"].size()) - 1;
}

int GltfBuilder::Floats(const std::vector<float>& values, const std::string& type) {
    const int view = View(values.data(), values.size() * 4, 0);
    doc["accessors"].push_back({{"bufferView", view},
                                {"componentType", 5126},
                                {"count", values.size() / static_cast<size_t>(Components(type))},
                                {"type", type}});
    return static_cast<int>(doc["accessors"].size()) - 1;
}

int GltfBuilder::UShorts(const std::vector<std::uint16_t>& values, const std::string& type, bool indices) {
    const int view = View(values.data(), values.size() * 2, indices ? 34963 : 0);
    doc["accessors"].push_back({{"bufferView", view},
                                {"componentType", 5123},
                                {"count", values.size() / static_cast<size_t>(Components(type))},
                                {"type", type}});
    return static_cast<int>(doc["accessors"].size()) - 1;
}

int GltfBuilder::Bytes(const std::vector<std::uint8_t>& bytes) {
    return View(bytes.data(), bytes.size(), 0);
}

int GltfBuilder::Node(const nlohmann::json& node, int parent) {
    doc["nodes"].push_back(node);
    const int index = static_cast<int>(doc["nodes"].size()) - 1;
    if (parent < 0)
        doc["scenes"][0]["nodes"].push_back(index);
    else
        doc["nodes"][parent]["children"].push_back(index);
    return index;
}

nlohmann::json GltfBuilder::Finished(bool inlineBuffer) const {
    // A copy, so the caller's document can still be edited and saved again after more data is
    // added.
    nlohmann::json d = doc;
    if (d["buffers"].empty()) {
        nlohmann::json b = {{"byteLength", bin.size()}};
        // The binary container leaves the uri out, which in glTF means that the buffer is the
        // container's own binary chunk.
        if (inlineBuffer) b["uri"] = "data:application/octet-stream;base64," + Base64(bin);
        d["buffers"].push_back(b);
    }
    return d;
}

std::string GltfBuilder::Text() const {
    return Finished(true).dump();
}

std::vector<std::uint8_t> GltfBuilder::Glb() const {
    std::string json = Finished(false).dump();
    while (json.size() % 4) json += ' ';
    std::vector<std::uint8_t> data = bin;
    while (data.size() % 4) data.push_back(0);
    // A 12-byte header, then 8 bytes ahead of each chunk. JSON of 50 bytes padded to 52 and 6 data
    // bytes padded to 8 give 12 + 8 + 52 + 8 + 8 = 88.
    const size_t total = 12 + 8 + json.size() + (data.empty() ? 0 : 8 + data.size());
    std::vector<std::uint8_t> out(total, 0);
    size_t at = 0;
    // Copies without a bounds check, so the total above must match the writes below exactly.
    auto put = [&](const void* p, size_t n) {
        std::memcpy(out.data() + at, p, n);
        at += n;
    };
    auto u32 = [&](uint32_t v) { put(&v, 4); };  // little-endian hosts only, like the game
    put("glTF", 4);
    u32(2);
    u32(static_cast<uint32_t>(total));
    u32(static_cast<uint32_t>(json.size()));
    u32(0x4E4F534A);
    put(json.data(), json.size());
    // The same condition as in the total; without data the binary chunk is left out altogether.
    if (!data.empty()) {
        u32(static_cast<uint32_t>(data.size()));
        u32(0x004E4942);
        put(data.data(), data.size());
    }
    return out;
}

std::string GltfBuilder::TempDir() {
    // Removed when the test program ends.
    struct Dir {
        std::filesystem::path path;
        Dir()
            : path(std::filesystem::temp_directory_path() /
                   ("gloam_model_test_" + std::to_string(getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Dir() {
            // With an error code a failed removal is ignored instead of throwing from a
            // destructor.
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    // Created on the first call and shared from then on. The process id in its name keeps test
    // programs running side by side apart.
    static const Dir dir;
    return dir.path.string();
}

// Replaces an existing file of that name. A subfolder in the name must already exist, as the
// stream does not create it.
std::string GltfBuilder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = TempDir() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string GltfBuilder::SaveText(const std::string& name) const {
    const std::string t = Text();
    return Write(name, std::vector<std::uint8_t>(t.begin(), t.end()));
}

std::string GltfBuilder::SaveGlb(const std::string& name) const {
    return Write(name, Glb());
}

}  // namespace modeltest
