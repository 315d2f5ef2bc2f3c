/*
 * Applies the stored game settings, carries the ads object over to later scenes and, after
 * kSplashTime, requests the scene "SignInPage".
 */
#include "game/flow/SplashLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/SceneFlow.h"
#include "game/menu/GameSettings.h"

namespace Tavrin {

void SplashLoader::Describe(eng::TypeBuilder<SplashLoader>& d) {
    d.Field("adsParents", &SplashLoader::adsParents);
    d.Field("lowestAndroidVersion", &SplashLoader::lowestAndroidVersion);
    d.Method("LoadSignIn", &SplashLoader::LoadSignIn);
}

void SplashLoader::OnStart() {
    // The player's volumes and window from the last run, before the first sound or frame.
    GameSettings::ApplyStored();
    // Without this the object would go away with the splash scene. An unset reference just skips
    // the step.
    if (eng::GameObject* ads = adsParents.get())
        if (eng::Engine* engine = eng::Engine::Current()) engine->Scenes().KeepAcrossScenes(*ads);
    // The text must match the name registered in Describe().
    Invoke("LoadSignIn", kSplashTime);
}

void SplashLoader::LoadSignIn() {
    SceneFlow::Load("SignInPage");
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::SplashLoader, "Tavrin::SplashLoader");
