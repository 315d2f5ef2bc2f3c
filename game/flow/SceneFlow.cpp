/*
 * Turns a scene name into a load request for the current engine, or into a check that its file is
 * there. The route through the loading screen stores the target in Loading::nextlevel and then
 * requests the scene "Loading".
 */
#include "game/flow/SceneFlow.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/Loading.h"

namespace Tavrin {

void SceneFlow::Load(const std::string& scene) {
    // A scene left from pause must not start frozen.
    eng::Time::SetScale(1);
    // With no current engine the request is dropped without a message.
    if (eng::Engine* engine = eng::Engine::Current()) engine->Scenes().RequestLoad(scene);
}

void SceneFlow::LoadThroughLoading(const std::string& scene) {
    Loading::nextlevel = scene;
    Load("Loading");
}

bool SceneFlow::Exists(const std::string& scene) {
    // With an error code, a failed file query reads as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(eng::Resources::FullPath(eng::SceneManager::ResolvePath(scene)),
                                            ec);
}

}  // namespace Tavrin
