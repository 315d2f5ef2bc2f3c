/*
 * Drives the consent and sign-in page by switching its objects on and off and then asking for the
 * main menu. Accepting, now or in an earlier run, goes through Continue(), which stores the
 * consent, starts the ads and shows either the sign-in page or the guest route. The guest route
 * shows the loading objects and requests the menu after a delay.
 */
#include "game/flow/SignInPage.h"

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LinkOpener.h"
#include "engine/platform/Settings.h"
#include "game/ads/JAdController.h"
#include "game/ads/JAds.h"
#include "game/flow/SceneFlow.h"

namespace Tavrin {
namespace {
void SetActive(const eng::Ref<eng::GameObject>& obj, bool active) {
    // An unset or vanished reference is skipped, so a scene may leave some of these objects out.
    if (eng::GameObject* o = obj.get()) o->SetActive(active);
}
}  // namespace

void SignInPage::Describe(eng::TypeBuilder<SignInPage>& d) {
    d.Field("loadingObj", &SignInPage::loadingObj);
    d.Field("signInPage", &SignInPage::signInPage);
    d.Field("otherLoadingObj", &SignInPage::otherLoadingObj);
    d.Field("privacyPage", &SignInPage::privacyPage);
    d.Field("isGoogleServicesAvailable", &SignInPage::isGoogleServicesAvailable);
    d.Method("Continue", &SignInPage::Continue);
    d.Method("onSigIn", &SignInPage::onSigIn);
    d.Method("OnCallBackSignWithGoogle", &SignInPage::OnCallBackSignWithGoogle);
    d.Method("OnGuest", &SignInPage::OnGuest);
    d.Method("Close", &SignInPage::Close);
    d.Method("TermsOfUse", &SignInPage::TermsOfUse);
    d.Method("PrivacyPolicy", &SignInPage::PrivacyPolicy);
    d.Method("LoadMenu", &SignInPage::LoadMenu);
}

void SignInPage::OnCreate() {
    instance.Reset(this);
    // Consent is stored as the text "true", not as a number. Continue() then writes the same
    // values again, which changes nothing.
    if (eng::Settings::GetString("IsPrivacyAccept") == "true") Continue();
}

void SignInPage::Continue() {
    eng::Settings::SetString("IsPrivacyAccept", "true");
    // Must be stored before the ads are started below, since the mediator reads it.
    eng::Settings::SetInt("IsAccepted", 1);
    // The ad networks may start now; the mediator re-checks "IsAccepted" when it gets there.
    if (JAdController* ads = JAdController::instance.get()) ads->InitializeAdsAfterAgeSelection();
    SetActive(privacyPage, false);
    if (isGoogleServicesAvailable)
        SetActive(signInPage, true);
    else
        OnGuest();
}

void SignInPage::onSigIn() {
    // No game-services sign-in on this platform: the page stays and the guest button goes on.
    eng::Log::Info("sign-in: game services are not available here");
}

void SignInPage::OnCallBackSignWithGoogle() {
    OnGuest();
}

void SignInPage::OnGuest() {
    // A second press during the delay would otherwise schedule LoadMenu again.
    if (m_Leaving) return;
    m_Leaving = true;
    SetActive(otherLoadingObj, true);
    SetActive(loadingObj, true);
    SetActive(signInPage, false);
    // The method is named by text, so this must match the name registered in Describe().
    Invoke("LoadMenu", kLoadingTime);
}

void SignInPage::LoadMenu() {
    SceneFlow::Load("MainMenu");
}

void SignInPage::Close() {
    eng::Log::Info("Close");
    eng::App::RequestQuit();
}

void SignInPage::TermsOfUse() {
    eng::LinkOpener::Open(JAds::termsOfUseUrl);
}

void SignInPage::PrivacyPolicy() {
    eng::LinkOpener::Open(JAds::privacyPolicyUrl);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::SignInPage, "Tavrin::SignInPage");
