#pragma once
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Easer.h"
#include "game/core/EasingOptions.h"
#include "game/core/PlayerComponent.h"

namespace Tavrin {

// Lowers the view root smoothly while the player crouches and raises it again on standing up.
class RootHeightHandler : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<RootHeightHandler>& d);

    void OnStart() override;
    void OnDestroy() override;

    float CurrentOffsetOnY() const { return m_CurrentOffsetOnY; }
    float InitialHeight() const { return m_InitialHeight; }

    float m_CrouchOffset = -1;
    EasingOptions m_CrouchEasing;

private:
    void OnCrouchStart();
    void OnCrouchStop();
    void ChangeHeight(float target);
    eng::Routine SetHeight(float target);

    float m_CurrentOffsetOnY = 0;
    float m_InitialHeight = 0;
    Easer m_HeightEaser;
    eng::RoutineHandle m_HeightChange;
    eng::Ref<Tavrin::Player> m_Subscribed;
};

}  // namespace Tavrin
