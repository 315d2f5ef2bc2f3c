/*
 * Holds one active and one persistent scene, and replaces the active one when a load succeeds; a
 * failed load leaves it running. Load and LoadFromText build and switch within one call. LoadAsync
 * parses on a worker, after which Update moves each queued operation on by at most one stage per
 * call. RequestLoad only stores a name, which CarryOutRequests later hands to Load. Successful
 * loads all end in Activate, which tears down the old scene before it brings the new one to life
 * and tells subsystems and listeners.
 */
#include "engine/scene/SceneManager.h"

#include <future>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"

namespace eng {

// One asynchronous load: text is read and parsed on a worker; objects are built on the game thread a
// few roots per frame (components may touch engine state that only that thread owns), then the
// references are resolved in one frame and the scene is activated in the next.
class SceneLoad {
public:
    // Everything the worker makes travels in its result: the worker writes nothing of the load's own,
    // so a load dropped mid-parse (the engine shut down) cannot be written into as it goes.
    struct Parsed {
        // Empty when reading or parsing failed; error then goes into the report.
        std::optional<nlohmann::json> doc;
        SceneBuild::Templates templates;
        std::string error;
    };
    std::string path;
    // A future from std::async waits for its worker when destroyed, so dropping a load mid-parse
    // blocks until the worker returns.
    std::future<Parsed> parse;
    // Set only while roots are being built; afterwards the finished scene waits in built until it
    // may be activated.
    std::unique_ptr<SceneBuild> build;
    std::unique_ptr<Scene> built;
    // Set just before the future's get(), which may be called only once.
    bool parsed = false;
};

namespace {
// Progress at the end of each stage: read and parsed, every root built, references resolved.
constexpr float kParsed = 0.1f, kBuilt = 0.85f, kResolved = 0.9f;
}  // namespace

SceneManager::SceneManager()
    : m_Active(std::make_unique<Scene>("Untitled")),
      m_Persistent(std::make_unique<Scene>("KeepAcrossScenes")) {}

SceneManager::~SceneManager() {
    Shutdown();
}

// The destructor runs this too, so it must bear a second call: it leaves two fresh empty scenes
// and an empty queue.
void SceneManager::Shutdown() {
    for (Scene* s : std::vector<Scene*>{m_Active.get(), m_Persistent.get()}) {
        if (!s) continue;
        for (auto& r : s->Roots()) {
            // The whole tree is marked before any of it is torn down, so code run by the teardown
            // finds the rest already marked.
            MarkDestroyedTree(*r);
            TearDownTree(*r);
        }
    }
    if (m_Active) m_Active.reset(new Scene("Untitled"));
    if (m_Persistent) m_Persistent.reset(new Scene("KeepAcrossScenes"));
    // A load still under way ends here, with the engine: whoever still holds its operation keeps
    // only the operation, not objects half built for an engine that is gone.
    for (auto& op : m_Async) op->m_Load.reset();
    m_Async.clear();
}

LoadedScenes SceneManager::Loaded() const {
    LoadedScenes out;
    out.Add(m_Active.get());
    out.Add(m_Persistent.get());
    return out;
}

// "menu" becomes "scenes/menu.json", while "test/a.json" is returned unchanged. The size test also
// keeps the subtraction from wrapping on short names.
std::string SceneManager::ResolvePath(const std::string& nameOrPath) {
    if (nameOrPath.size() > 5 && nameOrPath.substr(nameOrPath.size() - 5) == ".json") return nameOrPath;
    return "scenes/" + nameOrPath + ".json";
}

Scene& SceneManager::CreateEmpty(std::string name) {
    auto s = std::make_unique<Scene>(std::move(name));
    // Taken before the move; the scene keeps its address when its owner changes.
    Scene& ref = *s;
    Activate(std::move(s));
    return ref;
}

namespace {
// On failure returns null and fills errors, and whatever was built is freed with r. On success
// errors is left alone.
std::unique_ptr<Scene> BuildFrom(const nlohmann::json& doc, const std::string& file,
                                 const std::string& fallbackName, std::vector<std::string>& errors) {
    auto r = SceneLoader::BuildScene(doc, file);
    if (!r.Ok()) {
        errors = r.errors;
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(r.name.empty() ? fallbackName : r.name);
    scene->SetPath(file);
    scene->SetSettings(r.settings);
    for (auto& root : r.roots) scene->AddRoot(std::move(root));
    return scene;
}

std::string BaseName(const std::string& path) {
    // Without a slash, npos + 1 wraps to 0 and the whole string is kept, so "scenes/menu.json" and
    // "menu.json" both give "menu".
    std::string n = path.substr(path.find_last_of('/') + 1);
    if (n.size() > 5 && n.substr(n.size() - 5) == ".json") n.resize(n.size() - 5);
    return n;
}

void Report(const std::string& what, const std::vector<std::string>& errors) {
    Log::Error("scene {} not loaded ({} problem{}); the current scene goes on", what, errors.size(),
               errors.size() == 1 ? "" : "s");
    for (auto& e : errors) Log::Error("{}", e);
}
}  // namespace

// Both failure checks come before Activate, so returning false means the active scene was not
// touched.
bool SceneManager::Load(const std::string& nameOrPath) {
    const std::string path = ResolvePath(nameOrPath);
    std::string err;
    auto doc = Resources::ReadJson(path, FileKind::Scene, &err);
    m_LastErrors.clear();
    if (!doc) {
        m_LastErrors = {err};
        Report(nameOrPath, m_LastErrors);
        return false;
    }
    auto scene = BuildFrom(*doc, Resources::FullPath(path), BaseName(path), m_LastErrors);
    if (!scene) {
        Report(nameOrPath, m_LastErrors);
        return false;
    }
    Activate(std::move(scene));
    return true;
}

bool SceneManager::LoadFromText(const std::string& text, const std::string& origin) {
    std::string err;
    m_LastErrors.clear();
    auto doc = Resources::ParseJson(text, &err);
    if (!doc) {
        m_LastErrors = {origin + ": " + err};
        Report(origin, m_LastErrors);
        return false;
    }
    auto scene = BuildFrom(*doc, origin, BaseName(origin), m_LastErrors);
    if (!scene) {
        Report(origin, m_LastErrors);
        return false;
    }
    Activate(std::move(scene));
    return true;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    Engine& engine = Engine::Get();
    if (m_Active) {
        // Subsystems are told while the old scene's objects have not yet been torn down.
        for (Subsystem* s : engine.Subsystems()) s->SceneUnloading(*m_Active);
        for (auto& r : m_Active->Roots()) {
            MarkDestroyedTree(*r);
            TearDownTree(*r);
        }
        m_Active.reset();
    }
    m_Active = std::move(scene);
    // The passes stay separate so that every root is live before the first AfterLoad, and every
    // AfterLoad has run before the first activation.
    for (auto& r : m_Active->Roots()) r->SetLive(true);
    for (auto& r : m_Active->Roots()) SceneLoader::AfterLoad(*r);
    // Goes by index and reads the size anew each time, because activation can run component code
    // that adds roots; a range-for would break if the list were reallocated.
    for (size_t i = 0; i < m_Active->Roots().size(); ++i) {
        GameObject& r = *m_Active->Roots()[i];
        if (r.ActiveSelf()) ActivateTree(r);
    }
    for (Subsystem* s : engine.Subsystems()) s->SceneLoaded(*m_Active);
    // Iterates over a copy, so a listener may register another one; the newcomer is first called
    // at the next activation.
    for (auto& fn : std::vector(m_Loaded)) fn(*m_Active);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(const std::string& nameOrPath) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->m_Name = nameOrPath;
    auto load = std::make_shared<SceneLoad>();
    load->path = ResolvePath(nameOrPath);
    const std::string path = load->path;
    // The async policy is needed: a deferred task would never report ready to the polling in
    // Update. The path is captured by value, so the worker shares nothing with the load.
    load->parse = std::async(std::launch::async, [path]() {
        SceneLoad::Parsed p;
        p.doc = Resources::ReadJson(path, FileKind::Scene, &p.error);
        if (p.doc) p.templates = SceneBuild::ReadTemplates(*p.doc);
        return p;
    });
    op->m_Load = load;
    op->m_Progress = 0;
    m_Async.push_back(op);
    return op;
}

void SceneManager::Update() {
    for (size_t i = 0; i < m_Async.size();) {
        // A copy of the pointer, which keeps the operation alive after it is erased and if a
        // listener's LoadAsync reallocates the queue.
        auto op = m_Async[i];
        SceneLoad& l = *op->m_Load;
        std::vector<std::string> errors;
        bool failed = false;
        if (!l.parsed) {
            // A zero timeout only polls, so the game thread does not wait for the worker.
            if (l.parse.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++i;
                continue;
            }
            l.parsed = true;
            auto parsed = l.parse.get();
            if (!parsed.doc) {
                errors = {parsed.error};
                failed = true;
            } else {
                l.build = std::make_unique<SceneBuild>(std::move(*parsed.doc), Resources::FullPath(l.path),
                                                       std::move(parsed.templates));
                op->m_Progress = kParsed;
                ++i;
                continue;
            }
        } else if (l.build) {
            // Each load gets the budget for itself, so two loads building together can take twice
            // that time from a frame.
            const bool all = l.build->Step(std::chrono::microseconds(s_BuildBudgetUs));
            // With half the objects built this gives 0.1 + 0.75 * 0.5 = 0.475.
            op->m_Progress = kParsed + (kBuilt - kParsed) * l.build->Fraction();
            if (all) {
                auto r = l.build->Finish();
                l.build.reset();
                if (!r.Ok()) {
                    errors = r.errors;
                    failed = true;
                } else {
                    l.built = std::make_unique<Scene>(r.name.empty() ? BaseName(l.path) : r.name);
                    l.built->SetPath(Resources::FullPath(l.path));
                    l.built->SetSettings(r.settings);
                    for (auto& root : r.roots) l.built->AddRoot(std::move(root));
                    op->m_Progress = kResolved;
                }
            }
            // Even a build that has just finished waits for the next Update before activation.
            if (!failed) {
                ++i;
                continue;
            }
        }
        if (failed) {
            Report(op->m_Name, errors);
            m_LastErrors = errors;
            op->m_Failed = true;
            op->m_Done = true;
            op->m_Progress = 1.0f;
            // Erasing moves the next operation into slot i, so i must not advance.
            m_Async.erase(m_Async.begin() + static_cast<long>(i));
            continue;
        }
        // Reached only with a finished scene in built; while activation is held back, the
        // operation is looked at again every Update.
        if (!op->allowSceneActivation) {
            ++i;
            continue;
        }
        Activate(std::move(l.built));
        op->m_Progress = 1.0f;
        // Set after Activate, so whoever sees the operation done without failure finds the switch
        // already made.
        op->m_Done = true;
        m_Async.erase(m_Async.begin() + static_cast<long>(i));
    }
}

void SceneManager::RequestLoad(const std::string& nameOrPath) {
    // One slot only: a later request in the same frame replaces an earlier one.
    m_Requested = nameOrPath;
}

void SceneManager::CarryOutRequests() {
    if (m_Requested.empty()) return;
    // The slot is emptied before Load runs, so a request made during the load is kept for the next
    // call.
    const std::string name = std::move(m_Requested);
    m_Requested.clear();
    Load(name);
}

void SceneManager::KeepAcrossScenes(GameObject& root) {
    if (root.Parent()) {
        Log::Warning("{}: only root objects can be kept across scenes", root.Path());
        return;
    }
    // An object already in the persistent scene needs no move, and without an active scene there
    // is nothing to detach from.
    if (root.GetScene() == m_Persistent.get() || !m_Active) return;
    auto obj = m_Active->DetachRoot(&root);
    if (!obj) return;
    GameObject& r = m_Persistent->AddRoot(std::move(obj));
    r.SetLive(true);
}

}  // namespace eng
