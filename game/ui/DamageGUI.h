#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace eng {
class Image;
class UiRect;
}  // namespace eng

namespace Tavrin {
struct HealthEventData;
}

namespace Tavrin::UserInterface {

// What a hit shows: the blood over the screen, stronger for harder hits, and an arrow at the screen's
// edge turned toward where the hit came from.
class DamageGUI : public UserInterfaceBehaviour {
public:
    static void Describe(eng::TypeBuilder<DamageGUI>& d);

    // Fades one image in quickly, holds it, and lets it go slowly.
    struct ImageFader {
        static void Describe(eng::TypeBuilder<ImageFader>& d);

        bool Fading() const { return m_Fading; }
        void DoFadeCycle(eng::Component& parent, float targetAlpha);

        eng::Ref<eng::Image> m_Image;
        float m_MinAlpha = 0.4f;
        float m_FadeInSpeed = 25;
        float m_FadeOutSpeed = 0.3f;
        float m_FadeOutPause = 0.5f;

        eng::Routine Cycle(float target);
        bool m_Fading = false;
        eng::RoutineHandle m_FadeHandler;
    };

    DamageGUI() = default;
    DamageGUI(const DamageGUI& other);
    ~DamageGUI() override;

    void OnPostAttachment() override;
    void OnUpdate() override;
    void OnDestroy() override;

    ImageFader m_BloodScreenFader;
    ImageFader m_DamageIndicatorFader;
    eng::Ref<eng::UiRect> m_DamageIndicatorRT;
    float m_DamageIndicatorDistance = 128;
    eng::Vector3 m_LastHitPoint{0};

private:
    void OnTakeDamage(const HealthEventData& data);
    void Unsubscribe();

    eng::Ref<Tavrin::Player> m_Subscribed;
};

}  // namespace Tavrin::UserInterface
