/*
 * Keeps a tree of game objects, each owning its children and components, and runs component
 * lifecycle steps when a change alters whether an object is active. Activity is computed on demand
 * from the ancestors' switches and the root's live flag and scene. SetActive, SetParent and Attach
 * consult that state, then call ActivateTree, DeactivateTree or the Component::Internal steps to
 * match it. Callbacks can change the lists being walked, hence the index loops and repeated
 * activity checks.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneHost.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// The transform is pushed directly instead of through Attach, which keeps it first in
// m_Components. Its zero phase mask marks it as having no frame or pointer callbacks to dispatch.
GameObject::GameObject(std::string name) {
    m_Name = std::move(name);
    auto t = std::make_unique<Transform>();
    m_Transform = t.get();
    Component::Internal::SetOwner(*t, this);
    Component::Internal::SetPhaseMask(*t, 0);
    m_Components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    m_Children.clear();
    while (!m_Components.empty()) m_Components.pop_back();
}

// Out-of-range layers are clamped, not rejected: 40 becomes 31 and -1 becomes 0.
void GameObject::SetLayer(int layer) {
    m_Layer = std::clamp(layer, 0, 31);
}

// One switched-off or destroyed ancestor makes the whole subtree inactive. The live flag and scene
// are read from the root alone, so a child's own m_Live has no effect here.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_Parent)
        if (!o->m_ActiveSelf || o->IsDestroyed()) return false;
    const GameObject* root = this;
    while (root->m_Parent) root = root->m_Parent;
    return root->m_Live && root->m_Scene != nullptr;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    // For an object without a parent, the root is the object itself, so its own live flag and
    // scene stand in for an active parent.
    const bool parentActive = m_Parent ? m_Parent->ActiveInHierarchy() : (Root()->m_Live && Root()->m_Scene);
    if (!active) {
        // Deactivation runs while m_ActiveSelf is still true, so callbacks still see the object as
        // active. Activation needs the opposite order, because ActivateTree returns at once for an
        // object that is not active in the hierarchy.
        if (parentActive) DeactivateTree(*this);
        m_ActiveSelf = false;
    } else {
        m_ActiveSelf = true;
        if (parentActive) ActivateTree(*this);
    }
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->m_Parent) o = o->m_Parent;
    return o;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_Scene = scene;
    for (auto& c : m_Children) c->SetSceneRecursive(scene);
}

// Hands ownership to the caller, or returns null when the object is not a direct child. m_Scene is
// left as it was, and SetParent relies on that to pick the target scene for a new root.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(m_Children.begin(), m_Children.end(), [&](auto& c) { return c.get() == child; });
    if (it == m_Children.end()) return nullptr;
    auto out = std::move(*it);
    m_Children.erase(it);
    out->m_Parent = nullptr;
    out->m_Transform->ParentChanged();
    return out;
}

// Takes ownership and passes this object's scene down the child's subtree. An index outside 0 to
// the child count appends. The live flag is cleared because only a root's flag counts, and no
// lifecycle callbacks run here.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->m_Parent = this;
    child->m_Transform->ParentChanged();
    child->SetSceneRecursive(m_Scene);
    child->m_Live = false;
    if (index < 0 || index > static_cast<int>(m_Children.size()))
        m_Children.push_back(std::move(child));
    else
        m_Children.insert(m_Children.begin() + index, std::move(child));
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == m_Parent) return;
    // Walking up from the new parent also catches parenting an object to itself. Without this
    // check the detached subtree would end up owning itself in a cycle.
    for (GameObject* p = parent; p; p = p->m_Parent)
        if (p == this) {
            Log::Warning("{}: cannot be parented under its own child", Path());
            return;
        }
    // Pose, activity and the root's live flag must be read before detaching, since each depends on
    // the current ancestors.
    const Vector3 pos = m_Transform->Position();
    const Quaternion rot = m_Transform->Rotation();
    const Vector3 scale = m_Transform->LossyScale();
    const bool wasActive = ActiveInHierarchy();
    const bool rootLive = Root()->m_Live;

    // Holds the only owning pointer between detaching and attaching, so the object survives the
    // move.
    std::unique_ptr<GameObject> self;
    if (m_Parent) {
        self = m_Parent->DetachChild(this);
    } else if (m_Scene) {
        self = Engine::Get().Host().DetachRoot(*m_Scene, this);
    }
    if (!self) {
        Log::Error("{}: SetParent on an object that is not in a scene", Path());
        return;
    }
    if (parent) {
        parent->AdoptChild(std::move(self));
    } else {
        SceneHost& scenes = Engine::Get().Host();
        Scene* target = m_Scene ? m_Scene : scenes.Active();
        GameObject& me = scenes.AddRoot(*target, std::move(self));
        // An object that was a child has m_Live cleared, so a new root takes over the flag its
        // former root had.
        me.m_Live = rootLive;
    }
    if (keepWorldPose) {
        m_Transform->SetPosition(pos);
        m_Transform->SetRotation(rot);
        if (Transform* p = m_Transform->Parent()) {
            const Vector3 ps = p->LossyScale();
            // Dividing by the parent's world scale keeps the size: a world scale of 2 under a
            // parent scaled by 4 becomes a local 0.5. An axis where the parent's scale is zero
            // takes the world value, avoiding a division by zero.
            m_Transform->SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x,
                                        ps.y != 0 ? scale.y / ps.y : scale.y,
                                        ps.z != 0 ? scale.z / ps.z : scale.z});
        } else {
            m_Transform->SetLocalScale(scale);
        }
    }
    // Lifecycle steps run only if the move changed activity, so going from one active parent to
    // another triggers none.
    const bool nowActive = ActiveInHierarchy();
    if (wasActive && !nowActive) {
        // Deactivation callbacks need the tree as it was; run them with the state of before.
        DeactivateTree(*this);
    } else if (!wasActive && nowActive) {
        ActivateTree(*this);
    }
    m_Transform->SetLocalPosition(m_Transform->LocalPosition());
}

// Roots are looked up in the scene's root list, children in their parent's. Returns 0 when the
// object is not found, which looks the same as being first.
int GameObject::SiblingIndex() const {
    const auto& roots = m_Scene ? Engine::Get().Host().RootsOf(*m_Scene) : m_Children;
    const auto& list = m_Parent ? m_Parent->m_Children : roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& list = m_Parent->m_Children;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    auto self = std::move(*it);
    list.erase(it);
    // The index applies to the list after removal: moving A to 2 in A, B, C leaves B, C, and
    // inserting at 2 gives B, C, A. Roots never get here, as they have no parent list.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (auto& c : m_Components) {
        if (c->IsDestroyed()) continue;
        const TypeInfo* t = c->Type();
        // Compares the exact registered name, so a base type's name does not match a derived
        // component. Components without type information are passed over.
        if (t && t->name == typeName) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : m_Children)
        if (c->Name() == name && !c->IsDestroyed()) return c.get();
    return nullptr;
}

GameObject* GameObject::FindDeepChild(std::string_view name) const {
    if (GameObject* c = FindChild(name)) return c;
    for (auto& c : m_Children)
        if (GameObject* d = c->FindDeepChild(name)) return d;
    return nullptr;
}

// Consumes one segment per turn: "Rig/Camera" looks up Rig, then Camera below it. Empty segments
// are skipped, so an empty path yields this object and a leading slash does not restart from the
// root. Going above the root with ".." ends the walk with null.
GameObject* GameObject::FindPath(std::string_view path) {
    GameObject* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->m_Parent;
            continue;
        }
        cur = cur->FindChild(part);
    }
    return cur;
}

std::string GameObject::Path() const {
    std::string p = "/" + m_Name;
    for (const GameObject* o = m_Parent; o; o = o->m_Parent) p = "/" + o->m_Name + p;
    return p;
}

namespace {
template <class Pred>
GameObject* FindIn(GameObject& o, Pred& pred) {
    // An inactive object hides its entire subtree from the search, since none of its descendants
    // can be active either.
    if (!o.ActiveInHierarchy()) return nullptr;
    if (pred(o)) return &o;
    for (size_t i = 0; i < o.Children().size(); ++i)
        if (GameObject* f = FindIn(*o.Children()[i], pred)) return f;
    return nullptr;
}
template <class Pred>
GameObject* FindLoaded(Pred pred) {
    Engine* e = Engine::Current();
    // Searching without a running engine finds nothing instead of failing.
    if (!e) return nullptr;
    const SceneHost& scenes = e->Host();
    for (Scene* s : scenes.Loaded())
        for (auto& r : scenes.RootsOf(*s))
            if (GameObject* f = FindIn(*r, pred)) return f;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindLoaded([&](GameObject& o) { return o.Name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindLoaded([&](GameObject& o) { return o.Tag() == tag; });
}

// Returns true if at least one component's CallMethod reported success. The size is read again
// each turn because a called method may add components.
bool GameObject::SendMessage(std::string_view method) {
    bool any = false;
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (!c->Enabled() || c->IsDestroyed()) continue;
        if (c->CallMethod(method)) any = true;
    }
    return any;
}

// On an inactive object the component is only stored; ActivateTree creates and enables it later.
// The reference stays valid when the vector grows, because the component itself lives on the heap.
Component& GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    Component::Internal::SetOwner(ref, this);
    m_Components.push_back(std::move(c));
    if (ActiveInHierarchy()) {
        Component::Internal::Create(ref);
        // Creation runs component code that may switch the object off, so activity is checked
        // again before enabling.
        if (ActiveInHierarchy()) Component::Internal::Enable(ref);
    }
    return ref;
}

// Frees the component without running lifecycle callbacks; a pointer not found here is ignored.
void GameObject::RemoveComponentNow(Component* c) {
    auto it = std::find_if(m_Components.begin(), m_Components.end(), [&](auto& p) { return p.get() == c; });
    if (it != m_Components.end()) m_Components.erase(it);
}

// ---- lifecycle over trees ----

void ActivateTree(GameObject& o) {
    // Components are created even when disabled, but only enabled ones get Enable. Reactivation
    // passes through here again, so Create is also called on components it has seen before. The
    // walk stops as soon as a callback makes the object inactive.
    if (!o.ActiveInHierarchy()) return;
    auto& comps = o.Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsDestroyed()) continue;
        Component::Internal::Create(*c);
        if (!o.ActiveInHierarchy()) return;
        if (c->Enabled()) Component::Internal::Enable(*c);
        if (!o.ActiveInHierarchy()) return;
    }
    for (size_t i = 0; i < o.Children().size(); ++i) {
        GameObject* ch = o.Children()[i].get();
        if (ch->ActiveSelf()) ActivateTree(*ch);
    }
}

// Disables this object's components before its children's and stops the routines each one owns.
// Children switched off themselves are skipped, since their subtrees were not active.
void DeactivateTree(GameObject& o) {
    Engine& engine = Engine::Get();
    auto& comps = o.Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        Component::Internal::Disable(*c);
        engine.Routines().StopOwnedBy(c);
    }
    for (size_t i = 0; i < o.Children().size(); ++i) {
        GameObject* ch = o.Children()[i].get();
        if (ch->ActiveSelf()) DeactivateTree(*ch);
    }
}

// Runs children before parents, so a parent's components are still undestroyed while its
// children's are torn down.
void TearDownTree(GameObject& o) {
    for (size_t i = 0; i < o.Children().size(); ++i) TearDownTree(*o.Children()[i]);
    auto& comps = o.Components();
    for (size_t i = 0; i < comps.size(); ++i) Component::Internal::DestroyNow(*comps[i]);
}

// Only sets flags; nothing is freed and no callbacks run. From then on ActiveInHierarchy is false
// across the subtree and component lookups skip its components.
void MarkDestroyedTree(GameObject& o) {
    o.MarkDestroyed();
    for (auto& c : o.Components()) c->MarkDestroyed();
    for (auto& ch : o.Children()) MarkDestroyedTree(*ch);
}

}  // namespace eng
