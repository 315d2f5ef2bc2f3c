/*
 * Turns a glTF 2.0 file held in memory, text or binary, into a ModelAsset with nodes, skins,
 * meshes, materials and animation clips. Import checks the container, lets tinygltf parse it and
 * then hands the parsed model to a Reader, which converts it piece by piece. Geometry and motion
 * are mirrored in z on the way, and index ranges are tested before they are used. Problems inside
 * Reader travel as a thrown Failure, which Import turns into a null result and a message. Images
 * stay encoded until a material asks for them, and outside files are read through callbacks bound
 * to the model's folder.
 */
#include "engine/render/GltfImporter.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Skinning.h"
#include "engine/render/Texture.h"
#include "engine/render/TinyGltfInclude.h"

namespace eng {
namespace {

using Bytes = std::vector<unsigned char>;

// Mirroring z, as for OBJ files: points and directions negate z; rotations negate x and y; a
// matrix M becomes S M S with S = diag(1, 1, -1, 1). The models are authored with their front along
// glTF's -z, which lands on our forward (+z), their right staying +x.
Vector3 MirrorPoint(const float* v) {
    return {v[0], v[1], -v[2]};
}
// Quaternion takes w first, while the file stores it last. A quarter turn about y, (0, 0.707, 0,
// 0.707), comes out as the same turn the other way. Since this only flips signs, it serves the
// tangents of cubic rotation curves just as well as unit rotations.
Quaternion MirrorRotation(const float* v) {  // v is x, y, z, w
    return Quaternion(v[3], -v[0], -v[1], v[2]);
}
// S is its own inverse, so mirrored matrices still multiply as before: S A S times S B S is S (A
// B) S. That is why local node matrices and inverse bind matrices can be mirrored one by one. In
// effect the third row and the third column change sign, and the element where they cross keeps
// its own.
Matrix4 MirrorMatrix(const Matrix4& m) {
    Matrix4 s(1);
    s[2][2] = -1;
    return s * m * s;
}

// glTF factors are linear; our colours are the display's (no linear pipeline), as the artist saw them.
float ToDisplay(double linear) {
    // Values outside 0 to 1 are clamped first, so a brighter factor is cut to 1. A factor of 0.5
    // becomes about 0.735; small ones take the straight part of the sRGB curve, so 0.002 becomes
    // 0.026.
    const double c = std::clamp(linear, 0.0, 1.0);
    return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

// Keeps the encoded bytes; GltfImporter decodes the images the materials use.
bool KeepEncoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    // A negative size is treated as empty, so the end pointer cannot fall before the start.
    image->image.assign(bytes, bytes + std::max(size, 0));
    image->width = image->height = image->component = 0;
    // Success is reported without looking at the bytes. An image that does not decode therefore
    // stops the import only if TextureAt comes to need it.
    return true;
}

// External buffers and images of a .gltf are read from its own folder (and below) only; without
// a folder, not at all.
struct Folder {
    // Must be in canonical form, as Import sets it, because Holds compares it with canonical paths
    // part by part.
    std::filesystem::path base;
    bool Holds(const std::string& file) const {
        if (base.empty()) return false;
        std::error_code ec;
        // Resolves ".." and symbolic links as far as the path exists, so a link inside the folder
        // that leads elsewhere is judged by where it ends up.
        const auto full = std::filesystem::weakly_canonical(file, ec);
        if (ec) return false;
        // With the base /m/a, the file /m/a/tex/x.png gives tex/x.png and is accepted, while
        // /m/ab/x.png gives ../ab/x.png and is refused; a plain prefix test would have let the
        // second one through. The result is empty when the two paths have no common root.
        const auto rel = full.lexically_relative(base);
        return !rel.empty() && *rel.begin() != "..";
    }
};
// Found anywhere, so that reading one outside the folder says so rather than "not found".
bool FileThere(const std::string& file, void* folder) {
    // Passing an error code keeps the filesystem library from throwing through the parser; a
    // failed query counts as no file.
    std::error_code ec;
    return !static_cast<Folder*>(folder)->base.empty() && std::filesystem::is_regular_file(file, ec);
}
std::string AsWritten(const std::string& path, void*) {
    return path;  // no expansion of ~ or variables
}
// The callback tinygltf uses for external buffers and images. The folder pointer is the Folder
// that lives on Import's stack. Messages are appended to err, since the parser may already have
// written there, and they end in a newline that Import trims.
bool ReadInFolder(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* folder) {
    if (!static_cast<Folder*>(folder)->Holds(file)) {
        if (err) *err += file + ": outside the model's folder\n";
        return false;
    }
    // Binary mode keeps the bytes as they are; text mode would change line endings on some
    // platforms.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (err) *err += file + ": cannot be read\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
// Fills the write slot of the callback set. Importing has no reason to write, so a call ends in an
// error and not in a file.
bool NeverWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written\n";
    return false;
}

// Carries a message from deep inside Reader up to Import. It is not derived from std::exception,
// so Import needs a separate catch for it. The message leaves out the file's origin, which Import
// puts in front.
struct Failure {
    std::string message;
};

// Converts one parsed model. The Read methods fill the ModelAsset in the file's own order, so that
// a node's mesh and skin numbers from the file also index the asset's lists. At, Access, Floats
// and Indices are the checked way to the file's data, and a bad reference ends in Fail. Meant for
// a single Build: the two caches live as long as the Reader.
class Reader {
public:
    // Keeps a reference to the model, which has to outlive the Reader; only the origin is stored
    // by value.
    Reader(const tinygltf::Model& m, std::string origin) : m_Model(m), m_Origin(std::move(origin)) {}

    std::shared_ptr<ModelAsset> Build() {
        auto out = std::make_shared<ModelAsset>();
        out->path = m_Origin;
        // The order matters. The nodes come first because animations look up the node paths worked
        // out there, and the check of skinned meshes needs nodes, skins and meshes to be complete.
        ReadNodes(*out);
        ReadSkins(*out);
        ReadMeshes(*out);
        CheckSkinnedMeshes(*out);
        ReadAnimations(*out);
        return out;
    }

private:
    // Marked noreturn, so callers can go on as if the condition they tested holds.
    [[noreturn]] void Fail(std::string message) const { throw Failure{std::move(message)}; }

    // Fetches a list entry by an index from the file, or fails with the place and the size of the
    // list. The file's "none" value of -1 fails as well, so callers test optional references
    // before coming here. Some calls drop the result and are made for the check alone.
    template <class T>
    const T& At(const std::vector<T>& list, int index, const char* what, const std::string& where) const {
        // The sign is tested before the cast, which would turn -1 into a huge number.
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            Fail(fmt::format("{}: {} index {} out of range (the file has {})", where, what, index,
                             list.size()));
        return list[static_cast<size_t>(index)];
    }

    // Where an accessor's elements are, after checking that all of them lie inside their buffer.
    struct View {
        const unsigned char* base = nullptr;  // null: all zeros (no buffer view)
        // The distance in bytes between the starts of two elements, which is larger than an
        // element when attributes are interleaved. It stays 0 when base is null.
        size_t stride = 0, count = 0;
        int components = 0, componentType = 0;
        bool normalized = false;
    };

    // Resolves an accessor through its buffer view to its buffer and checks types and ranges along
    // the way, so that Floats and Indices can step through it without further tests. The list of
    // types holds the element shapes the caller can use.
    View Access(int index, const std::string& where, std::initializer_list<int> types) const {
        const std::string at = fmt::format("{}: accessor {}", where, index);
        const tinygltf::Accessor& a = At(m_Model.accessors, index, "accessor", where);
        if (std::find(types.begin(), types.end(), a.type) == types.end())
            Fail(fmt::format("{}: unexpected element type {}", at, a.type));
        // A sparse accessor replaces some elements from a second list. Reading only the base data
        // would give wrong values without a word, so the file is refused.
        if (a.sparse.isSparse) Fail(at + ": sparse accessors are not supported");
        View v;
        v.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (v.components <= 0 || componentSize <= 0)
            Fail(fmt::format("{}: unknown component type {}", at, a.componentType));
        v.componentType = a.componentType;
        v.normalized = a.normalized;
        v.count = a.count;
        // An accessor without a buffer view stands for zeros. The count is set by now, so the
        // caller can make a list of the right length, but it must test base before stepping.
        if (a.bufferView < 0) return v;
        const tinygltf::BufferView& bv = At(m_Model.bufferViews, a.bufferView, "buffer view", at);
        const tinygltf::Buffer& b = At(m_Model.buffers, bv.buffer, "buffer", at);
        // Sizes are worked out in 64 bits, so that large numbers from the file don't wrap where
        // size_t is shorter.
        const uint64_t elem = static_cast<uint64_t>(v.components) * static_cast<uint64_t>(componentSize);
        if (static_cast<uint64_t>(bv.byteOffset) + bv.byteLength > b.data.size())
            Fail(fmt::format("{}: buffer view {} ends past its buffer ({} + {} > {} bytes)", at, a.bufferView,
                             bv.byteOffset, bv.byteLength, b.data.size()));
        // A stride of 0 means tightly packed: for three floats that gives 12 bytes.
        const uint64_t stride = bv.byteStride ? static_cast<uint64_t>(bv.byteStride) : elem;
        if (stride < elem)
            Fail(fmt::format("{}: stride {} is shorter than an element ({})", at, stride, elem));
        if (a.count > 0) {
            // The last element needs only its own bytes, not a whole stride. Ten positions of 12
            // bytes at offset 12 with stride 32 end at 12 + 32 * 9 + 12 = 312. An empty accessor
            // is skipped, as count - 1 would wrap.
            const uint64_t end = static_cast<uint64_t>(a.byteOffset) + stride * (a.count - 1) + elem;
            // The limit on the count is there because a huge count could wrap the product above
            // and make the end look small.
            if (a.count > (1ull << 32) || end > bv.byteLength)
                Fail(fmt::format("{}: {} elements read past the end of buffer view {} ({} > {} bytes)", at,
                                 a.count, a.bufferView, end, bv.byteLength));
        }
        // Points straight into the model's buffer, so a View is good only while the model is alive
        // and unchanged.
        v.base = b.data.data() + bv.byteOffset + a.byteOffset;
        v.stride = static_cast<size_t>(stride);
        return v;
    }

    // Reads one component as a float. Normalized integers are scaled to 0 to 1, or to -1 to 1 when
    // signed; the others keep their number. The multi-byte cases use memcpy because offsets and
    // strides come from the file and need not be aligned.
    static float Component(const View& v, const unsigned char* p) {
        switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p, 4);
                // NaN and infinity become 0, so they cannot spread into bounds, normals or curves.
                return std::isfinite(f) ? f : 0.0f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return v.normalized ? *p / 255.0f : *p;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto c = static_cast<int8_t>(*p);
                // Signed types have one more step below zero than above it: -128 / 127 is about
                // -1.008, which is held at -1. The 16-bit case below does the same.
                return v.normalized ? std::max(c / 127.0f, -1.0f) : c;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t c;
                std::memcpy(&c, p, 2);
                return v.normalized ? c / 65535.0f : c;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t c;
                std::memcpy(&c, p, 2);
                return v.normalized ? std::max(c / 32767.0f, -1.0f) : c;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t c;
                std::memcpy(&c, p, 4);
                // A float holds whole numbers exactly only up to 2^24, which is why vertex indices
                // go through Indices and not through here.
                return static_cast<float>(c);
            }
        }
        return 0;
    }

    // Every element as N floats (missing components 0).
    template <int N>
    std::vector<std::array<float, N>> Floats(int index, const std::string& where,
                                             std::initializer_list<int> types) const {
        const View v = Access(index, where, types);
        std::vector<std::array<float, N>> out(v.count, std::array<float, N>{});
        // The list is already filled with zeros, which is what a missing buffer view means.
        if (!v.base) return out;
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(v.componentType));
        // Reads no more than both sides have. Floats<4> on a three-part value leaves the fourth at
        // 0, which the animation code relies on to read translations, scales and rotations with
        // one call.
        const int n = std::min(N, v.components);
        for (size_t i = 0; i < v.count; ++i) {
            const unsigned char* e = v.base + i * v.stride;
            for (int c = 0; c < n; ++c) out[i][static_cast<size_t>(c)] = Component(v, e + c * size);
        }
        return out;
    }

    // Reads vertex indices as whole numbers, without the detour through float. Whether they lie
    // inside the primitive is for ReadMeshes to check, as the vertex count is not known here.
    std::vector<uint32_t> Indices(int index, const std::string& where) const {
        const View v = Access(index, where, {TINYGLTF_TYPE_SCALAR});
        std::vector<uint32_t> out(v.count, 0);
        if (!v.base) return out;
        for (size_t i = 0; i < v.count; ++i) {
            const unsigned char* e = v.base + i * v.stride;
            switch (v.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    out[i] = *e;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t c;
                    std::memcpy(&c, e, 2);
                    out[i] = c;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&out[i], e, 4);
                    break;
                // Signed and float types end here. The test sits inside the loop, so an empty
                // accessor gets through with an empty list.
                default:
                    Fail(fmt::format("{}: accessor {}: indices must be unsigned integers", where, index));
            }
        }
        return out;
    }

    // Gives a name that can be one step of a node path: an unnamed node 7 becomes "Node7", and
    // "a/b" becomes "a_b".
    static std::string NodeName(const tinygltf::Node& n, int index) {
        std::string name = n.name.empty() ? fmt::format("Node{}", index) : n.name;
        // A slash would split the name in a path.
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    // Fills the nodes in three passes: own data and parent links, then the roots, then the paths
    // from the roots down. The first pass rejects a second parent and the second rejects a root
    // with a parent, which is what makes the walk at the end finite.
    void ReadNodes(ModelAsset& out) {
        const size_t n = m_Model.nodes.size();
        // Sized once at the start, because a node writes the parent into children whose own turn
        // may come later. No later step adds nodes, so the references held below stay valid.
        out.nodes.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const tinygltf::Node& src = m_Model.nodes[i];
            const std::string where = fmt::format("node {}", i);
            ModelNode& node = out.nodes[i];
            node.name = NodeName(src, static_cast<int>(i));
            // The mesh and skin lists of the asset are still empty here, so the numbers are
            // checked against the file's lists. -1 stands for none and is kept.
            if (src.mesh >= 0) At(m_Model.meshes, src.mesh, "mesh", where);
            if (src.skin >= 0) At(m_Model.skins, src.skin, "skin", where);
            node.mesh = src.mesh;
            node.skin = src.skin;
            for (int c : src.children) {
                At(m_Model.nodes, c, "child node", where);
                ModelNode& child = out.nodes[static_cast<size_t>(c)];
                // A parent that is already set also catches a child listed twice under the same
                // node. A node that names itself is refused by the second half.
                if (child.parent >= 0 || static_cast<size_t>(c) == i)
                    Fail(fmt::format("{}: node {} has more than one parent", where, c));
                child.parent = static_cast<int>(i);
                node.children.push_back(c);
            }
            if (src.matrix.size() == 16) {
                // glTF stores matrices column by column and glm indexes the column first, so
                // number 14 lands in m[3][2], the z of the translation.
                Matrix4 m;
                for (int k = 0; k < 16; ++k)
                    m[k / 4][k % 4] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
                m = MirrorMatrix(m);
                node.position = Vector3(m[3]);
                // Splits the matrix: the fourth column is the position, the lengths of the first
                // three are the scale, and what is left after dividing by them is the rotation.
                Vector3 s(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
                // A negative determinant means the matrix contains a reflection, which a
                // quaternion cannot hold. Putting the minus on z leaves a proper rotation for
                // quat_cast.
                if (glm::determinant(glm::mat3(m)) < 0) s.z = -s.z;
                node.scale = s;
                // An axis scaled to 0 is divided by 1, which avoids NaN in the rotation.
                const glm::mat3 r{Vector3(m[0]) / (s.x != 0 ? s.x : 1), Vector3(m[1]) / (s.y != 0 ? s.y : 1),
                                  Vector3(m[2]) / (s.z != 0 ? s.z : 1)};
                node.rotation = glm::normalize(glm::quat_cast(r));
            } else if (!src.matrix.empty()) {
                Fail(where + ": a matrix needs 16 numbers");
            }
            // Copies an optional list of numbers. It returns false when the list is absent, so the
            // node keeps what it had, and fails on a wrong length; t has room for four, the
            // longest list asked for.
            auto floats = [&](const std::vector<double>& v, size_t count, const char* what, float* to) {
                if (v.empty()) return false;
                if (v.size() != count) Fail(fmt::format("{}: {} needs {} numbers", where, what, count));
                for (size_t k = 0; k < count; ++k) {
                    to[k] = static_cast<float>(v[k]);
                    // Tested after the narrowing, so a double too large for a float is refused as
                    // well.
                    if (!std::isfinite(to[k]))
                        Fail(fmt::format("{}: {} is not a finite number", where, what));
                }
                return true;
            };
            float t[4];
            // These come after the matrix, so a node that has both takes its position, rotation
            // and scale from these where they are given.
            if (floats(src.translation, 3, "translation", t)) node.position = MirrorPoint(t);
            if (floats(src.rotation, 4, "rotation", t)) {
                const Quaternion q = MirrorRotation(t);
                // A quaternion of almost no length has no direction to normalise and would divide
                // by zero, so it becomes no rotation.
                const float len = glm::length(q);
                node.rotation = len > 1e-6f ? q / len : Quat::Identity();
            }
            // Scale needs no mirroring: S times a diagonal matrix times S is that same matrix.
            if (floats(src.scale, 3, "scale", t)) node.scale = Vector3(t[0], t[1], t[2]);
        }
        // The scene's nodes, or every parentless node when the file names no scene.
        if (!m_Model.scenes.empty()) {
            // A file that has scenes but names no default gets the first one. Nodes in other
            // scenes stay in the list without becoming roots.
            const int s = m_Model.defaultScene >= 0 ? m_Model.defaultScene : 0;
            const tinygltf::Scene& scene = At(m_Model.scenes, s, "scene", "file");
            for (int r : scene.nodes) {
                At(m_Model.nodes, r, "scene node", fmt::format("scene {}", s));
                // A root with a parent could be reached twice, or from below itself, and the walk
                // would then visit it again. Listing a root twice is refused for the same reason.
                if (out.nodes[static_cast<size_t>(r)].parent >= 0)
                    Fail(fmt::format("scene {}: node {} has a parent, so cannot be a top node", s, r));
                if (std::find(out.roots.begin(), out.roots.end(), r) != out.roots.end())
                    Fail(fmt::format("scene {}: node {} listed twice", s, r));
                out.roots.push_back(r);
            }
        } else {
            // Nodes that form a ring have a parent each, so none of them is found here and the
            // walk does not enter the ring.
            for (size_t i = 0; i < n; ++i)
                if (out.nodes[i].parent < 0) out.roots.push_back(static_cast<int>(i));
        }
        // Nodes the walk does not reach keep an empty path, which ReadAnimations takes as the mark
        // of a node outside the scene.
        out.nodePaths.assign(n, std::string());
        // Every node has at most one parent and the roots none, so this walk cannot loop.
        std::function<void(int, const std::string&, int)> walk = [&](int i, const std::string& prefix,
                                                                     int depth) {
            // Guards the stack, since the walk calls itself once per level and the file decides
            // the depth.
            if (depth > 256) Fail("node tree nested deeper than 256");
            ModelNode& node = out.nodes[static_cast<size_t>(i)];
            // The path starts with the root's own name, as in "Body/Arm/Hand". Siblings of the
            // same name end up with the same path.
            out.nodePaths[static_cast<size_t>(i)] = prefix.empty() ? node.name : prefix + "/" + node.name;
            for (int c : node.children) walk(c, out.nodePaths[static_cast<size_t>(i)], depth + 1);
        };
        for (int r : out.roots) walk(r, "", 0);
    }

    // Copies the joint lists and the mirrored inverse bind matrices. A joint's place in the list
    // is the number that vertices use for it, so the order must not change.
    void ReadSkins(ModelAsset& out) {
        for (size_t s = 0; s < m_Model.skins.size(); ++s) {
            const tinygltf::Skin& src = m_Model.skins[s];
            const std::string where = fmt::format("skin {}", s);
            if (src.joints.empty()) Fail(where + ": no joints");
            // The skinned shader has a fixed array for the joints, and a longer skin would index
            // past its end.
            if (src.joints.size() > static_cast<size_t>(Skinning::kMaxBones))
                Fail(fmt::format("{}: {} joints, more than the {} the skinned shader holds", where,
                                 src.joints.size(), Skinning::kMaxBones));
            ModelSkin skin;
            skin.name = src.name;
            for (int j : src.joints) {
                At(m_Model.nodes, j, "joint node", where);
                skin.joints.push_back(j);
            }
            // Starts as identity matrices, which is what the format means when a skin gives none.
            auto ibm = std::make_shared<std::vector<Matrix4>>(src.joints.size(), Matrix4(1));
            if (src.inverseBindMatrices >= 0) {
                auto m = Floats<16>(src.inverseBindMatrices, where + ": inverse bind matrices",
                                    {TINYGLTF_TYPE_MAT4});
                // Too few matrices is an error; extra ones are left unread.
                if (m.size() < src.joints.size())
                    Fail(fmt::format("{}: {} inverse bind matrices for {} joints", where, m.size(),
                                     src.joints.size()));
                for (size_t j = 0; j < src.joints.size(); ++j) {
                    Matrix4 mat;
                    for (int k = 0; k < 16; ++k) mat[k / 4][k % 4] = m[j][static_cast<size_t>(k)];
                    (*ibm)[j] = MirrorMatrix(mat);
                }
            }
            skin.inverseBind = std::move(ibm);
            out.skins.push_back(std::move(skin));
        }
    }

    // Decodes a texture the first time a material asks for it and hands out the same object
    // afterwards. The key is the texture index, not the image, because two textures may show one
    // image with different samplers; such an image is decoded once for each.
    std::shared_ptr<Texture> TextureAt(int index, const std::string& where) {
        if (auto it = m_Textures.find(index); it != m_Textures.end()) return it->second;
        const tinygltf::Texture& t = At(m_Model.textures, index, "texture", where);
        const std::string at = fmt::format("{}: texture {}", where, index);
        if (t.source < 0) Fail(at + ": no image");
        const tinygltf::Image& img = At(m_Model.images, t.source, "image", at);
        const std::string what =
            fmt::format("{}: image {}{}", m_Origin, t.source, img.name.empty() ? "" : " " + img.name);
        const Bytes* bytes = &img.image;
        // Declared outside the block below because bytes may point at it until the decoding is
        // done.
        Bytes fromView;
        if (bytes->empty() && img.bufferView >= 0) {
            // Images in a buffer view are not handed to the loader callback by every tinygltf.
            const tinygltf::BufferView& bv = At(m_Model.bufferViews, img.bufferView, "buffer view", at);
            const tinygltf::Buffer& b = At(m_Model.buffers, bv.buffer, "buffer", at);
            // Nothing has checked this buffer view yet, as images don't pass through Access.
            if (static_cast<uint64_t>(bv.byteOffset) + bv.byteLength > b.data.size())
                Fail(at + ": image buffer view ends past its buffer");
            fromView.assign(b.data.begin() + static_cast<long>(bv.byteOffset),
                            b.data.begin() + static_cast<long>(bv.byteOffset + bv.byteLength));
            bytes = &fromView;
        }
        if (bytes->empty()) Fail(fmt::format("{}: image {} has no data", at, t.source));
        auto decoded = Texture::FromMemory(bytes->data(), bytes->size(), what);
        if (!decoded) Fail(fmt::format("{}: image {} does not decode", at, t.source));
        // Repeat and linear filtering hold when the texture names no sampler.
        Texture::Wrap wrap = Texture::Wrap::Repeat;
        Texture::Filter filter = Texture::Filter::Linear;
        if (t.sampler >= 0) {
            const tinygltf::Sampler& s = At(m_Model.samplers, t.sampler, "sampler", at);
            // One wrap mode serves both axes, so clamping takes both; a texture that clamps on one
            // axis or repeats mirrored becomes Repeat.
            if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE &&
                s.wrapT == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE)
                wrap = Texture::Wrap::Clamp;
            // Only the filter for magnification decides; the file's minification filter is not
            // looked at.
            if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) filter = Texture::Filter::Nearest;
        }
        // The decoded texture is only a source of pixels: wrap and filter are given at
        // construction, so a second texture is made with them.
        std::vector<std::uint8_t> px = decoded->Pixels();
        auto tex =
            std::make_shared<Texture>(decoded->Width(), decoded->Height(), std::move(px), wrap, filter);
        // Failures throw before this line, so the cache holds finished textures only.
        m_Textures[index] = tex;
        return tex;
    }

    // Converts a material on first use and shares it between the primitives that name it. A
    // negative index means the primitive has none and gets the default one. Metalness has no
    // counterpart here and is not read.
    std::shared_ptr<Material> MaterialAt(int index, const std::string& where) {
        if (index < 0) return Material::Default();
        if (auto it = m_Materials.find(index); it != m_Materials.end()) return it->second;
        const tinygltf::Material& src = At(m_Model.materials, index, "material", where);
        const std::string at = fmt::format("material {}", index);
        auto m = std::make_shared<Material>();
        // An unnamed material gets a name that leads back to the file, such as
        // "crate.glb#material2".
        m->name = src.name.empty() ? fmt::format("{}#material{}", m_Origin, index) : src.name;
        const auto& pbr = src.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            m->color = Color(ToDisplay(pbr.baseColorFactor[0]), ToDisplay(pbr.baseColorFactor[1]),
                             ToDisplay(pbr.baseColorFactor[2]),
                             static_cast<float>(std::clamp(pbr.baseColorFactor[3], 0.0, 1.0)));
        if (pbr.baseColorTexture.index >= 0) m->mainTexture = TextureAt(pbr.baseColorTexture.index, at);
        if (src.normalTexture.index >= 0) m->normalMap = TextureAt(src.normalTexture.index, at);
        // The emissive factor ends at 1 in the format itself; this extension is how a file asks
        // for more. A missing entry or one that is not a number leaves it at 1.
        float strength = 1;
        if (auto it = src.extensions.find("KHR_materials_emissive_strength"); it != src.extensions.end())
            if (it->second.Has("emissiveStrength") && it->second.Get("emissiveStrength").IsNumber())
                strength = static_cast<float>(it->second.Get("emissiveStrength").GetNumberAsDouble());
        // The strength multiplies after the conversion, because ToDisplay would clamp it away:
        // factor 0.5 with strength 4 gives about 0.735 * 4 = 2.94.
        if (src.emissiveFactor.size() == 3)
            m->emissionColor = Color(ToDisplay(src.emissiveFactor[0]) * strength,
                                     ToDisplay(src.emissiveFactor[1]) * strength,
                                     ToDisplay(src.emissiveFactor[2]) * strength, 1);
        // Turns roughness round and limits the result to 0.6: roughness 1 gives 0, 0.25 gives
        // 0.45, and 0 gives 0.6.
        m->smoothness = static_cast<float>(1 - std::clamp(pbr.roughnessFactor, 0.0, 1.0)) * 0.6f;
        if (src.alphaMode == "BLEND") {
            m->blend = BlendMode::Transparent;
        } else if (src.alphaMode == "MASK") {
            // The cutoff is taken over for MASK only, so the other modes keep the material's own
            // default.
            m->alphaCutoff = static_cast<float>(std::clamp(src.alphaCutoff, 0.0, 1.0));
        } else if (!src.alphaMode.empty() && src.alphaMode != "OPAQUE") {
            Fail(fmt::format("{}: unknown alpha mode {}", at, src.alphaMode));
        }
        m->doubleSided = src.doubleSided;
        m_Materials[index] = m;
        return m;
    }

    // Merges the primitives of a mesh into one set of vertex arrays, with one submesh and one
    // material for each primitive that is drawn. The arrays run in parallel, so an attribute
    // missing from a primitive is filled with placeholders up to the current vertex count. Normals
    // and tangents are settled at the end, when all triangles are known.
    void ReadMeshes(ModelAsset& out) {
        for (size_t mi = 0; mi < m_Model.meshes.size(); ++mi) {
            const tinygltf::Mesh& src = m_Model.meshes[mi];
            const std::string where = fmt::format("mesh {}", mi);
            ModelMesh mm;
            auto mesh = std::make_shared<Mesh>();
            mesh->name = src.name.empty() ? fmt::format("{}#mesh{}", m_Origin, mi) : src.name;
            bool anySkinned = false, wantTangents = false, allTangents = true;
            // One flag per vertex, telling a normal from the file apart from a placeholder.
            std::vector<bool> givenNormal;
            for (const auto& p : src.primitives)
                if (p.attributes.count("JOINTS_0")) anySkinned = true;
            for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
                const tinygltf::Primitive& p = src.primitives[pi];
                const std::string at = fmt::format("{}: primitive {}", where, pi);
                // The primitive is skipped before anything is added for it, so submeshes and
                // materials stay in step.
                if (p.mode != TINYGLTF_MODE_TRIANGLES) {
                    Log::Warning("{}: {}: only triangles are drawn; mode {} left out", m_Origin, at, p.mode);
                    continue;
                }
                // Gives -1 for a missing attribute, which the code below tests before it calls
                // Floats.
                auto attribute = [&](const char* name) {
                    auto it = p.attributes.find(name);
                    return it == p.attributes.end() ? -1 : it->second;
                };
                const int posIndex = attribute("POSITION");
                if (posIndex < 0) Fail(at + ": no POSITION");
                const auto pos = Floats<3>(posIndex, at + ": POSITION", {TINYGLTF_TYPE_VEC3});
                const size_t n = pos.size();
                // Where this primitive's vertices start in the merged arrays. It has to be read
                // before the positions are added.
                const size_t base = mesh->vertices.size();
                if (base + n > (1ull << 31)) Fail(at + ": too many vertices");
                // The format wants the same count for each attribute of a primitive; a shorter one
                // would shift the data of the primitives that follow.
                auto sameCount = [&](size_t count, const char* what) {
                    if (count != n)
                        Fail(fmt::format("{}: {} has {} elements for {} positions", at, what, count, n));
                };
                for (const auto& v : pos) mesh->vertices.push_back(MirrorPoint(v.data()));
                if (const int a = attribute("NORMAL"); a >= 0) {
                    const auto nr = Floats<3>(a, at + ": NORMAL", {TINYGLTF_TYPE_VEC3});
                    sameCount(nr.size(), "NORMAL");
                    // Normalised again, as rounded or integer normals are often slightly off unit
                    // length.
                    for (const auto& v : nr) mesh->normals.push_back(Vec::Normalized(MirrorPoint(v.data())));
                    // resize fills only the new entries, so the flags of earlier primitives keep
                    // their values.
                    givenNormal.resize(mesh->vertices.size(), true);
                } else {
                    // The upward normal only holds the place until RecalculateNormals runs below.
                    mesh->normals.resize(mesh->vertices.size(), Vector3(0, 1, 0));
                    givenNormal.resize(mesh->vertices.size(), false);
                }
                if (const int a = attribute("TEXCOORD_0"); a >= 0) {
                    const auto uv = Floats<2>(a, at + ": TEXCOORD_0", {TINYGLTF_TYPE_VEC2});
                    sameCount(uv.size(), "TEXCOORD_0");
                    // Our textures run bottom to top, glTF's top to bottom.
                    for (const auto& v : uv) mesh->uv.push_back(Vector2(v[0], 1 - v[1]));
                } else {
                    mesh->uv.resize(mesh->vertices.size(), Vector2(0));
                }
                if (const int a = attribute("TANGENT"); a >= 0) {
                    const auto tg = Floats<4>(a, at + ": TANGENT", {TINYGLTF_TYPE_VEC4});
                    sameCount(tg.size(), "TANGENT");
                    // The mirror flips the bitangent and so does the flipped v: the sign stays.
                    for (const auto& v : tg)
                        mesh->tangents.push_back(Vector4(MirrorPoint(v.data()), v[3] < 0 ? -1 : 1));
                } else {
                    // One primitive without tangents is enough for the decision after the loop to
                    // concern the whole mesh.
                    allTangents = false;
                    mesh->tangents.resize(mesh->vertices.size(), Vector4(1, 0, 0, 1));
                }
                const int ja = attribute("JOINTS_0"), wa = attribute("WEIGHTS_0");
                // Joints without weights, or weights without joints, say nothing usable, so one
                // without the other is an error.
                if ((ja >= 0) != (wa >= 0)) Fail(at + ": JOINTS_0 and WEIGHTS_0 come together");
                if (ja >= 0) {
                    const auto joints = Floats<4>(ja, at + ": JOINTS_0", {TINYGLTF_TYPE_VEC4});
                    const auto weights = Floats<4>(wa, at + ": WEIGHTS_0", {TINYGLTF_TYPE_VEC4});
                    sameCount(joints.size(), "JOINTS_0");
                    sameCount(weights.size(), "WEIGHTS_0");
                    for (size_t i = 0; i < n; ++i) {
                        std::array<std::uint16_t, 4> j{};
                        Vector4 w(weights[i][0], weights[i][1], weights[i][2], weights[i][3]);
                        for (int k = 0; k < 4; ++k) {
                            const float jk = joints[i][static_cast<size_t>(k)];
                            // Tested as a float before the cast, because converting a value
                            // outside the range to a 16-bit integer is undefined.
                            if (jk < 0 || jk > 65535)
                                Fail(fmt::format("{}: joint index {} out of range", at, jk));
                            j[static_cast<size_t>(k)] = static_cast<std::uint16_t>(jk);
                            w[k] = std::max(w[k], 0.0f);
                            // Counts only joints that pull on the vertex. Exporters may leave any
                            // number in a slot of weight 0, and that must not fail the check
                            // against the skin.
                            if (w[k] > 0) mm.maxJoint = std::max(mm.maxJoint, static_cast<int>(jk));
                        }
                        const float sum = w.x + w.y + w.z + w.w;
                        // The shader blends whole matrices, so the weights have to add up to 1:
                        // (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). With no weight at all the
                        // vertex follows its first joint fully, and the next line counts that
                        // joint after all.
                        w = sum > 1e-6f ? w / sum : Vector4(1, 0, 0, 0);
                        if (sum <= 1e-6f) mm.maxJoint = std::max(mm.maxJoint, static_cast<int>(j[0]));
                        mesh->boneIndices.push_back(j);
                        mesh->boneWeights.push_back(w);
                    }
                } else if (anySkinned) {
                    // Another primitive of this mesh is skinned, so these vertices need entries
                    // too; they are tied to joint 0. The search for JOINTS_0 runs before the main
                    // loop because an unskinned primitive may come first.
                    mesh->boneIndices.resize(mesh->vertices.size(), {0, 0, 0, 0});
                    mesh->boneWeights.resize(mesh->vertices.size(), Vector4(1, 0, 0, 0));
                    // Joint 0 is now in use even if no other primitive has counted one.
                    mm.maxJoint = std::max(mm.maxJoint, 0);
                }
                std::vector<uint32_t> idx;
                if (p.indices >= 0) {
                    idx = Indices(p.indices, at + ": indices");
                } else {
                    // Without indices the vertices are taken in order, three to a triangle.
                    idx.resize(n);
                    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
                }
                if (idx.size() % 3 != 0)
                    Fail(fmt::format("{}: {} indices are not whole triangles", at, idx.size()));
                // Added even if there are no indices, to match the material pushed at the end of
                // the pass.
                auto& tris = mesh->subMeshes.emplace_back();
                tris.reserve(idx.size());
                for (size_t i = 0; i < idx.size(); i += 3) {
                    // Checked against this primitive's own count, not the merged one, or an index
                    // could slip into a neighbour's vertices.
                    for (size_t k = 0; k < 3; ++k)
                        if (idx[i + k] >= n)
                            Fail(fmt::format("{}: index {} beyond its {} vertices", at, idx[i + k], n));
                    // Mirrored, the file's counter-clockwise fronts must be turned clockwise.
                    const uint32_t b = static_cast<uint32_t>(base);
                    // Indices are local to the primitive. With base 100 the triangle 0, 1, 2 is
                    // stored as 100, 102, 101.
                    tris.insert(tris.end(), {b + idx[i], b + idx[i + 2], b + idx[i + 1]});
                }
                auto material = MaterialAt(p.material, at);
                // Tangents are needed only for normal mapping, so a single material with a normal
                // map decides for the mesh.
                if (material->normalMap) wantTangents = true;
                mm.materials.push_back(std::move(material));
            }
            if (std::find(givenNormal.begin(), givenNormal.end(), false) != givenNormal.end()) {
                // Keep the normals the file gave; work out only the missing ones.
                const std::vector<Vector3> given = mesh->normals;
                // Overwrites the whole array, hence the copy taken just before it.
                mesh->RecalculateNormals();
                for (size_t i = 0; i < given.size(); ++i)
                    if (givenNormal[i]) mesh->normals[i] = given[i];
            }
            // Comes after the normals, which tangents have to be square to. If each primitive
            // brought its own tangents, neither this nor the next line applies and they are kept.
            if (wantTangents && !allTangents) mesh->RecalculateTangents();
            // Without a normal map in use, a list that contains placeholders is dropped.
            if (!wantTangents && !allTangents) mesh->tangents.clear();
            mesh->RecalculateBounds();
            mm.mesh = std::move(mesh);
            // Added even if all primitives were left out, or the mesh numbers in the nodes would
            // point at the wrong entry.
            out.meshes.push_back(std::move(mm));
        }
    }

    // A mesh does not say which skin it goes with; a node brings the two together. The joint
    // numbers can therefore be checked only once both are read, and for each node, since one mesh
    // may be used with several skins.
    void CheckSkinnedMeshes(const ModelAsset& out) const {
        for (size_t i = 0; i < out.nodes.size(); ++i) {
            const ModelNode& n = out.nodes[i];
            if (n.mesh < 0 || n.skin < 0) continue;
            const ModelMesh& mm = out.meshes[static_cast<size_t>(n.mesh)];
            const size_t joints = out.skins[static_cast<size_t>(n.skin)].joints.size();
            // Joints count from 0: with 30 joints the highest usable number is 29.
            if (mm.mesh->IsSkinned() && mm.maxJoint >= static_cast<int>(joints))
                Fail(fmt::format("node {}: mesh {} uses joint {} but skin {} has {}", i, n.mesh, mm.maxJoint,
                                 n.skin, joints));
        }
    }

    // Makes one clip per animation. Curves find their target by node path, not by index. A
    // rotation becomes one curve over quaternions, while translation and scale are split into
    // three curves, one per axis.
    void ReadAnimations(ModelAsset& out) {
        for (size_t ai = 0; ai < m_Model.animations.size(); ++ai) {
            const tinygltf::Animation& src = m_Model.animations[ai];
            const std::string where =
                fmt::format("animation {}{}", ai, src.name.empty() ? "" : " " + src.name);
            auto clip = std::make_shared<AnimationClip>();
            clip->name = src.name.empty() ? fmt::format("Animation{}", ai) : src.name;
            // glTF has no notion of looping, so clips loop unless the extras say otherwise.
            clip->loop = true;
            clip->SetAssetPath(m_Origin + "#" + clip->name);
            float length = 0;
            for (size_t ci = 0; ci < src.channels.size(); ++ci) {
                const tinygltf::AnimationChannel& ch = src.channels[ci];
                const std::string at = fmt::format("{}: channel {}", where, ci);
                const tinygltf::AnimationSampler& s = At(src.samplers, ch.sampler, "sampler", at);
                // The format allows a channel without a node, and there is nothing here it could
                // drive.
                if (ch.target_node < 0) continue;
                At(m_Model.nodes, ch.target_node, "target node", at);
                const std::string& path = out.nodePaths[static_cast<size_t>(ch.target_node)];
                if (path.empty()) continue;  // a node outside the scene: nothing to move
                if (ch.target_path == "weights") {
                    Log::Warning("{}: {}: morph target weights are not animated", m_Origin, at);
                    continue;
                }
                const bool rotation = ch.target_path == "rotation";
                if (!rotation && ch.target_path != "translation" && ch.target_path != "scale")
                    Fail(fmt::format("{}: unknown target path {}", at, ch.target_path));
                // An empty interpolation is let through below and ends up as linear, the format's
                // default.
                const bool cubic = s.interpolation == "CUBICSPLINE";
                if (!cubic && s.interpolation != "LINEAR" && s.interpolation != "STEP" &&
                    !s.interpolation.empty())
                    Fail(fmt::format("{}: unknown interpolation {}", at, s.interpolation));
                const auto times = Floats<1>(s.input, at + ": input", {TINYGLTF_TYPE_SCALAR});
                // Read as four floats for both shapes; for translation and scale the fourth is 0
                // and goes unused.
                const auto values = Floats<4>(s.output, at + ": output",
                                              {rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3});
                const size_t keys = times.size();
                // Has to come before times.back() further down, which needs at least one key.
                if (keys == 0) Fail(at + ": no keys");
                // A cubic sampler stores the incoming tangent, the value and the outgoing tangent
                // for each key, so 10 keys need 30 values.
                if (values.size() != keys * (cubic ? 3 : 1))
                    Fail(fmt::format("{}: {} key times but {} values{}", at, keys, values.size(),
                                     cubic ? " (a cubic spline needs three per key)" : ""));
                for (size_t k = 0; k < keys; ++k) {
                    const float t = times[k][0];
                    // Written as a negation so that NaN would fail too. Two keys at the same time
                    // are allowed.
                    if (!(t >= 0) || (k > 0 && t < times[k - 1][0]))
                        Fail(fmt::format("{}: key times must rise from 0 (key {} at {})", at, k, t));
                }
                // The clip lasts as long as its longest channel; channels skipped above don't
                // count.
                length = std::max(length, times.back()[0]);
                const CurveInterpolation mode = cubic                       ? CurveInterpolation::Smooth
                                                : s.interpolation == "STEP" ? CurveInterpolation::Constant
                                                                            : CurveInterpolation::Linear;
                // Finds a key's part: 0 the incoming tangent, 1 the value, 2 the outgoing one. The
                // value of key 2 in a cubic sampler is entry 2 * 3 + 1 = 7. Without cubic keys the
                // part is ignored. It returns a reference because MirrorRotation takes a pointer
                // into the array.
                auto value = [&](size_t k, int part) -> const std::array<float, 4>& {
                    return values[cubic ? k * 3 + static_cast<size_t>(part) : k];
                };
                if (rotation) {
                    std::vector<RotationKey> rk(keys);
                    for (size_t k = 0; k < keys; ++k) {
                        rk[k].time = times[k][0];
                        rk[k].value = MirrorRotation(value(k, 1).data());
                        if (cubic) {
                            rk[k].inTangent = MirrorRotation(value(k, 0).data());
                            rk[k].outTangent = MirrorRotation(value(k, 2).data());
                        }
                    }
                    ClipCurve c;
                    c.path = path;
                    c.property = AnimProperty::Rotation;
                    c.rotation = cubic ? RotationCurve::CubicSpline(std::move(rk))
                                       : RotationCurve(std::move(rk), mode);
                    clip->curves.push_back(std::move(c));
                    // Rotation is finished as a whole, so the split by axis below is skipped.
                    continue;
                }
                const bool translation = ch.target_path == "translation";
                // The other two axes are reached by adding to this value, so X, Y and Z must stay
                // next to each other in AnimProperty.
                const AnimProperty first = translation ? AnimProperty::PositionX : AnimProperty::ScaleX;
                for (int axis = 0; axis < 3; ++axis) {
                    // Matches the mirroring of the nodes: z changes sign for positions, while
                    // scale keeps its own. The tangents are slopes of the same values and take the
                    // same sign.
                    const float sign = translation && axis == 2 ? -1.0f : 1.0f;
                    std::vector<Keyframe> kf(keys);
                    for (size_t k = 0; k < keys; ++k) {
                        kf[k].time = times[k][0];
                        kf[k].value = sign * value(k, 1)[static_cast<size_t>(axis)];
                        if (cubic) {
                            kf[k].inTangent = sign * value(k, 0)[static_cast<size_t>(axis)];
                            kf[k].outTangent = sign * value(k, 2)[static_cast<size_t>(axis)];
                        } else {
                            kf[k].inTangent = kf[k].outTangent = 0;
                        }
                    }
                    ClipCurve c;
                    c.path = path;
                    c.property = static_cast<AnimProperty>(static_cast<int>(first) + axis);
                    c.curve = KeyframeCurve(std::move(kf), mode);
                    clip->curves.push_back(std::move(c));
                }
            }
            // Has to be set before the extras are read, because event times are checked against
            // it.
            clip->length = length;
            ReadClipExtras(src.extras, *clip, where);
            out.clips.push_back(std::move(clip));
        }
    }

    // Authoring tools may add {"loop": false, "events": [{"time": 0.4, "method": "Kill"}]} or
    // {"events": {"Kill": 0.4}}.
    void ReadClipExtras(const tinygltf::Value& extras, AnimationClip& clip, const std::string& where) const {
        // Extras are free-form, so anything but an object is taken as meant for someone else.
        if (!extras.IsObject()) return;
        if (extras.Has("loop")) {
            const tinygltf::Value& l = extras.Get("loop");
            // Accepts true and false or a number, where 0 means no looping. Other types leave the
            // clip looping.
            if (l.IsBool())
                clip.loop = l.Get<bool>();
            else if (l.IsNumber())
                clip.loop = l.GetNumberAsDouble() != 0;
        }
        if (!extras.Has("events")) return;
        const tinygltf::Value& events = extras.Get("events");
        // Shared by the forms of the event list. Times may pass the end of the clip by 0.0001,
        // since an event on the last frame can be rounded slightly past it.
        auto add = [&](float t, const std::string& method, const std::string& at) {
            if (!(t >= 0) || t > clip.length + 1e-4f)
                Fail(fmt::format("{}: {} at {} lies outside the clip", where, at, t));
            if (method.empty()) Fail(fmt::format("{}: {} names no method", where, at));
            clip.events.push_back({t, method});
        };
        if (events.IsObject()) {
            // {"Kill": 0.6} or {"Step": [0.2, 0.7]}: what an authoring tool's custom properties hold.
            for (const std::string& method : events.Keys()) {
                const tinygltf::Value& v = events.Get(method);
                const std::string at = "extras.events." + method;
                if (v.IsNumber()) {
                    add(static_cast<float>(v.GetNumberAsDouble()), method, at);
                } else if (v.IsArray()) {
                    for (size_t i = 0; i < v.ArrayLen(); ++i) {
                        if (!v.Get(static_cast<int>(i)).IsNumber())
                            Fail(fmt::format("{}: {} must hold times", where, at));
                        add(static_cast<float>(v.Get(static_cast<int>(i)).GetNumberAsDouble()), method, at);
                    }
                } else {
                    Fail(fmt::format("{}: {} must be a time or times", where, at));
                }
            }
        } else if (events.IsArray()) {
            for (size_t i = 0; i < events.ArrayLen(); ++i) {
                const tinygltf::Value& e = events.Get(static_cast<int>(i));
                const std::string at = fmt::format("extras.events[{}]", i);
                // The tests run from left to right, so a field is looked at only after it is known
                // to exist.
                if (!e.IsObject() || !e.Has("time") || !e.Get("time").IsNumber() || !e.Has("method") ||
                    !e.Get("method").IsString())
                    Fail(fmt::format("{}: {} must be {{\"time\": t, \"method\": name}}", where, at));
                add(static_cast<float>(e.Get("time").GetNumberAsDouble()), e.Get("method").Get<std::string>(),
                    at);
            }
        } else {
            Fail(where + ": extras.events must be an array or an object");
        }
        // Events are put in order of time because the file may list them in any order. The sort is
        // stable, so events at the same time keep the order in which they were added.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    // Belongs to Import, which keeps it alive for as long as this Reader.
    const tinygltf::Model& m_Model;
    std::string m_Origin;
    // Both caches are keyed by the file's index and last for one import, so importing a file twice
    // gives separate textures and materials.
    std::map<int, std::shared_ptr<Texture>> m_Textures;
    std::map<int, std::shared_ptr<Material>> m_Materials;
};

// The binary container, checked before tinygltf sees it so a cut-off file says what is missing.
bool CheckGlb(const std::uint8_t* data, std::size_t size, std::string& error) {
    // Reads four bytes at an offset in the machine's own byte order, which suits the little-endian
    // format on little-endian machines. The caller makes sure that four bytes are there.
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, data + at, 4);
        return v;
    };
    // The file header takes 12 bytes and the header of the first chunk 8, so nothing shorter can
    // be complete. This also covers the reads at 4 and 8 below.
    if (size < 20) {
        error = fmt::format("truncated: {} bytes is shorter than a .glb header", size);
        return false;
    }
    if (u32(4) != 2) {
        error = fmt::format("glTF version {} (only 2 is read)", u32(4));
        return false;
    }
    const uint64_t total = u32(8);
    // A file longer than its header says is let through; the bytes after the stated end are not
    // looked at here.
    if (total > size) {
        error = fmt::format("truncated: the header says {} bytes, the file has {}", total, size);
        return false;
    }
    // The chunks start right after the file header.
    uint64_t at = 12;
    int chunk = 0;
    while (at < total) {
        if (at + 8 > total) {
            error = fmt::format("truncated: chunk {} header cut off at byte {}", chunk, at);
            return false;
        }
        const uint64_t length = u32(static_cast<size_t>(at));
        // The sums are 64 bits wide, so a length near 4 GB cannot wrap and pass as a small one.
        if (at + 8 + length > total) {
            error =
                fmt::format("truncated: chunk {} needs {} bytes, {} are left", chunk, length, total - at - 8);
            return false;
        }
        // With a total of 100, a first chunk of 40 bytes moves this from 12 to 60, and a second of
        // 32 bytes then ends exactly at 100.
        at += 8 + length;
        ++chunk;
    }
    return true;
}

}  // namespace

// Works in stages: size checks, container check, parsing by tinygltf, conversion by Reader. A
// stage that fails returns null and, if error is given, a message that starts with the origin. The
// caller's bytes are only read. An empty baseDir is allowed and suits models that carry everything
// inside; one that refers to outside files then fails.
std::shared_ptr<ModelAsset> GltfImporter::Import(const std::uint8_t* data, std::size_t size,
                                                 const std::string& origin, const std::string& baseDir,
                                                 std::string* error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<ModelAsset> {
        if (error) *error = fmt::format("{}: {}", origin, what);
        return nullptr;
    };
    if (!data || size == 0) return fail("empty file");
    // The loader takes the length as an unsigned int, so this keeps the casts below from cutting
    // it short.
    if (size > 0x7fffffffu) return fail("larger than 2 GB");
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    // Has to be set before loading, as the loader hands over images while it parses.
    loader.SetImageLoader(&KeepEncoded, nullptr);
    // The callbacks get a pointer to this, so it must stay in place until loading is done.
    Folder folder;
    if (!baseDir.empty()) {
        std::error_code ec;
        // If the path cannot be resolved the base stays empty, and outside files are refused just
        // as they are without a folder.
        folder.base = std::filesystem::weakly_canonical(baseDir, ec);
    }
    loader.SetFsCallbacks({&FileThere, &AsWritten, &ReadInFolder, &NeverWrite, &folder});
    std::string err, warn;
    bool ok = false;
    // Decided by the first four bytes and not by the file's name; anything else is tried as JSON
    // text.
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    try {
        if (binary) {
            std::string why;
            if (!CheckGlb(data, size, why)) return fail(why);
            ok = loader.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned>(size), baseDir);
        } else {
            ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(data),
                                            static_cast<unsigned>(size), baseDir);
        }
    } catch (const std::exception& e) {
        return fail(std::string("unreadable: ") + e.what());
    }
    // Logged before the result is looked at, so the warnings of a file that fails are not lost.
    if (!warn.empty()) Log::Warning("{}: {}", origin, warn);
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        return fail(err.empty() ? std::string("not a glTF 2.0 file") : err);
    }
    try {
        // Model and Reader end with this function. The asset holds shared pointers to its meshes,
        // materials and textures, so it can outlive both.
        Reader reader(model, origin);
        return reader.Build();
    } catch (const Failure& f) {
        return fail(f.message);
    } catch (const std::exception& e) {
        // Catches what the standard library throws during conversion, such as running out of
        // memory on a very large count.
        return fail(std::string("unreadable: ") + e.what());
    }
}

}  // namespace eng
