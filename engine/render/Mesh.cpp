/*
 * Generates primitive shapes and parses OBJ text into triangle meshes, and derives bounds, normals
 * and tangents from their arrays. Vertices, normals and uv run in parallel, and each submesh is a
 * list of indices into them, three to a triangle. Primitive and LoadAsset share finished meshes
 * through weak caches and record the shape or path, which the scene traits at the end write back.
 * Code that edits the arrays must call MarkChanged afterwards, since bounds and the cached submesh
 * starts do not follow by themselves.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

using Index = std::uint32_t;

// Appends to one mesh and one of its index lists. It holds a reference to that list, so no submesh
// may be added to the mesh while a Builder is in use.
struct Builder {
    Mesh& m;
    std::vector<Index>& tris;
    Index Vertex(Vector3 p, Vector3 n, Vector2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<Index>(m.vertices.size() - 1);
    }
    // Keeps every triangle clockwise from its front, judged by the vertex normals.
    void Triangle(Index a, Index b, Index c) {
        // In left-handed space this product points to the side from which a, b, c run clockwise.
        // With a (0,0,0), b (0,0,1), c (1,0,1) it is (0,1,0): right for an upward normal, while a
        // downward one gives a negative dot and swaps b and c.
        const Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, n) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // The corners must go round the outline in order, either way; a and c form the shared
    // diagonal.
    void Quad(Index a, Index b, Index c, Index d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Takes half sizes. Each face gets four vertices of its own, 24 in all, because corners shared
// between faces could not hold flat normals or a full 0 to 1 texture square per face.
void BuildBox(Builder& b, Vector3 h) {
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vector3& n : normals) {
        const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3(0, 0, n.y > 0 ? 1 : -1) : Vector3(0, 1, 0);
        // For the face with normal (0,0,-1), up is +y and this gives +x, so the texture is not
        // mirrored for someone looking at the face.
        const Vector3 right = glm::cross(up, -n);  // as seen from outside
        auto corner = [&](float su, float sv) { return (n + right * su + up * sv) * h; };
        const Index i0 = b.Vertex(corner(-1, -1), n, {0, 0});
        const Index i1 = b.Vertex(corner(1, -1), n, {1, 0});
        const Index i2 = b.Vertex(corner(1, 1), n, {1, 1});
        const Index i3 = b.Vertex(corner(-1, 1), n, {0, 1});
        b.Quad(i0, i3, i2, i1);
    }
}

// A quad stands in the xy plane facing -z and takes its height from size.y; a plane lies flat
// facing +y and takes its depth from size.z. Both have triangles for one side only.
void BuildPlane(Builder& b, Vector3 size, bool quad) {
    const Vector3 n = quad ? Vector3(0, 0, -1) : Vector3(0, 1, 0);
    const Vector3 right(1, 0, 0);
    const Vector3 up = quad ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    const float hw = size.x * 0.5f, hh = (quad ? size.y : size.z) * 0.5f;
    const Index i0 = b.Vertex(-right * hw - up * hh, n, {0, 0});
    const Index i1 = b.Vertex(right * hw - up * hh, n, {1, 0});
    const Index i2 = b.Vertex(right * hw + up * hh, n, {1, 1});
    const Index i3 = b.Vertex(-right * hw + up * hh, n, {0, 1});
    b.Quad(i0, i3, i2, i1);
}

// A surface of revolution around y, one ring per entry bottom to top: radius factor, height, the
// normal's outward and upward parts, texture v.
struct Ring {
    float radius, y, nr, ny, v;
};
// Can run several times on one mesh, as the cylinder does, so indices start at base. Rings of
// radius 1 reach half of size.x and size.z from the axis.
void BuildLathe(Builder& b, const std::vector<Ring>& rings, Vector3 size, int slices) {
    const Index base = static_cast<Index>(b.m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= slices; ++s) {
            const float a = 2 * Mathf::PI * s / slices;
            const float cx = std::sin(a), cz = std::cos(a);
            const Vector3 p(cx * r.radius * size.x * 0.5f, r.y, cz * r.radius * size.z * 0.5f);
            const Vector3 n = Vec::Normalized(Vector3(cx * r.nr, r.ny, cz * r.nr));
            b.Vertex(p, n, {static_cast<float>(s) / slices, r.v});
        }
    const Index stride = static_cast<Index>(slices + 1);
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < slices; ++s) {
            const Index a = base + static_cast<Index>(r) * stride + s, c = a + stride;
            if (rings[r].radius <= 0 && rings[r + 1].radius <= 0) continue;
            // A ring of radius 0 is a single point, so its row needs one triangle per slice; a
            // quad there would add one with no area.
            if (rings[r].radius <= 0)
                b.Triangle(a, c, c + 1);
            else if (rings[r + 1].radius <= 0)
                b.Triangle(a, c, a + 1);
            else
                b.Quad(a, c, c + 1, a + 1);
        }
}

void BuildCylinder(Builder& b, Vector3 size, int slices) {
    const float h = size.y * 0.5f;
    // The rims are built again for the caps, since the side's normals point outward and the caps'
    // straight up or down. A radius 0 ring closes each cap at its centre.
    BuildLathe(b, {{1, -h, 1, 0, 0}, {1, h, 1, 0, 1}}, size, slices);
    // Caps with their own flat normals.
    BuildLathe(b, {{0, h, 0, 1, 1}, {1, h, 0, 1, 0}}, size, slices);
    BuildLathe(b, {{1, -h, 0, -1, 0}, {0, -h, 0, -1, 1}}, size, slices);
}

void BuildSphere(Builder& b, Vector3 size, int slices, int stacks) {
    std::vector<Ring> rings;
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / stacks;
        // Latitude from -90 to 90 degrees: with 16 stacks, ring 0 is the bottom pole, ring 8 the
        // equator and ring 16 the top pole.
        const float phi = Mathf::PI * (t - 0.5f);
        rings.push_back({std::cos(phi), std::sin(phi) * size.y * 0.5f, std::cos(phi), std::sin(phi), t});
    }
    // Rounding can leave the cosine at the poles a hair off zero; exact zeros make BuildLathe use
    // single triangles there.
    rings.front().radius = rings.back().radius = 0;
    BuildLathe(b, rings, size, slices);
}

// The smaller of width and depth sets the radius, so the cross-section stays round. Size (1,2,1)
// gives r 0.5 and halfBody 0.5: hemispheres from -1 to -0.5 and from 0.5 to 1. When the height is
// below 2r, halfBody is 0 and the result is a sphere of radius r.
void BuildCapsule(Builder& b, Vector3 size, int slices, int stacks) {
    const float r = std::min(size.x, size.z) * 0.5f;
    const float halfBody = std::max(0.0f, size.y * 0.5f - r);
    std::vector<Ring> rings;
    const int half = stacks / 2;
    for (int i = 0; i <= half; ++i) {  // bottom hemisphere, pole first
        const float phi = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * i / half;
        rings.push_back({std::cos(phi), -halfBody + std::sin(phi) * r, std::cos(phi), std::sin(phi), 0});
    }
    // The equator appears twice, at -halfBody and +halfBody; the row of quads between these two
    // rings is the straight body.
    for (int i = 0; i <= half; ++i) {
        const float phi = Mathf::PI * 0.5f * i / half;
        rings.push_back({std::cos(phi), halfBody + std::sin(phi) * r, std::cos(phi), std::sin(phi), 0});
    }
    const float total = size.y > 0 ? size.y : 1;
    // Texture v follows height, so it runs evenly over caps and body: at height 2, y = -0.5 gives
    // 0.25.
    for (Ring& g : rings) g.v = (g.y + total * 0.5f) / total;
    rings.front().radius = rings.back().radius = 0;
    BuildLathe(b, rings, Vector3(2 * r, size.y, 2 * r), slices);
}

}  // namespace

// The GPU slot must not be copied, or both destructors would free the same objects. The recorded
// shape and asset path are left out too, so a copy that is then edited does not pass for its
// source.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      tangents(other.tangents),
      boneIndices(other.boneIndices),
      boneWeights(other.boneWeights),
      subMeshes(other.subMeshes),
      m_Bounds(other.m_Bounds) {}

Mesh::~Mesh() {
    Gpu::Release(m_Gpu, GpuKind::Mesh);
}

// An index out of range yields a shared empty list, so the returned reference stays valid either
// way.
const std::vector<std::uint32_t>& Mesh::SubMeshTriangles(int index) const {
    static const std::vector<std::uint32_t> empty;
    return index >= 0 && index < SubMeshCount() ? subMeshes[index] : empty;
}

std::vector<std::uint32_t> Mesh::Triangles() const {
    std::vector<std::uint32_t> all;
    for (auto& s : subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// Offset of a submesh's first index within Triangles(), which joins the submeshes in the same
// order. Lists of 6 and 3 indices give 0, 6, 9, the last being the total. The sums are kept until
// the version or the number of submeshes changes, so resizing a list without MarkChanged leaves
// old offsets.
std::uint32_t Mesh::SubMeshStart(int index) const {
    if (m_StartsVersion != m_Version || m_Starts.size() != subMeshes.size() + 1) {
        m_Starts.assign(1, 0);
        for (auto& s : subMeshes) m_Starts.push_back(m_Starts.back() + static_cast<std::uint32_t>(s.size()));
        m_StartsVersion = m_Version;
    }
    return m_Starts[static_cast<size_t>(std::clamp(index, 0, SubMeshCount()))];
}

int Mesh::TriangleCount() const {
    size_t n = 0;
    for (auto& s : subMeshes) n += s.size();
    return static_cast<int>(n / 3);
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        m_Bounds = {};
        return;
    }
    // Starts from a real vertex, not from zero, so a mesh far from the origin does not stretch its
    // box to it. An x from 1 to 5 gives centre 3, extent 2.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_Bounds.center = (lo + hi) * 0.5f;
    m_Bounds.extents = (hi - lo) * 0.5f;
}

// Replaces all normals. The cross product is as long as twice the triangle's area, so large
// triangles count for more at a shared vertex. Triangles must be clockwise from the front, or the
// normals point inward.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (auto& s : subMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Index a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals) n = Vec::Normalized(n);
}

// Needs a normal and a uv for each vertex; otherwise it returns and leaves the tangents as they
// were.
void Mesh::RecalculateTangents() {
    const size_t n = vertices.size();
    if (normals.size() != n || uv.size() != n) return;
    std::vector<Vector3> tan(n, Vector3(0)), bit(n, Vector3(0));
    for (auto& s : subMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Index a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            const Vector3 e1 = vertices[b] - vertices[a], e2 = vertices[c] - vertices[a];
            const Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // The uv corners lie on a line or coincide, so they give no direction and dividing by
            // det would blow up.
            if (std::fabs(det) < 1e-12f) continue;
            const float r = 1.0f / det;
            // Solves e1 = d1.x * t + d1.y * bt and the same for e2. Edges (1,0,0) and (0,1,0) with
            // uv steps (1,0) and (0,1) give exactly those edges as t and bt.
            const Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
            const Vector3 bt = (e2 * d1.x - e1 * d2.x) * r;
            for (Index k : {a, b, c}) {
                tan[k] += t;
                bit[k] += bt;
            }
        }
    tangents.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 nr = normals[i];
        // Gram-Schmidt against the normal; any perpendicular will do where the uv gave nothing.
        Vector3 t = tan[i] - nr * glm::dot(nr, tan[i]);
        if (glm::dot(t, t) < 1e-20f) {
            // Switches axis when the normal is nearly vertical, because a cross product with a
            // parallel axis is zero.
            t = glm::cross(nr, std::fabs(nr.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
        }
        t = Vec::Normalized(t);
        // Keeps the side of the bitangent, to be rebuilt as cross(n, t) * w. Normal (0,0,-1) and
        // tangent (1,0,0) cross to (0,-1,0); if v grows along +y, w is -1.
        const float w = glm::dot(glm::cross(nr, t), bit[i]) < 0 ? -1.0f : 1.0f;
        tangents[i] = Vector4(t, w);
    }
}

// Normals are rebuilt only when their number is wrong: after moving vertices without adding any,
// call RecalculateNormals first. Tangents are not updated here.
void Mesh::MarkChanged() {
    if (uv.size() != vertices.size()) uv.resize(vertices.size(), Vector2(0));
    if (normals.size() != vertices.size()) RecalculateNormals();
    RecalculateBounds();
    ++m_Version;
}

// A name added here also needs a builder branch in Primitive, or that shape comes out without
// vertices.
bool Mesh::IsPrimitiveName(const std::string& s) {
    return s == "box" || s == "plane" || s == "cylinder" || s == "sphere" || s == "capsule" || s == "quad";
}

Vector3 Mesh::DefaultSize(const std::string& s) {
    if (s == "cylinder" || s == "capsule") return {1, 2, 1};
    if (s == "plane") return {1, 0, 1};
    if (s == "quad") return {1, 1, 0};
    return {1, 1, 1};
}

std::shared_ptr<Mesh> Mesh::Primitive(const std::string& shape, Vector3 size) {
    if (!IsPrimitiveName(shape)) return nullptr;
    // Only a size of zero on all axes means the default; a single zero is kept and gives a flat
    // shape.
    if (size == Vector3(0)) size = DefaultSize(shape);
    // Done before the key is made, so a negative size shares the mesh of its positive twin.
    size = glm::abs(size);
    using Key = std::tuple<std::string, float, float, float>;
    // Equal shape and size give the same object while someone holds it, so an edit would show for
    // all its users; copy the mesh first.
    static std::map<Key, std::weak_ptr<Mesh>> cache;
    const Key key{shape, size.x, size.y, size.z};
    if (auto it = cache.find(key); it != cache.end())
        if (auto m = it->second.lock()) return m;
    auto m = std::make_shared<Mesh>();
    m->name = shape;
    m->subMeshes.emplace_back();
    Builder b{*m, m->subMeshes[0]};
    if (shape == "box") BuildBox(b, size * 0.5f);
    if (shape == "plane") BuildPlane(b, size, false);
    if (shape == "quad") BuildPlane(b, size, true);
    if (shape == "cylinder") BuildCylinder(b, size, 24);
    if (shape == "sphere") BuildSphere(b, size, 24, 16);
    if (shape == "capsule") BuildCapsule(b, size, 24, 16);
    m->RecalculateBounds();
    m->m_Primitive = shape;
    m->m_PrimitiveSize = size;
    cache[key] = m;
    return m;
}

// Returns null at the first bad line, with origin and line number in error when one is given. Tags
// not handled below are skipped.
std::shared_ptr<Mesh> Mesh::ParseObj(const std::string& text, const std::string& origin, std::string* error) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> tex;
    auto mesh = std::make_shared<Mesh>();
    std::map<std::tuple<int, int, int>, Index> unique;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool missingNormals = false;
    auto fail = [&](const std::string& m) {
        if (error) *error = fmt::format("{}:{}: {}", origin, lineNo, m);
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        if (!(ls >> tag) || tag[0] == '#') continue;
        if (tag == "v") {
            Vector3 p;
            if (!(ls >> p.x >> p.y >> p.z)) return fail("bad vertex");
            pos.push_back({p.x, p.y, -p.z});
        } else if (tag == "vn") {
            Vector3 n;
            if (!(ls >> n.x >> n.y >> n.z)) return fail("bad normal");
            nrm.push_back(Vec::Normalized(Vector3(n.x, n.y, -n.z)));
        } else if (tag == "vt") {
            Vector2 t;
            if (!(ls >> t.x >> t.y)) return fail("bad texture coordinate");
            tex.push_back(t);
        } else if (tag == "usemtl" || tag == "g" || tag == "o") {
            // A new submesh starts only once the current one has triangles, so material lines in a
            // row leave no empty ones between them. Groups and objects do not split the mesh.
            if (tag == "usemtl" && !mesh->subMeshes.empty() && !mesh->subMeshes.back().empty())
                mesh->subMeshes.emplace_back();
        } else if (tag == "f") {
            if (mesh->subMeshes.empty()) mesh->subMeshes.emplace_back();
            std::vector<Index> face;
            std::string corner;
            while (ls >> corner) {
                int idx[3] = {0, 0, 0};
                std::istringstream cs(corner);
                std::string part;
                // Corners may read 3, 3/1, 3//2 or 3/1/2; a part left out stays 0, which OBJ never
                // uses as an index.
                for (int k = 0; k < 3 && std::getline(cs, part, '/'); ++k)
                    if (!part.empty()) idx[k] = std::atoi(part.c_str());
                // OBJ counts from 1, and negative numbers count back from the latest entry: with 4
                // positions, 2 becomes 1 and -1 becomes 3. A missing position becomes -1 and fails
                // the check below.
                auto resolve = [](int i, size_t n) { return i < 0 ? static_cast<int>(n) + i : i - 1; };
                const int p = resolve(idx[0], pos.size());
                const int t = idx[1] ? resolve(idx[1], tex.size()) : -1;
                const int n = idx[2] ? resolve(idx[2], nrm.size()) : -1;
                if (p < 0 || p >= static_cast<int>(pos.size()) || t >= static_cast<int>(tex.size()) ||
                    n >= static_cast<int>(nrm.size()))
                    return fail("face index out of range");
                // Corners that agree in position, uv and normal share one vertex. A position used
                // with two normals becomes two vertices, which keeps hard edges hard.
                auto [it, fresh] = unique.try_emplace({p, t, n}, static_cast<Index>(mesh->vertices.size()));
                if (fresh) {
                    mesh->vertices.push_back(pos[p]);
                    mesh->uv.push_back(t >= 0 ? tex[t] : Vector2(0));
                    mesh->normals.push_back(n >= 0 ? nrm[n] : Vector3(0));
                    if (n < 0) missingNormals = true;
                }
                face.push_back(it->second);
            }
            if (face.size() < 3) return fail("face with fewer than three corners");
            // The file's faces are counter-clockwise in its right-handed space; mirrored into ours they
            // stay counter-clockwise, so the order is reversed to make them clockwise.
            auto& tris = mesh->subMeshes.back();
            // A fan around the first corner: face 0 1 2 3 gives 0 2 1 and 0 3 2. This fills convex
            // faces.
            for (size_t k = 1; k + 1 < face.size(); ++k)
                tris.insert(tris.end(), {face[0], face[k + 1], face[k]});
        }
    }
    if (mesh->vertices.empty()) return fail("no faces");
    // One corner without a normal is enough to rebuild them all from the triangles, those from the
    // file included.
    if (missingNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& path) {
    // Holds meshes weakly, so one is parsed again after its last user lets go. Failures are not
    // remembered and a later call tries again.
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    if (auto it = cache.find(path); it != cache.end())
        if (auto m = it->second.lock()) return m;
    std::string err;
    auto text = Resources::ReadText(path, &err);
    if (!text) {
        Log::Error("Mesh: {}", err);
        return nullptr;
    }
    auto m = ParseObj(*text, path, &err);
    if (!m) {
        Log::Error("Mesh: {}", err);
        return nullptr;
    }
    m->name = path;
    m->m_AssetPath = path;
    cache[path] = m;
    return m;
}

void FieldTraits<std::shared_ptr<Mesh>>::Read(const nlohmann::json& j, std::shared_ptr<Mesh>& v,
                                              LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    auto byName = [&](const std::string& s, Vector3 size) -> std::shared_ptr<Mesh> {
        // Primitive names win over paths in the plain string form; the asset form below goes
        // straight to the file.
        if (Mesh::IsPrimitiveName(s)) return Mesh::Primitive(s, size);
        return Mesh::LoadAsset(s);
    };
    std::shared_ptr<Mesh> m;
    if (j.is_string()) {
        m = byName(j.get<std::string>(), Vector3(0));
    } else if (j.is_object() && j.contains("primitive") && j["primitive"].is_string()) {
        // Left at zero when no size is given, which Primitive turns into the shape's default.
        Vector3 size(0);
        if (j.contains("size")) FieldTraits<Vector3>::Read(j["size"], size, ctx);
        const std::string shape = j["primitive"].get<std::string>();
        if (!Mesh::IsPrimitiveName(shape))
            return ctx.Error("unknown primitive " + shape + " (box, plane, cylinder, sphere, capsule, quad)");
        m = Mesh::Primitive(shape, size);
    } else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) {
        m = Mesh::LoadAsset(j["asset"].get<std::string>());
    } else {
        return ctx.Error(
            "expected a primitive name, {\"primitive\": name, \"size\": [x, y, z]} or {\"asset\": path}");
    }
    // The mesh already in v stays when loading fails.
    if (!m) return ctx.Error("cannot load mesh " + j.dump());
    v = std::move(m);
}

nlohmann::json FieldTraits<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v) {
    if (!v) return nullptr;
    if (!v->PrimitiveShape().empty())
        return {{"primitive", v->PrimitiveShape()},
                {"size", FieldTraits<Vector3>::Write(v->PrimitiveSize())}};
    if (!v->AssetPath().empty()) return {{"asset", v->AssetPath()}};
    // A mesh put together in code has neither shape nor path and is written as null.
    return nullptr;
}

}  // namespace eng
