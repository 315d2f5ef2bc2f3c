#include "engine/render/Model.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ModelAsset.h"

namespace eng {
namespace {

// The model field: read here rather than through the asset traits so that a model that fails is
// logged with its place in the scene but does not stop the scene from loading.
struct ModelField {
    std::shared_ptr<ModelAsset> asset;
};

}  // namespace

template <>
struct FieldTraits<ModelField> {
    static void Read(const nlohmann::json& j, ModelField& v, LoadContext& ctx) {
        if (j.is_null()) return;
        const std::string path = AssetReference(j);
        if (path.empty()) return ctx.Error("expected a model {\"asset\": \"models/name.glb\"}");
        std::string err;
        v.asset = ModelAsset::LoadAsset(path, &err);
        if (!v.asset)
            Log::Error("{}: {}: {}: model left out: {}", ctx.file,
                       ctx.objectPath.empty() ? "/" : ctx.objectPath, ctx.field.empty() ? "-" : ctx.field,
                       err);
    }
    static nlohmann::json Write(const ModelField& v) {
        if (!v.asset) return nullptr;
        return {{"asset", v.asset->path}};
    }
};

void Model::Describe(TypeBuilder<Model>& d) {
    d.Property<ModelField>(
        "model", [](const Model& m) { return ModelField{m.m_Asset}; },
        [](Model& m, ModelField f) { m.SetModel(std::move(f.asset)); });
}
ENG_REGISTER_TYPE(Model, "eng::Model");

bool Model::SetModel(const std::string& path) {
    auto asset = ModelAsset::LoadAsset(path);
    SetModel(asset);
    return asset != nullptr;
}

void Model::Clear() {
    for (auto& r : m_Built)
        if (GameObject* o = r.get()) {
            if (o->Root()->IsLive())
                Destroy(o);
            else if (GameObject* p = o->Parent())
                p->DetachChild(o);  // never activated: freed here
        }
    m_Built.clear();
}

void Model::SetModel(std::shared_ptr<ModelAsset> asset) {
    Clear();
    m_Asset = std::move(asset);
    if (!m_Asset || !HasOwner()) return;
    GameObject& owner = gameObject();
    for (GameObject* o : m_Asset->Instantiate(owner)) {
        m_Built.emplace_back(o);
        if (o->ActiveInHierarchy()) ActivateTree(*o);
    }
    // An animator that already found its joints must find the new ones.
    if (owner.ActiveInHierarchy())
        if (auto* a = owner.GetComponent<Animator>()) a->Rebind();
}

std::vector<GameObject*> Model::Built() const {
    std::vector<GameObject*> out;
    for (auto& r : m_Built)
        if (GameObject* o = r.get()) out.push_back(o);
    return out;
}

}  // namespace eng
