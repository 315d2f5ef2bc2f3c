/*
 * Keeps its object alive across scene changes and runs a deferred check that turns
 * dependencyStatus into either hasDefaultApp or a warning.
 */
#include "game/ads/JFirebaseManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"

void JFirebaseManager::OnStart() {
    // Applied to the root, since this component may sit on a child object.
    eng::KeepAcrossScenes(*gameObject().Root());
    instance = eng::Ref<JFirebaseManager>(this);
    Invoke("CheckDependencies", 0, [this] {
        if (dependencyStatus != "Available")
            eng::Log::Warning("Could not resolve all Firebase dependencies: {}", dependencyStatus);
        else
            hasDefaultApp = true;
    });
}

void JFirebaseManager::OnDestroy() {
    if (instance.get() == this) instance = {};
}

ENG_REGISTER_TYPE(JFirebaseManager, "JFirebaseManager");
