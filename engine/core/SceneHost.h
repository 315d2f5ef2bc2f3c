#pragma once
#include <memory>
#include <vector>

#include "engine/core/LoadedScenes.h"

namespace eng {

class GameObject;
class Scene;

// The scenes as the core sees them: where root objects live, and the engine's calls at the fixed
// points of the frame. The scene layer implements it (SceneManager) and registers how to make one,
// so that the core never includes the layer above it.
class SceneHost {
public:
    virtual ~SceneHost() = default;

    // Where a root without a scene goes.
    virtual Scene* Active() const = 0;
    // Active first, then the persistent scene.
    virtual LoadedScenes Loaded() const = 0;

    virtual const std::vector<std::unique_ptr<GameObject>>& RootsOf(const Scene& scene) const = 0;
    virtual GameObject& AddRoot(Scene& scene, std::unique_ptr<GameObject> obj) = 0;
    // The root taken out of the scene, or null when it is not one of its roots.
    virtual std::unique_ptr<GameObject> DetachRoot(Scene& scene, GameObject* obj) = 0;

    virtual void Update() = 0;            // frame start: advance async loads
    virtual void CarryOutRequests() = 0;  // frame end: a requested load
    virtual void Shutdown() = 0;          // tears every object down

    using Factory = std::unique_ptr<SceneHost> (*)();
    // Each engine makes its scenes with the factory registered last.
    static void SetFactory(Factory make);
    static std::unique_ptr<SceneHost> Make();
};

}  // namespace eng
