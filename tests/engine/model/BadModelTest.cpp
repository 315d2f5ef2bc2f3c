/*
 * Feeds broken glTF files to the model loader and checks that each is refused with a message that
 * names the fault, and that a scene using one still loads without it. Most cases take the good
 * rig, change one thing in its JSON document and serialize it again, so that the change alone is
 * at fault. Further tests flip random bytes in a good file and check which files beside a model
 * its buffer may come from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "ModelTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/ModelAsset.h"

namespace {
using modeltest::GltfBuilder;
using modeltest::Rig;

// One broken file and the fault it must be refused for. The name also becomes part of the test's
// name and of the file's name.
struct BadCase {
    const char* name;
    // A function, so the bytes are built when the test runs and not while the table is
    // initialized.
    std::function<std::vector<std::uint8_t>()> make;  // the file's bytes
    const char* fault;                                // what the message must say
};

// GoogleTest finds this by argument lookup; without it a failing parameter would be printed as raw
// bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// The edit runs before serializing, so it may change the JSON and also append data through the
// builder.
std::vector<std::uint8_t> Glb(const std::function<void(GltfBuilder&)>& edit) {
    GltfBuilder b = Rig();
    edit(b);
    return b.Glb();
}

const BadCase kBadCases[] = {
    {"truncated_glb",
     [] {
         auto bytes = Rig().Glb();
         // Only the tail is cut off: the header still states the length of the full file.
         bytes.resize(bytes.size() * 3 / 5);
         return bytes;
     },
     "truncated"},
    {"header_only", [] { return std::vector<std::uint8_t>{'g', 'l', 'T', 'F', 2, 0, 0, 0}; }, "truncated"},
    {"buffer_index_out_of_range",
     [] { return Glb([](GltfBuilder& b) { b.doc["bufferViews"][0]["buffer"] = 7; }); }, "buffer"},
    {"accessor_past_buffer_end",
     [] { return Glb([](GltfBuilder& b) { b.doc["accessors"][0]["count"] = 1000; }); },
     "accessor 0: 1000 elements read past the end of buffer view 0"},
    {"accessor_offset_past_end",
     [] { return Glb([](GltfBuilder& b) { b.doc["accessors"][1]["byteOffset"] = 40; }); },
     "read past the end"},
    {"view_past_buffer_end",
     [] { return Glb([](GltfBuilder& b) { b.doc["bufferViews"][2]["byteLength"] = 1 << 20; }); }, "buffer"},
    {"accessor_index_out_of_range",
     [] { return Glb([](GltfBuilder& b) { b.doc["meshes"][0]["primitives"][0]["indices"] = 99; }); },
     "indices accessor out of bounds"},
    {"too_many_joints",
     [] {
         return Glb([](GltfBuilder& b) {
             nlohmann::json joints = nlohmann::json::array();
             // 65 is the smallest count over the limit of 64.
             for (int i = 0; i < 65; ++i)
                 joints.push_back(b.Node({{"name", "J" + std::to_string(i)}}, modeltest::kBone));
             b.doc["skins"][0]["joints"] = joints;
             // Removed so that a matrix count that no longer fits the joints is not the fault that
             // gets reported.
             b.doc["skins"][0].erase("inverseBindMatrices");
         });
     },
     "65 joints, more than the 64 the skinned shader holds"},
    {"joint_beyond_skin",
     [] { return Glb([](GltfBuilder& b) { b.doc["skins"][0]["joints"] = {modeltest::kRoot}; }); },
     "uses joint 1 but skin 0 has 1"},
    {"image_does_not_decode",
     [] {
         return Glb([](GltfBuilder& b) {
             // Opens like a PNG but holds filler after that. The view, image, texture and material
             // are linked properly, so only decoding can fail.
             const int view = b.Bytes({0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8});
             b.doc["images"] = {{{"bufferView", view}, {"mimeType", "image/png"}}};
             b.doc["textures"] = {{{"source", 0}}};
             b.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
             b.doc["meshes"][0]["primitives"][0]["material"] = 0;
         });
     },
     "image 0 does not decode"},
    {"mismatched_key_counts",
     [] {
         return Glb([](GltfBuilder& b) {
             // Nine floats read as VEC3 make 9 / 3 = 3 values, one more than the sampler's two key
             // times.
             b.doc["animations"][0]["samplers"][0]["output"] = b.Floats({0, 0, 0, 1, 1, 1, 2, 2, 2}, "VEC3");
         });
     },
     "2 key times but 3 values"},
    {"cubic_without_tangents",
     [] {
         // In glTF a cubic spline key stores an in-tangent, a value and an out-tangent. Only the
         // mode changes here, so the output still holds one element per key.
         return Glb(
             [](GltfBuilder& b) { b.doc["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE"; });
     },
     "a cubic spline needs three per key"},
    {"key_times_fall",
     [] {
         return Glb([](GltfBuilder& b) {
             // Still two keys, so the count matches the values and only the falling order, 1 then
             // 0, is wrong.
             b.doc["animations"][0]["samplers"][0]["input"] = b.Floats({1, 0}, "SCALAR");
         });
     },
     "key times must rise"},
    {"index_beyond_vertices",
     [] {
         return Glb([](GltfBuilder& b) {
             // Three indices still form a whole triangle. With 4 vertices the valid range is 0 to
             // 3, so 9 alone is at fault.
             b.doc["meshes"][0]["primitives"][0]["indices"] = b.UShorts({0, 1, 9}, "SCALAR", true);
         });
     },
     "index 9 beyond its 4 vertices"},
    {"node_with_two_parents",
     [] {
         return Glb(
             [](GltfBuilder& b) { b.doc["nodes"][modeltest::kMuzzle]["children"] = {modeltest::kRoot}; });
     },
     "has more than one parent"},
    {"not_json",
     [] {
         // Without the binary format's opening bytes the data is taken for JSON text, and the
         // string in it never ends.
         return std::vector<std::uint8_t>{'{', '"', 'a'};
     },
     "JSON"},
};

class BadModelTest : public modeltest::ModelFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadModelTest, IsReportedAndLeftOutOfTheScene) {
    const BadCase& c = GetParam();
    // Each case writes under its own name, so a failure message points to one particular file.
    const std::string path = GltfBuilder::Write(std::string("rig_") + c.name + ".glb", c.make());
    // Has to exist before the scene is loaded, or the message checked at the end would not be
    // captured.
    eng::LogCapture log;
    std::string error;
    EXPECT_FALSE(eng::ModelAsset::LoadAsset(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // Compares only a part of the message, so the wording around the fault may change freely.
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;

    eng::GameObject* ghost = LoadGhost(path, {}, false);
    ASSERT_NE(ghost, nullptr) << "the scene loads without the model";
    // The object itself stays in the scene, but none of the rig's nodes may hang below it.
    EXPECT_EQ(ghost->FindChild("Armature"), nullptr);
    EXPECT_TRUE(log.Contains("models.json: /Ghost: eng::Model.model: model left out: " + path));
}

INSTANTIATE_TEST_SUITE_P(Files, BadModelTest, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& i) {
                             // GoogleTest allows only letters, digits and underscores here, and
                             // names must be unique, so new entries in the table have to keep to
                             // that.
                             return std::string(i.param.name);
                         });

// Damaged copies of a good file either load or fail with a message; none reads out of bounds
// (the sanitizer build checks that).
TEST(DamagedModels, NeverReadOutOfBounds) {
    const std::vector<std::uint8_t> good = Rig().Glb();
    // The fixed seed gives the same 300 damaged files on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    int loaded = 0;
    eng::LogCapture quiet;
    for (int i = 0; i < 300; ++i) {
        std::vector<std::uint8_t> bytes = good;
        // One to four bytes are overwritten per copy.
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        // About one copy in eight is also cut short, to anything from 0 bytes to one less than the
        // full size.
        if (rng() % 8 == 0) bytes.resize(rng() % bytes.size());
        std::string error;
        auto m = eng::ModelAsset::FromMemory(bytes.data(), bytes.size(), "damaged.glb", "", &error);
        if (m)
            ++loaded;
        else
            EXPECT_FALSE(error.empty());
    }
    // If nothing loaded, the loop would only have exercised the refusals and not the code behind
    // them.
    EXPECT_GT(loaded, 0) << "some flips land in harmless places";
}

}  // namespace

namespace {

// A .gltf may keep its buffer in a file beside it, but never reach outside its folder.
TEST(ExternalFiles, ReadBesideTheModelOnly) {
    GltfBuilder b = Rig();
    GltfBuilder::Write("rig_external.bin", b.bin);
    std::filesystem::create_directories(GltfBuilder::TempDir() + "/sub");
    // A buffer entry of its own keeps the builder from adding the inline base64 one when saving.
    b.doc["buffers"] = {{{"byteLength", b.bin.size()}, {"uri", "rig_external.bin"}}};
    std::string error;
    EXPECT_TRUE(eng::ModelAsset::LoadAsset(b.SaveText("rig_external.gltf"), &error)) << error;

    b.doc["buffers"][0]["uri"] = "../rig_external.bin";
    // The file named by the uri does exist one folder up, so the refusal must come from the path
    // and not from a missing file.
    const std::string outside = b.SaveText("sub/rig_outside.gltf");
    EXPECT_FALSE(eng::ModelAsset::LoadAsset(outside, &error));
    EXPECT_NE(error.find("outside the model's folder"), std::string::npos) << error;

    // From memory with no folder: no file at all.
    b.doc["buffers"][0]["uri"] = "rig_external.bin";
    const std::string text = b.Text();
    // The uri is a plain file name again, but the empty folder argument leaves nothing to resolve
    // it against.
    EXPECT_FALSE(eng::ModelAsset::FromMemory(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                                             "memory.gltf", "", &error));
    EXPECT_NE(error.find("memory.gltf"), std::string::npos) << error;
}

}  // namespace
