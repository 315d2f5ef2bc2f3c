/*
 * Runs the screen between two scenes. OnStart takes the requested name from the static nextlevel,
 * checks that the scene exists and starts an asynchronous load; OnUpdate then polls that operation
 * and redraws the bar and text through Show. A missing or failed scene sends the player to the
 * main menu instead. Ads are requested at the start and hidden when the screen is destroyed.
 */
#include "game/flow/Loading.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/JAllCalls.h"
#include "game/flow/SceneFlow.h"
#include "game/menu/GameSettings.h"

namespace Tavrin {

void Loading::Describe(eng::TypeBuilder<Loading>& d) {
    d.Field("fillBar", &Loading::fillBar);
    d.Field("progressTxt", &Loading::progressTxt);
    d.Field("oneTimeLoadingTxt", &Loading::oneTimeLoadingTxt);
    d.Field("progressScaleValue", &Loading::progressScaleValue);
}

Loading* Loading::Instance() {
    if (!instance.get()) instance.Reset(eng::FindFirst<Loading>(false));
    return instance.get();
}

// Runs ahead of the real progress: 0.5 fills 0.575 of the bar, and it is full from about 0.87.
float Loading::BarFill(float progress) {
    return std::clamp(progress * 1.15f, 0.f, 1.f);
}

// Scaled separately from the bar: 0.5 gives 55.75, shown as 56%, and 0.9 gives 100.35, cut to
// 100%.
std::string Loading::PercentText(float progress) {
    // Nearest whole number, halves to even (the default rounding mode); never above 100.
    const double pct = std::nearbyint(static_cast<double>(progress) * 100.0 * 1.115);
    return fmt::format("{}%", static_cast<int>(std::clamp(pct, 0.0, 100.0)));
}

std::string Loading::Target(const std::string& requested) {
    // No scene is called "Menu": the empty default means the main menu.
    if (requested.empty() || requested == "Menu") return "MainMenu";
    return requested;
}

void Loading::OnStart() {
    // The stored flag outlives the run, so the one-time text appears on the first loading only.
    if (eng::Settings::GetString("doneFirstLoading") != "true") {
        eng::Settings::SetString("doneFirstLoading", "true");
        if (eng::Text* t = oneTimeLoadingTxt.get()) t->text = "This Is One Time Loading, Please Wait...";
    } else if (eng::Text* t = oneTimeLoadingTxt.get()) {
        t->text = "Loading Resources, Please Wait...";
    }
    instance.Reset(this);
    GameSettings::ApplyStored();
    m_Target = Target(nextlevel);
    // The name is static and would outlast this screen; once cleared, a later screen opened
    // without a name goes to the main menu.
    nextlevel.clear();
    JAllCalls::ShowBanner();
    JAllCalls::ShowLoadingAds();
    JAllCalls::ShowExitPage2();
    Show(0);
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return;
    if (!SceneFlow::Exists(m_Target)) {
        eng::Log::Error("loading: there is no scene \"{}\"; back to the main menu", m_Target);
        // When the main menu itself is missing there is nothing to fall back on, and loading it
        // again would only repeat the error.
        if (m_Target != "MainMenu") SceneFlow::Load("MainMenu");
        return;
    }
    AsyncOperationObj = engine->Scenes().LoadAsync(m_Target);
}

void Loading::OnUpdate() {
    if (!AsyncOperationObj) return;
    if (AsyncOperationObj->Failed()) {
        eng::Log::Error("loading: scene \"{}\" could not be loaded; back to the main menu", m_Target);
        // Dropping the operation makes later updates return early, so the failure is logged and
        // handled once.
        AsyncOperationObj.reset();
        if (m_Target != "MainMenu") SceneFlow::Load("MainMenu");
        return;
    }
    Show(AsyncOperationObj->Progress());
}

void Loading::Show(float progress) {
    progressScaleValue = BarFill(progress);
    if (eng::Image* bar = fillBar.get()) bar->fillAmount = progressScaleValue;
    if (eng::Text* t = progressTxt.get()) t->text = PercentText(progress);
}

void Loading::OnDestroy() {
    JAllCalls::HideAll();
    JAllCalls::HideBanner();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::Loading, "Tavrin::Loading");
