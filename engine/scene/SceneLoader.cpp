/*
 * Turns scene and template JSON into GameObject trees and gathers the errors met on the way. A
 * Builder creates the objects, with one LoadContext for the main file and another for each use of
 * a template, and leaves deferred work until the trees stand. SceneBuild drives a Builder over a
 * scene in timed steps: Begin checks the document, Step builds pieces, and Finish builds the rest,
 * runs the deferred work and hands over the result. BuildScene does this in one go, while
 * BuildTemplate uses a Builder directly.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <set>

#include "engine/core/FieldTraits.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

using json = nlohmann::json;

const std::set<std::string> kObjectKeys = {"name",      "tag",    "layer",      "active",   "position",
                                           "rotation",  "scale",  "components", "children", "template",
                                           "overrides", "static", "comment"};
const std::set<std::string> kSceneKeys = {"name", "settings", "objects", "comment"};

// The object's "name" when it is a string, else `fallback` (a wrong kind is reported where fields are read).
std::string NameIn(const json& j, const char* fallback) {
    const auto it = j.find("name");
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// An error does not stop the build: the broken part is reported and its siblings are still read,
// so one load can show many mistakes.
class Builder {
public:
    explicit Builder(std::string file) {
        LoadContext& ctx = m_Contexts.emplace_back();
        ctx.file = std::move(file);
        ctx.reads = m_Reads;
    }

    LoadContext& Root() { return m_Contexts.front(); }

    // Reads one object (and its children) under `parent`, or as a root when parent is null.
    std::unique_ptr<GameObject> Object(const json& j, LoadContext& ctx, const std::string& parentPath,
                                       int depth) {
        // Both children and templates add a level, so a template that includes itself ends here
        // instead of recursing without end.
        if (depth > 64) {
            ctx.Error("objects nested too deeply (a template that includes itself?)");
            return nullptr;
        }
        if (!j.is_object()) {
            ctx.objectPath = parentPath;
            ctx.field = "-";
            ctx.Error("expected an object");
            return nullptr;
        }
        std::unique_ptr<GameObject> obj;
        LoadContext* fieldsCtx = &ctx;
        if (j.contains("template")) {
            if (!j["template"].is_string()) {
                ctx.objectPath = parentPath + "/" + NameIn(j, "?");
                ctx.field = "template";
                ctx.Error("expected a path");
                return nullptr;
            }
            // The template's object comes first and this entry's keys are applied on top of it. If
            // it fails, the entry is dropped along with its children.
            obj = Template(j["template"].get<std::string>(), ctx, parentPath, depth);
            if (!obj) return nullptr;
        } else {
            obj = std::make_unique<GameObject>(NameIn(j, "GameObject"));
        }
        if (j.contains("name") && j["name"].is_string()) obj->SetName(j["name"].get<std::string>());
        // Put together after the name is settled, since a template may have supplied it. A child
        // Door of the root House reports as /House/Door.
        const std::string path = parentPath + "/" + obj->Name();
        ctx.objectPath = path;
        if (j.contains("name") && !j["name"].is_string()) {
            ctx.field = "name";
            ctx.Error("expected a string");
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key())) {
                ctx.field = it.key();
                ctx.Error("unknown object key");
            }
        ReadObjectFields(j, *obj, ctx);
        if (j.contains("components")) Components(j["components"], *obj, *fieldsCtx, path);
        // Overrides look up their paths before this entry's own children are added, so they reach
        // what the template holds and not those children.
        if (j.contains("overrides")) Overrides(j["overrides"], *obj, ctx, path);
        if (j.contains("children")) {
            // Reading components and overrides moves the context to other fields and objects, so
            // the path is set back.
            ctx.objectPath = path;
            ctx.field = "children";
            if (!j["children"].is_array()) {
                ctx.Error("expected an array");
            } else if (depth == 0 && m_Deferred) {
                // A scene root's children are built one per step, in order.
                for (const auto& cj : j["children"]) m_Deferred->push_back({&cj, &ctx, path, obj.get()});
            } else {
                for (const auto& cj : j["children"]) {
                    auto child = Object(cj, ctx, path, depth + 1);
                    if (child) obj->AdoptChild(std::move(child));
                }
            }
        }
        return obj;
    }

    // Applies the plain fields of an entry or an override. An absent key leaves the object's value
    // alone, so a template's setting survives unless the entry names it.
    void ReadObjectFields(const json& j, GameObject& o, LoadContext& ctx) {
        // Names the field before it is read, so that an error raised by a reader points at the
        // right key.
        auto field = [&](const char* k) {
            ctx.field = k;
            return j.contains(k);
        };
        if (field("tag")) {
            if (j["tag"].is_string())
                o.SetTag(j["tag"].get<std::string>());
            else
                ctx.Error("expected a string");
        }
        if (field("layer")) {
            // A whole number that does not fit an int leaves layer empty and is reported as out of
            // range, just as 32 is.
            const auto layer = JsonWhole<int>(j["layer"]);
            if (!IsJsonWholeNumber(j["layer"]))
                ctx.Error("expected a whole number");
            else if (!layer || *layer < 0 || *layer > 31)
                ctx.Error("layer must be 0..31");
            else
                o.SetLayer(*layer);
        }
        if (field("active")) {
            bool a = true;
            FieldTraits<bool>::Read(j["active"], a, ctx);
            o.SetActive(a);
        }
        if (field("static")) {
            bool s = false;
            FieldTraits<bool>::Read(j["static"], s, ctx);
        }
        if (field("position")) {
            Vector3 p = o.transform().LocalPosition();
            FieldTraits<Vector3>::Read(j["position"], p, ctx);
            o.transform().SetLocalPosition(p);
        }
        if (field("rotation")) {
            Quaternion q = o.transform().LocalRotation();
            FieldTraits<Quaternion>::Read(j["rotation"], q, ctx);
            o.transform().SetLocalRotation(q);
        }
        if (field("scale")) {
            Vector3 s = o.transform().LocalScale();
            // A bare number is one scale for the whole vector. One that does not fit a float is
            // reported and the old scale stays.
            if (!j["scale"].is_number())
                FieldTraits<Vector3>::Read(j["scale"], s, ctx);
            else if (const auto f = JsonFloat(j["scale"]))
                s = Vector3(*f);
            else
                ctx.Error(BeyondFloatRange(j["scale"]));
            o.transform().SetLocalScale(s);
        }
        ctx.field.clear();
    }

    void Components(const json& list, GameObject& o, LoadContext& ctx, const std::string& path) {
        ctx.objectPath = path;
        ctx.field = "components";
        if (!list.is_array()) {
            ctx.Error("expected an array");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const json& cj = list[i];
            // Fields changes both of these for the entry before, so they are set anew; the third
            // entry reports as components[2].
            ctx.objectPath = path;
            ctx.field = fmt::format("components[{}]", i);
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                ctx.Error("expected an object with a \"type\"");
                continue;
            }
            const std::string type = cj["type"].get<std::string>();
            const TypeInfo* info = TypeRegistry::Find(type);
            if (!info) {
                ctx.Error("unknown component type " + type);
                continue;
            }
            // A component of that type already there (from a template) takes the overrides.
            Component* c = o.GetComponentByTypeName(type);
            // An object comes with its transform, so an entry for it sets fields on that one and
            // does not create another.
            if (type == "eng::Transform") c = &o.transform();
            if (!c) {
                if (!info->create) {
                    ctx.Error("component type " + type + " cannot be created from data");
                    continue;
                }
                c = &o.AddComponent(info->create());
            }
            Fields(cj, *c, *info, ctx, path, type);
        }
    }

    // Feeds the keys of one component entry to the readers registered for its type. An unknown key
    // is reported and the others are still read. Errors name type and key, as in
    // eng::TrailRenderer.width.
    void Fields(const json& cj, Component& c, const TypeInfo& info, LoadContext& ctx, const std::string& path,
                const std::string& type) {
        ctx.object = &c.gameObject();
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type" || it.key() == "comment") continue;
            ctx.objectPath = path;
            ctx.field = type + "." + it.key();
            // Handled before the field lookup, so it works for types that describe no such field,
            // TrailRenderer among them.
            if (it.key() == "enabled") {
                bool e = true;
                FieldTraits<bool>::Read(it.value(), e, ctx);
                c.SetEnabled(e);
                continue;
            }
            const FieldInfo* f = info.FindField(it.key());
            if (!f) {
                ctx.Error("unknown field");
                continue;
            }
            f->read(&c, it.value(), ctx);
        }
        ctx.field.clear();
    }

    // [{"path": "Rig/Camera", "components": [...], "active": false, ...}]
    void Overrides(const json& list, GameObject& o, LoadContext& ctx, const std::string& path) {
        ctx.objectPath = path;
        ctx.field = "overrides";
        if (!list.is_array()) return ctx.Error("expected an array");
        for (const auto& oj : list) {
            ctx.objectPath = path;
            ctx.field = "overrides";
            if (!oj.is_object() || !oj.contains("path") || !oj["path"].is_string()) {
                ctx.Error("expected {\"path\": ...}");
                continue;
            }
            const std::string sub = oj["path"].get<std::string>();
            // The path is relative to the object that holds the overrides: Rig/Camera on /Player
            // reports its errors as /Player/Rig/Camera.
            GameObject* target = o.FindPath(sub);
            if (!target) {
                ctx.Error("no object " + sub + " in the template");
                continue;
            }
            const std::string tpath = path + "/" + sub;
            ctx.objectPath = tpath;
            // An override changes object fields and components; a name or children in it are not
            // read.
            ReadObjectFields(oj, *target, ctx);
            if (oj.contains("components")) Components(oj["components"], *target, ctx, tpath);
        }
    }

    // Builds the object of a template file, from the documents read ahead when the path is among
    // them, else from disk. A failed read is reported to the context of the file that asked for
    // it.
    std::unique_ptr<GameObject> Template(const std::string& file, LoadContext& outer,
                                         const std::string& parentPath, int depth) {
        // Keeps a document read here alive for this call. No Pending entry can point into it,
        // because depth is above zero from here on and children are then built at once.
        std::optional<json> read;
        const json* doc = nullptr;
        if (m_Prefetched)
            if (auto it = m_Prefetched->find(file); it != m_Prefetched->end()) doc = &it->second;
        if (!doc) {
            std::string err;
            read = Resources::ReadJson(file, FileKind::Template, &err);
            if (!read) {
                outer.field = "template";
                outer.Error(err);
                return nullptr;
            }
            doc = &*read;
        }
        const json& oj = doc->contains("object") ? (*doc)["object"] : *doc;
        // The template gets its own context, so errors name its file and paths with a leading
        // slash start at its own root.
        LoadContext& ctx = m_Contexts.emplace_back();
        ctx.file = Resources::FullPath(file);
        ctx.reads = m_Reads;
        auto obj = Object(oj, ctx, parentPath, depth + 1);
        if (obj) {
            GameObject* root = obj.get();
            ctx.resolve = [root](GameObject* from, std::string_view p) {
                return ResolveIn(root, nullptr, from, p);
            };
        }
        (void)outer;
        return obj;
    }

    // Finds the object a path means: an empty path is the starting object, a leading slash starts
    // at the top, and the rest is searched below the starting object. In a template the root's
    // name is left out, so /Door is its child Door; in a scene the first part names a root, as in
    // /House/Door.
    static GameObject* ResolveIn(GameObject* root, const std::vector<std::unique_ptr<GameObject>>* roots,
                                 GameObject* from, std::string_view p) {
        if (p.empty()) return from;
        if (p.front() == '/') {
            p.remove_prefix(1);
            if (root) return root->FindPath(p);
            const size_t slash = p.find('/');
            const std::string_view first = p.substr(0, slash);
            for (auto& r : *roots) {
                if (r->Name() != first) continue;
                if (slash == std::string_view::npos) return r.get();
                if (GameObject* o = r->FindPath(p.substr(slash + 1))) return o;
            }
            return nullptr;
        }
        return from ? from->FindPath(p) : nullptr;
    }

    // Runs the deferred work once the objects exist, so that it can look up something built later
    // in the file. The resolve functions must be set by then.
    void Finish(SceneLoader::Result& r) {
        for (auto& ctx : m_Contexts) {
            for (auto& d : ctx.deferred) d();
            ctx.deferred.clear();
        }
        // Errors are gathered in a second pass because the deferred work may add some.
        for (auto& ctx : m_Contexts)
            for (auto& e : ctx.errors) r.errors.push_back(e);
    }

    std::shared_ptr<FieldReads> m_Reads = std::make_shared<FieldReads>();
    // A deque because contexts are added during the recursion while references to earlier ones are
    // in use; a growing vector would move them.
    std::deque<LoadContext> m_Contexts;
    // Template documents read ahead by a background load, by path.
    const SceneBuild::Templates* m_Prefetched = nullptr;
    // Children of scene roots still to build (a stepped build); null builds them at once.
    struct Pending {
        // The pointers are borrowed: j points into the scene document and parent is owned by the
        // result's roots, so both must stay in place until this entry is built.
        const json* j;
        LoadContext* ctx;
        std::string parentPath;
        GameObject* parent;
    };
    std::deque<Pending>* m_Deferred = nullptr;
};

}  // namespace

struct SceneBuild::Impl {
    Impl(json d, const json* borrowed, std::string file, Templates t)
        : owned(std::move(d)),
          doc(borrowed ? *borrowed : owned),
          templates(std::move(t)),
          b(std::move(file)) {
        // The Builder keeps these two addresses, so an Impl must stay where it was made.
        b.m_Prefetched = &templates;
        b.m_Deferred = &pending;
    }
    // Holds no document when one is borrowed. It must be declared before doc, which may refer to
    // it.
    json owned;
    const json& doc;
    Templates templates;
    Builder b;
    SceneLoader::Result r;
    const json* objects = nullptr;
    size_t next = 0;
    bool finished = false;
    // Objects per root entry, for the progress.
    mutable std::vector<size_t> weights;
    mutable size_t totalWeight = 0;
    std::deque<Builder::Pending> pending;
    size_t doneWeight = 0;
    // A blocking build reports no progress and skips weighing its objects.
    bool weighed = true;
};

namespace {
void PrefetchInto(const json& j, SceneBuild::Templates& out, int depth) {
    if (depth > 64) return;
    if (j.is_object()) {
        if (auto it = j.find("template"); it != j.end() && it->is_string()) {
            const std::string path = it->get<std::string>();
            if (!out.count(path)) {
                // A template that cannot be read is left to the build, which reports it in place.
                if (auto doc = Resources::ReadJson(path, FileKind::Template, nullptr)) {
                    // Stored before going deeper, so a template that includes itself finds its own
                    // path taken and is not read again.
                    auto& stored = out.emplace(path, std::move(*doc)).first->second;
                    PrefetchInto(stored, out, depth + 1);
                }
            }
        }
        for (const auto& [k, v] : j.items())
            if (v.is_structured()) PrefetchInto(v, out, depth + 1);
    } else if (j.is_array()) {
        for (const auto& v : j) PrefetchInto(v, out, depth + 1);
    }
}
}  // namespace

SceneBuild::Templates SceneBuild::ReadTemplates(const json& doc) {
    Templates out;
    PrefetchInto(doc, out, 0);
    return out;
}

SceneBuild::SceneBuild(json doc, std::string file, Templates templates)
    : m(std::make_unique<Impl>(std::move(doc), nullptr, std::move(file), std::move(templates))) {
    Begin();
}

// Borrows the document, which must outlive the build. No templates are read ahead, so the Builder
// reads them from disk as it meets them.
SceneBuild::SceneBuild(const json* doc, std::string file)
    : m(std::make_unique<Impl>(json(), doc, std::move(file), Templates{})) {
    Begin();
}

// Checks the top level and finds the object list without building anything. If the document or its
// list has the wrong kind, objects stays null, so Total is 0 and the build ends with the error and
// no roots.
void SceneBuild::Begin() {
    const json& d = m->doc;
    LoadContext& ctx = m->b.Root();
    if (!d.is_object()) {
        ctx.Error("a scene file must hold an object with \"objects\"");
        return;
    }
    for (auto it = d.begin(); it != d.end(); ++it)
        if (!kSceneKeys.count(it.key())) {
            ctx.field = it.key();
            ctx.Error("unknown scene key");
        }
    ctx.field.clear();
    if (d.contains("name") && !d["name"].is_string()) {
        ctx.field = "name";
        ctx.Error("expected a string");
        ctx.field.clear();
    }
    m->r.name = NameIn(d, "");
    if (d.contains("settings")) {
        if (d["settings"].is_object())
            m->r.settings = d["settings"];
        else {
            ctx.field = "settings";
            ctx.Error("expected an object");
        }
    }
    if (d.contains("objects")) {
        if (!d["objects"].is_array()) {
            ctx.field = "objects";
            ctx.Error("expected an array");
        } else {
            m->objects = &d["objects"];
        }
    }
}

SceneBuild::~SceneBuild() = default;

size_t SceneBuild::Total() const {
    return m->objects ? m->objects->size() : 0;
}

// Counts root entries begun, failed ones included; children of the latest may still be pending.
size_t SceneBuild::Built() const {
    return m->next;
}

namespace {
// Objects an entry makes: itself, its children and what its template holds (when read ahead).
size_t Weight(const json& j, const SceneBuild::Templates& templates, int depth) {
    if (!j.is_object() || depth > 64) return 1;
    size_t n = 1;
    // The template's root is this same object, hence the minus one: a template of 3 objects on an
    // entry with 2 plain children weighs 1 + 2 + 2 = 5.
    if (auto it = j.find("template"); it != j.end() && it->is_string())
        if (auto t = templates.find(it->get<std::string>()); t != templates.end())
            n +=
                Weight(t->second.contains("object") ? t->second["object"] : t->second, templates, depth + 1) -
                1;
    if (auto it = j.find("children"); it != j.end() && it->is_array())
        for (const auto& c : *it) n += Weight(c, templates, depth + 1);
    return n;
}
}  // namespace

float SceneBuild::Fraction() const {
    if (m->weights.empty() && Total() > 0) {
        for (const auto& o : *m->objects) m->weights.push_back(Weight(o, m->templates, 0));
        for (size_t w : m->weights) m->totalWeight += w;
    }
    if (m->totalWeight == 0) return 1;
    return std::min(1.f, static_cast<float>(m->doneWeight) / static_cast<float>(m->totalWeight));
}

// Builds one root entry or one pending child at a time and returns true when none are left. The
// clock is checked after each piece, so a slow one can overrun the budget.
bool SceneBuild::Step(std::chrono::steady_clock::duration budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    LoadContext& ctx = m->b.Root();
    if (m->weighed) Fraction();  // the weights, before anything is built
    // At least one piece per step, so a load always moves on.
    while (!m->pending.empty() || m->next < Total()) {
        // Pending children go first, so a root is complete before the next one starts and its
        // children join it in file order.
        if (!m->pending.empty()) {
            Builder::Pending p = m->pending.front();
            m->pending.pop_front();
            auto child = m->b.Object(*p.j, *p.ctx, p.parentPath, 1);
            if (child) p.parent->AdoptChild(std::move(child));
            if (m->weighed) m->doneWeight += Weight(*p.j, m->templates, 0);
        } else {
            const json& j = (*m->objects)[m->next++];
            auto o = m->b.Object(j, ctx, "", 0);
            if (o) m->r.roots.push_back(std::move(o));
            if (m->weighed) {
                // The children are counted when they are built, so their share comes off here: a
                // root of weight 6 with children of 2 and 3 adds 1 now and 5 later. The min keeps
                // the unsigned value from wrapping below zero.
                size_t own = m->weights[m->next - 1];
                if (auto it = j.find("children"); it != j.end() && it->is_array())
                    for (const auto& c : *it) own -= std::min(own, Weight(c, m->templates, 0));
                m->doneWeight += own;
            }
        }
        if (std::chrono::steady_clock::now() >= until) break;
    }
    return m->pending.empty() && m->next >= Total();
}

SceneLoader::Result SceneBuild::Finish() {
    // With no weights so far, no earlier step or progress query needed them, so weighing is
    // skipped.
    if (m->weights.empty()) m->weighed = false;
    while (!Step(std::chrono::hours(1))) {
    }
    LoadContext& ctx = m->b.Root();
    auto* roots = &m->r.roots;
    // Set after the last step, when the roots are complete, and before the deferred work that uses
    // it. Templates set their own when they were built.
    ctx.resolve = [roots](GameObject* from, std::string_view p) {
        return Builder::ResolveIn(nullptr, roots, from, p);
    };
    m->b.Finish(m->r);
    // Moves the result out, so a build can be finished only once.
    return std::move(m->r);
}

SceneLoader::Result SceneLoader::BuildScene(const json& doc, const std::string& file) {
    return SceneBuild(&doc, file).Finish();
}

// This Builder has no queue for deferred children, so the whole tree is built in this call. The
// result holds one root, or none if the object failed.
SceneLoader::Result SceneLoader::BuildTemplate(const json& doc, const std::string& file) {
    Result r;
    Builder b(file);
    LoadContext& ctx = b.Root();
    // A document that is not an object is passed on as it is, and Object reports it.
    const json& oj = doc.is_object() && doc.contains("object") ? doc["object"] : doc;
    auto o = b.Object(oj, ctx, "", 0);
    if (o) {
        GameObject* root = o.get();
        ctx.resolve = [root](GameObject* from, std::string_view p) {
            return Builder::ResolveIn(root, nullptr, from, p);
        };
        r.name = o->Name();
        r.roots.push_back(std::move(o));
    }
    b.Finish(r);
    return r;
}

// Calls OnAfterLoad on an object's components before those of its children. The size is read again
// on each turn, so a callback can append children without breaking the loop.
void SceneLoader::AfterLoad(GameObject& root) {
    for (auto& c : root.Components()) c->OnAfterLoad();
    for (size_t i = 0; i < root.Children().size(); ++i) AfterLoad(*root.Children()[i]);
}

}  // namespace eng
