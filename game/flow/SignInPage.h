#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The privacy page (shown until it is accepted once), then sign-in or guest, then the main menu.
class SignInPage : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<SignInPage>& d);
    static constexpr float kLoadingTime = 3;

    // Empty once the sign-in scene is gone.
    static inline eng::Ref<SignInPage> instance;

    eng::Ref<eng::GameObject> loadingObj, signInPage, otherLoadingObj, privacyPage;
    bool isGoogleServicesAvailable = false;

    void OnCreate() override;

    void Continue();
    void onSigIn();
    void OnCallBackSignWithGoogle();
    void OnGuest();
    void Close();
    void TermsOfUse();
    void PrivacyPolicy();

private:
    void LoadMenu();
    bool m_Leaving = false;
};

}  // namespace Tavrin
