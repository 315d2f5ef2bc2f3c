#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The first scene: keeps the ads and services holder for the whole run, then opens the sign-in
// scene after a few seconds.
class SplashLoader : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<SplashLoader>& d);
    static constexpr float kSplashTime = 4;

    eng::Ref<eng::GameObject> adsParents;
    float lowestAndroidVersion = 5;

    void OnStart() override;
    void LoadSignIn();
};

}  // namespace Tavrin
