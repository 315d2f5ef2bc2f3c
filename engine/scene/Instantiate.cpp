/*
 * Makes deep copies of object trees and puts them into the active scene or under a parent. A copy
 * is first built whole, with a CloneContext recording which original became which copy; then it is
 * attached, posed and, if active, started with ActivateTree. The shorter overloads fill in
 * InstantiateOptions and call the main one.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/CloneContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace eng {
namespace {

// Copies one object, then its children by recursion. The root alone gets the suffix, so paths
// below it match those of the original.
std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneContext& ctx, bool isRoot) {
    auto copy = std::make_unique<GameObject>(isRoot ? src.Name() + "(Clone)" : src.Name());
    ctx.Map(&src, copy.get());
    ctx.Map(&src.transform(), &copy->transform());
    copy->SetTag(src.Tag());
    copy->SetLayer(src.Layer());
    copy->SetActive(src.ActiveSelf());
    const Transform& t = src.transform();
    copy->transform().SetLocalPosition(t.LocalPosition());
    copy->transform().SetLocalRotation(t.LocalRotation());
    copy->transform().SetLocalScale(t.LocalScale());
    for (auto& c : src.Components()) {
        // The new object already has a transform, filled above, so this one is not cloned as a
        // component.
        if (c.get() == &src.transform() || c->IsDestroyed()) continue;
        const TypeInfo* info = c->Type();
        if (!info || !info->clone) {
            const Component& component = *c;
            Log::Error("{}: a component of type {} cannot be copied (not registered)", src.Path(),
                       typeid(component).name());
            continue;
        }
        auto cc = info->clone(*c);
        ctx.Map(c.get(), cc.get());
        copy->AddComponent(std::move(cc));
    }
    for (auto& ch : src.Children()) {
        if (ch->IsDestroyed()) continue;
        copy->AdoptChild(CloneTree(*ch, ctx, false));
    }
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, const InstantiateOptions& o) {
    Engine* engine = Engine::Current();
    if (!engine || !engine->Scenes().Active()) return nullptr;
    std::unique_ptr<GameObject> copy;
    {
        CloneContext ctx;
        copy = CloneTree(original, ctx, true);
        // Runs once the whole tree is mapped, since a component may refer to an object cloned
        // after it.
        ctx.Finish();
    }
    if (o.forceInactive) copy->SetActive(false);
    GameObject* ref = copy.get();
    const Vector3 worldPos = original.transform().Position();
    const Quaternion worldRot = original.transform().Rotation();
    if (o.parent) {
        o.parent->AdoptChild(std::move(copy));
    } else {
        GameObject& r = engine->Scenes().Active()->AddRoot(std::move(copy));
        r.SetLive(true);
    }
    // The pose is set after attaching, because world values depend on the parent. With a parent
    // and neither flag, the copied local pose stays: local x 1 under an unrotated, unscaled parent
    // at x 5 ends at x 6.
    if (o.setPose) {
        ref->transform().SetPosition(o.position);
        ref->transform().SetRotation(o.rotation);
    } else if (o.keepWorldPose || !o.parent) {
        ref->transform().SetPosition(worldPos);
        ref->transform().SetRotation(worldRot);
    }
    // Comes last so that the tree starts with its parent and pose in place.
    if (ref->ActiveInHierarchy()) ActivateTree(*ref);
    return ref;
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        GameObject* parent) {
    InstantiateOptions o;
    o.parent = parent;
    o.setPose = true;
    o.position = position;
    o.rotation = rotation;
    return Instantiate(original, o);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool keepWorldPose) {
    InstantiateOptions o;
    o.parent = parent;
    o.keepWorldPose = keepWorldPose;
    return Instantiate(original, o);
}

GameObject& CreateObject(std::string name, GameObject* parent) {
    // A parent that is in no scene falls back to the active one for the call; the object still
    // goes under that parent.
    Scene* s = parent && parent->GetScene() ? parent->GetScene() : Engine::Get().Scenes().Active();
    return s->CreateObject(std::move(name), parent);
}

void KeepAcrossScenes(GameObject& root) {
    Engine::Get().Scenes().KeepAcrossScenes(root);
}

}  // namespace eng
