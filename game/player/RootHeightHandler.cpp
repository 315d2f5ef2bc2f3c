/*
 * Eases the local height of its transform between a resting height and a crouched one. The crouch
 * listeners choose a target offset, and ChangeHeight runs one routine at a time to reach it. Each
 * routine starts from the offset reached so far, so standing up halfway through a crouch carries
 * on without a jump.
 */
#include "game/player/RootHeightHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Player.h"

namespace Tavrin {

void RootHeightHandler::Describe(eng::TypeBuilder<RootHeightHandler>& d) {
    d.Field("m_CrouchOffset", &RootHeightHandler::m_CrouchOffset);
    d.Field("m_CrouchEasing", &RootHeightHandler::m_CrouchEasing);
}

void RootHeightHandler::OnStart() {
    // A copy of a live root starts afresh.
    m_Subscribed.Reset(nullptr);
    m_HeightChange = {};
    m_CurrentOffsetOnY = 0;
    if (Tavrin::Player* p = Player()) {
        p->Crouch.AddStartListener({this, &RootHeightHandler::OnCrouchStart});
        p->Crouch.AddStopListener({this, &RootHeightHandler::OnCrouchStop});
        m_Subscribed = p;
    }
    // Offsets are added to this height, so it has to be read before the first change moves the
    // transform.
    m_InitialHeight = transform().LocalPosition().y;
    m_HeightEaser = Easer(m_CrouchEasing.Function, m_CrouchEasing.Duration);
}

void RootHeightHandler::OnDestroy() {
    // Removal goes to the player the listeners were added to, and is skipped if that player is
    // gone.
    if (Tavrin::Player* p = m_Subscribed.get()) {
        p->Crouch.RemoveStartListener({this, &RootHeightHandler::OnCrouchStart});
        p->Crouch.RemoveStopListener({this, &RootHeightHandler::OnCrouchStop});
    }
}

void RootHeightHandler::OnCrouchStart() {
    ChangeHeight(m_CrouchOffset);
}

void RootHeightHandler::OnCrouchStop() {
    ChangeHeight(0);
}

void RootHeightHandler::ChangeHeight(float target) {
    // The running change has to stop first, or two routines would write the height in the same
    // frames.
    StopRoutine(m_HeightChange);
    m_HeightChange = StartRoutine(SetHeight(target));
}

eng::Routine RootHeightHandler::SetHeight(float target) {
    const float start = m_CurrentOffsetOnY;
    m_HeightEaser.Reset();
    float elapsed = 0;
    while (m_HeightEaser.InterpolatedValue() < 1) {
        const float dt = eng::Time::Delta();
        float value = eng::Mathf::Clamp01(m_HeightEaser.Advance(dt));
        // A curve whose end rounds to just under 1 must not keep the change running for ever.
        elapsed += dt;
        const bool over = elapsed >= m_HeightEaser.Duration();
        if (over) value = 1;
        m_CurrentOffsetOnY = start + (target - start) * value;
        // The whole local position is written, so x and z are held at 0. With a resting height of
        // 1.6, a target of -1 and a start of 0, a value of 0.25 gives 1.35.
        transform().SetLocalPosition(eng::Vector3(0, m_CurrentOffsetOnY + m_InitialHeight, 0));
        if (over) break;
        co_await eng::NextFrame{};
    }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::RootHeightHandler, "Tavrin::RootHeightHandler");
