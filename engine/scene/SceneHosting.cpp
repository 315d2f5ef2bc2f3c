// How the scene layer plugs into the core: the engine's scenes are a SceneManager.
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace eng {

SceneManager& Engine::Scenes() {
    return static_cast<SceneManager&>(*m_Scenes);
}

const std::vector<std::unique_ptr<GameObject>>& SceneManager::RootsOf(const Scene& scene) const {
    return scene.Roots();
}

GameObject& SceneManager::AddRoot(Scene& scene, std::unique_ptr<GameObject> obj) {
    return scene.AddRoot(std::move(obj));
}

std::unique_ptr<GameObject> SceneManager::DetachRoot(Scene& scene, GameObject* obj) {
    return scene.DetachRoot(obj);
}

namespace {
const bool g_Registered =
    (SceneHost::SetFactory([]() -> std::unique_ptr<SceneHost> { return std::make_unique<SceneManager>(); }),
     true);
}  // namespace

}  // namespace eng
