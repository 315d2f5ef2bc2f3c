#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace eng {
class Image;
}

namespace Tavrin::UserInterface {

// The full-screen black: at once on death, slowly away after the respawn, faster the longer it runs.
class ScreenFader : public UserInterfaceBehaviour {
public:
    static void Describe(eng::TypeBuilder<ScreenFader>& d);

    ScreenFader() = default;
    ScreenFader(const ScreenFader& other);
    ~ScreenFader() override;

    void FadeOutScreen();
    void FadeInScreen();

    void OnPostAttachment() override;
    void OnDestroy() override;

    eng::Ref<eng::Image> m_Image;
    float m_FadeSpeed = 0.3f;
    float m_FadePause = 1;
    float m_CurrentFadeSpeed = 1;

private:
    void Fade(float alpha, float pause);
    eng::Routine FadeRoutine(float alpha, float pause);
    void Unsubscribe();

    eng::RoutineHandle m_Fade;
    eng::Ref<Tavrin::Player> m_Subscribed;
};

}  // namespace Tavrin::UserInterface
