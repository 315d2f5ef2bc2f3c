/*
 * Loads glTF models once per path, adjusts their clips from an optional settings file and builds
 * scene objects from them. LoadAsset reads the bytes, has FromMemory import them, gives each clip
 * its asset path, applies the settings and only then puts the model in the cache that later calls
 * answer from. Instantiate turns the node list into game objects in two passes, first the tree and
 * then the renderers. The objects made share the asset's meshes, and node, mesh and skin indices
 * tie its lists together.
 */
#include "engine/render/ModelAsset.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GltfImporter.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

// Kept for the whole run: clips from a model are compared by identity (override controllers), so
// a model is read once.
std::map<std::string, std::shared_ptr<ModelAsset>>& Cache() {
    // Built on first use, so a call made during static initialization still finds a constructed
    // map.
    static std::map<std::string, std::shared_ptr<ModelAsset>> c;
    return c;
}

// Finds a clip by model file and clip name. It passes no error string to LoadAsset, so a model
// that cannot be read is logged there, and a missing clip is logged here with the names the model
// does have.
std::shared_ptr<AnimationClip> ClipInModel(const std::string& file, const std::string& clip) {
    auto model = ModelAsset::LoadAsset(file);
    if (!model) return nullptr;
    auto c = model->FindClip(clip);
    if (!c) {
        std::string names;
        for (const auto& k : model->clips) names += (names.empty() ? "" : ", ") + k->name;
        Log::Error("{}: no animation named {} (it has: {})", file, clip, names.empty() ? "none" : names);
    }
    return c;
}

// The comma expression registers the loader during static initialization and yields true just to
// have a value to store.
const bool g_ClipsRegistered = (AnimationClip::SetSubAssetLoader(&ClipInModel), true);

// NAME.clips.json beside a model: {"Attack": {"length": 1.5, "loop": false, "events": {"Kill": 0.9}}}.
// A wrong entry is reported and skipped; the model loads either way.
void ApplyClipSettings(ModelAsset& model, const nlohmann::json& doc, const std::string& file) {
    if (!doc.is_object()) {
        Log::Error("{}: expected an object of clip names", file);
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto clip = model.FindClip(it.key());
        const auto& v = it.value();
        if (!clip) {
            Log::Error("{}: {}: the model has no such clip", file, it.key());
            continue;
        }
        if (!v.is_object()) {
            Log::Error("{}: {}: expected {{\"length\", \"loop\", \"events\"}}", file, it.key());
            continue;
        }
        // Length is set before the events are read because their times are checked against it:
        // with length 1.5 an event at 0.9 is kept and one at 2 is reported.
        if (auto l = v.find("length"); l != v.end()) {
            if (l->is_number() && l->get<float>() >= 0 && std::isfinite(l->get<float>()))
                clip->length = l->get<float>();
            else
                Log::Error("{}: {}: length: expected seconds, 0 or more", file, it.key());
        }
        if (auto l = v.find("loop"); l != v.end()) {
            if (l->is_boolean())
                clip->loop = l->get<bool>();
            else
                Log::Error("{}: {}: loop: expected true or false", file, it.key());
        }
        auto e = v.find("events");
        if (e == v.end()) continue;
        if (!e->is_object()) {
            Log::Error("{}: {}: events: expected {{\"Method\": seconds}}", file, it.key());
            continue;
        }
        // An events object replaces the clip's whole list, so an empty one clears it, while
        // leaving the key out keeps what was there.
        clip->events.clear();
        for (auto m = e->begin(); m != e->end(); ++m) {
            // A lone number becomes a list of one, so {"Step": [0.2, 0.6]} makes two events and
            // {"Step": 0.2} makes one.
            const std::vector<nlohmann::json> times =
                m->is_array() ? m->get<std::vector<nlohmann::json>>() : std::vector<nlohmann::json>{*m};
            for (const auto& t : times) {
                if (!t.is_number() || t.get<float>() < 0 || t.get<float>() > clip->length + 1e-4f) {
                    Log::Error("{}: {}: events.{}: expected a time within the clip (0 to {})", file, it.key(),
                               m.key(), clip->length);
                    continue;
                }
                // The check above allows 0.0001 past the end for rounding; the min pulls such a
                // time back, so no event is stored beyond the clip's length.
                clip->events.push_back({std::min(t.get<float>(), clip->length), m.key()});
            }
        }
        // Stable, so events at the same time keep the order they were read in.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
}

}  // namespace

std::shared_ptr<ModelAsset> ModelAsset::FromMemory(const std::uint8_t* data, std::size_t size,
                                                   const std::string& origin, const std::string& baseDir,
                                                   std::string* error) {
    (void)g_ClipsRegistered;
    return GltfImporter::Import(data, size, origin, baseDir, error);
}

std::shared_ptr<ModelAsset> ModelAsset::LoadAsset(const std::string& path, std::string* error) {
    auto& cache = Cache();
    // The key is the path as given, so two spellings of one file load twice. Failures are not
    // stored, and a later call tries the file again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string full = Resources::FullPath(path);
    // Reported here unless the caller reports it with more context.
    auto fail = [&](const std::string& message) -> std::shared_ptr<ModelAsset> {
        if (error)
            *error = message;
        else
            Log::Error("Model: {}", message);
        return nullptr;
    };
    std::ifstream in(full, std::ios::binary);
    if (!in) return fail(full + ": cannot be read");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t slash = full.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : full.substr(0, slash);
    std::string err;
    auto model = FromMemory(bytes.data(), bytes.size(), full, dir, &err);
    if (!model) return fail(err);
    model->path = path;
    for (auto& clip : model->clips) clip->SetAssetPath(path + "#" + clip->name);
    const size_t dot = path.find_last_of('.');
    // "models/ghost.glb" looks for "models/ghost.clips.json"; having no such file is not an error.
    const std::string sidecar = (dot == std::string::npos ? path : path.substr(0, dot)) + ".clips.json";
    if (std::filesystem::exists(Resources::FullPath(sidecar))) {
        std::string why;
        if (auto doc = Resources::ReadJson(sidecar, &why))
            ApplyClipSettings(*model, *doc, Resources::FullPath(sidecar));
        else
            Log::Error("{}", why);
    }
    cache[path] = model;
    return model;
}

void ModelAsset::ClearCache() {
    // Drops only the cache's own references, so models held elsewhere live on. Loading a path
    // again then makes new clips that no longer compare equal by identity to the old ones.
    Cache().clear();
}

std::shared_ptr<AnimationClip> ModelAsset::FindClip(std::string_view name) const {
    // The first match wins, so a later clip with the same name cannot be reached by name.
    for (const auto& c : clips)
        if (c->name == name) return c;
    return nullptr;
}

int ModelAsset::TriangleCount() const {
    int n = 0;
    // Counts per node rather than per mesh: a 100-triangle mesh placed by three scene nodes adds
    // 300. Needs nodePaths to run parallel to nodes.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].mesh >= 0 && !nodePaths[i].empty())
            n += meshes[static_cast<size_t>(nodes[i].mesh)].mesh->TriangleCount();
    return n;
}

std::vector<GameObject*> ModelAsset::Instantiate(GameObject& parent) const {
    // Indexed like nodes; an entry stays null when its node is not reached from the roots.
    std::vector<GameObject*> made(nodes.size(), nullptr);
    std::vector<GameObject*> tops;
    // Parents before children: walk from the roots (the tree was checked at load).
    std::vector<std::pair<int, GameObject*>> stack;
    // Pushed in reverse because the stack pops the last entry first: roots 0, 1, 2 are then built
    // in that order, and children likewise.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, &parent);
    while (!stack.empty()) {
        auto [index, under] = stack.back();
        stack.pop_back();
        const ModelNode& n = nodes[static_cast<size_t>(index)];
        auto obj = std::make_unique<GameObject>(n.name);
        obj->transform().SetLocalPosition(n.position);
        obj->transform().SetLocalRotation(n.rotation);
        obj->transform().SetLocalScale(n.scale);
        // Taken before the move, since the parent owns the object from AdoptChild on.
        GameObject* raw = obj.get();
        under->AdoptChild(std::move(obj));
        made[static_cast<size_t>(index)] = raw;
        if (under == &parent) tops.push_back(raw);
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) stack.emplace_back(*c, raw);
    }
    // A second pass, because a skin may name joints that come later in the walk than the mesh's
    // own node; by now every object exists.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& n = nodes[i];
        if (n.mesh < 0 || !made[i]) continue;
        const ModelMesh& mm = meshes[static_cast<size_t>(n.mesh)];
        MeshRenderer* r = nullptr;
        // A node with a skin whose mesh has no bone indices gets a plain renderer.
        if (n.skin >= 0 && mm.mesh->IsSkinned()) {
            const ModelSkin& skin = skins[static_cast<size_t>(n.skin)];
            auto& s = made[i]->AddComponent<SkinnedMeshRenderer>();
            for (int j : skin.joints) {
                GameObject* joint = made[static_cast<size_t>(j)];
                // A joint without an object still takes a slot, so that bones stays in the order
                // the vertices' joint indices count.
                s.bones.emplace_back(joint ? &joint->transform() : nullptr);
            }
            s.bindPoses = skin.inverseBind;
            r = &s;
        } else {
            r = &made[i]->AddComponent<MeshRenderer>();
        }
        r->sharedMesh = mm.mesh;
        r->sharedMaterials = mm.materials;
    }
    return tops;
}

}  // namespace eng
