/*
 * Moves a streak forward by speed times frame time until the summed distance reaches the limit;
 * enabling it again restarts the count.
 */
#include "game/weapons/BulletTracer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void BulletTracer::Describe(eng::TypeBuilder<BulletTracer>& d) {
    d.Field("m_Speed", &BulletTracer::m_Speed);
    d.Field("m_MaxDistance", &BulletTracer::m_MaxDistance);
}

void BulletTracer::OnEnable() {
    m_Travelled = 0;
}

void BulletTracer::OnUpdate() {
    // Tested before the step, so the last step may overshoot m_MaxDistance.
    if (m_Travelled >= m_MaxDistance) return;
    const float step = m_Speed * eng::Time::Delta();
    m_Travelled += step;
    transform().SetPosition(transform().Position() + transform().Forward() * step);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::BulletTracer, "Tavrin::BulletTracer");
