#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& d) {
    d.Field("duration", &ParticleSystem::duration);
    d.Field("loop", &ParticleSystem::loop);
    d.Field("playOnAwake", &ParticleSystem::playOnAwake);
    d.Field("startDelay", &ParticleSystem::startDelay);
    d.Field("startLifetime", &ParticleSystem::startLifetime);
    d.Field("startSpeed", &ParticleSystem::startSpeed);
    d.Field("startSpeedMultiplier", &ParticleSystem::startSpeedMultiplier);
    d.Field("startSize", &ParticleSystem::startSize);
    d.Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier);
    d.Field("startColor", &ParticleSystem::startColor);
    d.Field("fadeOut", &ParticleSystem::fadeOut);
    d.Field("emissionRate", &ParticleSystem::emissionRate);
    d.Field("burstCount", &ParticleSystem::burstCount);
    d.Field("gravity", &ParticleSystem::gravity);
    d.Field("shapeAngle", &ParticleSystem::shapeAngle);
    d.Field("shapeRadius", &ParticleSystem::shapeRadius);
    d.Field("worldSpace", &ParticleSystem::worldSpace);
    d.Field("maxParticles", &ParticleSystem::maxParticles);
    d.Field("additive", &ParticleSystem::additive);
    d.Field("texture", &ParticleSystem::texture);
    d.Method("Play", [](ParticleSystem& p) { p.Play(); });
    d.Method("Stop", [](ParticleSystem& p) { p.Stop(); });
    d.Method("Clear", [](ParticleSystem& p) { p.Clear(); });
}
ENG_REGISTER_TYPE(ParticleSystem, "eng::ParticleSystem");

ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      startDelay(o.startDelay),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSpeedMultiplier(o.startSpeedMultiplier),
      startSize(o.startSize),
      endSizeMultiplier(o.endSizeMultiplier),
      startColor(o.startColor),
      fadeOut(o.fadeOut),
      emissionRate(o.emissionRate),
      burstCount(o.burstCount),
      gravity(o.gravity),
      shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius),
      worldSpace(o.worldSpace),
      maxParticles(o.maxParticles),
      additive(o.additive),
      texture(o.texture) {}

void ParticleSystem::OnCreate() {
    // Each system has its own sequence so effects never shift the game's random numbers.
    m_Rng = 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(InstanceId()) * 0xBF58476D1CE4E5B9ull);
    if (m_Rng == 0) m_Rng = 1;
}

void ParticleSystem::OnEnable() {
    Engine::Get().GetSubsystem<RenderSystem>().Add(this);
    if (playOnAwake && !m_Playing) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // A deactivated effect stops and drops its particles; enabling it again with playOnAwake restarts it.
    m_Playing = false;
    m_Particles.clear();
    if (auto* r = Engine::Get().FindSubsystem<RenderSystem>()) r->Remove(this);
}

float ParticleSystem::NextRandom() {
    m_Rng ^= m_Rng << 13;
    m_Rng ^= m_Rng >> 7;
    m_Rng ^= m_Rng << 17;
    return static_cast<float>(m_Rng >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::PlaySelf() {
    if (m_Playing) return;
    m_Playing = true;
    m_Time = 0;
    m_Delay = std::max(0.0f, startDelay);
    m_EmitCarry = 0;
    m_BurstDone = false;
}

namespace {
template <class F>
void ForSelfAndChildren(ParticleSystem& self, bool withChildren, F&& f) {
    if (!withChildren || !self.HasOwner()) {
        f(self);
        return;
    }
    for (ParticleSystem* p : self.gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(*this, withChildren, [clear](ParticleSystem& p) {
        p.m_Playing = false;
        if (clear) p.m_Particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& p) { p.m_Particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(m_Particles.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    // Direction in a cone around +z, uniform over the cap.
    const float half = Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    const float cosT = 1 - NextRandom() * (1 - std::cos(half));
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = NextRandom() * 2 * Mathf::PI;
    Vector3 dir(std::cos(phi) * sinT, std::sin(phi) * sinT, cosT);
    const float rr = shapeRadius * std::sqrt(NextRandom());
    Vector3 start(std::cos(phi) * rr, std::sin(phi) * rr, 0);
    const float speed = startSpeed * startSpeedMultiplier;
    if (worldSpace && HasOwner()) {
        const Transform& t = transform();
        start = t.TransformPoint(start);
        dir = t.TransformDirection(dir);
    }
    p.position = start;
    p.velocity = dir * speed;
    p.lifetime = std::max(1e-3f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    m_Particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what lives.
    Vector3 g(0, -9.81f * gravity, 0);
    if (!worldSpace && HasOwner()) g = transform().InverseTransformDirection(g);
    size_t w = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        Particle p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        m_Particles[w++] = p;
    }
    m_Particles.resize(w);
    if (!m_Playing) return;

    if (m_Delay > 0) {
        m_Delay -= dt;
        if (m_Delay > 0) return;
        dt = -m_Delay;
        m_Delay = 0;
    }
    const float cycle = std::max(duration, 1e-3f);
    while (dt > 0 && m_Playing) {
        if (!m_BurstDone) {
            Emit(burstCount);
            m_BurstDone = true;
        }
        const float step = std::min(dt, cycle - m_Time);
        m_EmitCarry += std::max(0.0f, emissionRate) * step;
        const int n = static_cast<int>(m_EmitCarry);
        m_EmitCarry -= n;
        Emit(n);
        m_Time += step;
        dt -= step;
        if (m_Time >= cycle - 1e-6f) {
            if (loop) {
                m_Time = 0;
                m_BurstDone = false;
            } else {
                m_Playing = false;
            }
        }
    }
}

}  // namespace eng
