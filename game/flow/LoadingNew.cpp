/*
 * Loads a scene behind a fading overlay. OnStart begins the load at once and starts Fade, which
 * shows the screen, waits for the operation both share and then hides the screen; StartGame runs
 * the same fade on request. Meanwhile OnUpdate copies the operation's progress to the slider and
 * the percentage every frame.
 */
#include "game/flow/LoadingNew.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneFlow.h"

namespace Tavrin {

void LoadingNew::Describe(eng::TypeBuilder<LoadingNew>& d) {
    d.Field("loadingScreen", &LoadingNew::loadingScreen);
    d.Field("sceneToLoad", &LoadingNew::sceneToLoad);
    d.Field("canvasGroup", &LoadingNew::canvasGroup);
    d.Field("progressBar", &LoadingNew::progressBar);
    d.Field("percentLoaded", &LoadingNew::percentLoaded);
    d.Field("progressValue", &LoadingNew::progressValue);
    d.Method("StartGame", &LoadingNew::StartGame);
}

// Stretches 0 to 0.9 over the whole slider: 0.45 gives 0.5, and 0.9 or more gives 1.
float LoadingNew::SliderValue(float progress) {
    return std::clamp(progress / 0.9f, 0.f, 1.f);
}

void LoadingNew::OnStart() {
    // One load: the fade routine waits for this one rather than starting a second.
    BeginLoad();
    StartRoutine(Fade());
}

void LoadingNew::StartGame() {
    StartRoutine(Fade());
}

void LoadingNew::BeginLoad() {
    // The operation is kept after it finishes, so one component loads one scene. If no load could
    // start it stays null and a later call tries again.
    if (loadingOperation) return;
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return;
    if (sceneToLoad.empty() || !SceneFlow::Exists(sceneToLoad)) {
        eng::Log::Error("loading: there is no scene \"{}\" to load", sceneToLoad);
        return;
    }
    loadingOperation = engine->Scenes().LoadAsync(sceneToLoad);
}

// Moves alpha linearly from its present value: from 0 to 1 over one second, it is 0.25 after a
// quarter second. Without a canvas group it ends at once and the caller goes straight on.
eng::Routine LoadingNew::FadeTo(float target, float duration) {
    eng::CanvasGroup* group = canvasGroup.get();
    if (!group) co_return;
    const float start = group->alpha;
    for (float elapsed = 0; elapsed < duration; elapsed += eng::Time::Delta()) {
        if (eng::CanvasGroup* g = canvasGroup.get()) g->alpha = start + (target - start) * elapsed / duration;
        co_await eng::NextFrame{};
    }
    // The loop stops before elapsed reaches the duration, so the exact target is set here. A zero
    // duration skips the loop, and its division, and lands here directly.
    if (eng::CanvasGroup* g = canvasGroup.get()) g->alpha = target;
}

eng::Routine LoadingNew::Fade() {
    if (eng::GameObject* screen = loadingScreen.get()) screen->SetActive(true);
    co_await FadeTo(1, kFadeTime);
    // Does nothing if OnStart's load exists; otherwise it is another chance to start one. With
    // still no operation the wait below is skipped and the screen fades out again.
    BeginLoad();
    while (loadingOperation && !loadingOperation->IsDone()) co_await eng::NextFrame{};
    co_await FadeTo(0, kFadeTime);
    if (eng::GameObject* screen = loadingScreen.get()) screen->SetActive(false);
}

void LoadingNew::OnUpdate() {
    // Nothing moves while no load could start.
    progressValue = loadingOperation ? SliderValue(loadingOperation->Progress()) : 0;
    if (eng::Slider* s = progressBar.get()) s->SetValueWithoutNotify(progressValue);
    if (eng::Text* t = percentLoaded.get())
        t->text = fmt::format("{}%", static_cast<int>(std::nearbyint(progressValue * 100)));
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::LoadingNew, "Tavrin::LoadingNew");
