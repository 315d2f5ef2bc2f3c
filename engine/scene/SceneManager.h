#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LoadedScenes.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneHost.h"
#include "engine/scene/Scene.h"

namespace eng {

class SceneLoad;

// Progress of an asynchronous scene load; awaitable from a routine with `co_await WaitFor{op}`.
class SceneLoadOperation : public AsyncOperation {
public:
    bool IsDone() const override { return m_Done; }
    float Progress() const override { return m_Progress; }
    // While false, the load stops at 0.9 and the new scene is not activated.
    bool allowSceneActivation = true;
    bool Failed() const { return m_Failed; }
    const std::string& SceneName() const { return m_Name; }

private:
    friend class SceneManager;
    std::string m_Name;
    float m_Progress = 0;
    bool m_Done = false;
    bool m_Failed = false;
    std::shared_ptr<SceneLoad> m_Load;
};

class SceneManager : public SceneHost {
public:
    SceneManager();
    ~SceneManager() override;

    Scene* Active() const override { return m_Active.get(); }
    Scene& Persistent() { return *m_Persistent; }
    // Active first, then the persistent scene.
    LoadedScenes Loaded() const override;

    // Replaces the active scene by an empty one (tests, tools).
    Scene& CreateEmpty(std::string name);
    // Loads content/scenes/NAME.json (or a path ending in .json). On any problem the previous scene
    // keeps running and every problem is logged; returns false.
    bool Load(const std::string& nameOrPath);
    // Loads from JSON text already in memory (tests); `origin` names it in messages.
    bool LoadFromText(const std::string& text, const std::string& origin);
    std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& nameOrPath);
    // Carried out at the end of the current frame.
    void RequestLoad(const std::string& nameOrPath);

    void KeepAcrossScenes(GameObject& root);
    void AddSceneLoadedListener(std::function<void(Scene&)> fn) { m_Loaded.push_back(std::move(fn)); }

    // Engine side.
    void Update() override;            // frame start: advance async loads
    void CarryOutRequests() override;  // frame end
    void Shutdown() override;
    static std::string ResolvePath(const std::string& nameOrPath);
    const std::vector<std::string>& LastErrors() const { return m_LastErrors; }
    // Game-thread time a background load may take from one frame (it builds at least one root).
    static int BuildBudgetMicroseconds() { return s_BuildBudgetUs; }
    static void SetBuildBudgetMicroseconds(int us) { s_BuildBudgetUs = us < 0 ? 0 : us; }

private:
    // The core's access to the root lists; everyone else uses the scenes themselves.
    const std::vector<std::unique_ptr<GameObject>>& RootsOf(const Scene& scene) const override;
    GameObject& AddRoot(Scene& scene, std::unique_ptr<GameObject> obj) override;
    std::unique_ptr<GameObject> DetachRoot(Scene& scene, GameObject* obj) override;

    void Activate(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> m_Active;
    std::unique_ptr<Scene> m_Persistent;
    std::vector<std::function<void(Scene&)>> m_Loaded;
    std::vector<std::shared_ptr<SceneLoadOperation>> m_Async;
    std::string m_Requested;
    std::vector<std::string> m_LastErrors;
    static inline int s_BuildBudgetUs = 6000;
};

}  // namespace eng
