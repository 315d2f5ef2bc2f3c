#include "engine/audio/AudioOcclusion.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace eng {
namespace {
// A hit this close to the source is the emitter's own body or the wall it hangs on.
constexpr float kEndSlack = 0.6f;
}  // namespace

void AudioOcclusion::BeginFrame(Vector3 listener) {
    m_Listener = listener;
    m_RaysUsed = 0;
    ++m_Frame;
}

bool AudioOcclusion::Blocked(const AudioSource& s, Vector3 target) const {
    const Vector3 offset = target - m_Listener;
    const float distance = glm::length(offset);
    if (distance <= kEndSlack) return false;
    RayHit hit;
    if (!Physics::Linecast(m_Listener, target, &hit, m_Mask, TriggerMode::Ignore)) return false;
    if (hit.distance > distance - kEndSlack) return false;
    // The source's own object or one it hangs under.
    const GameObject* hitObject = hit.collider ? &hit.collider->gameObject() : nullptr;
    for (const GameObject* o = &s.gameObject(); o; o = o->Parent())
        if (o == hitObject) return false;
    return true;
}

float AudioOcclusion::Cast(const AudioSource& s) const {
    if (!s.HasOwner()) return 0;
    const Vector3 position = s.transform().Position();
    const int rays = std::clamp(raysPerSource, 1, 2);
    int blocked = Blocked(s, position) ? 1 : 0;
    if (rays == 2) {
        // The second ray aims half a metre beside the source, across the line of sight, so a
        // sound just round a door frame is half muffled rather than all or nothing.
        Vector3 dir = position - m_Listener;
        Vector3 side = glm::cross(dir, Vector3(0, 1, 0));
        side = glm::length(side) > 1e-4f ? glm::normalize(side) * 0.5f : Vector3(0.5f, 0, 0);
        blocked += Blocked(s, position + side) ? 1 : 0;
    }
    return float(blocked) / float(rays);
}

void AudioOcclusion::Prime(AudioSource& s, Vector3 listener) {
    AudioSource::OcclusionState& st = s.Occlusion();
    if (!m_Enabled || s.spatialBlend <= 0) {
        st.target = st.value = 0;
        return;
    }
    m_Listener = listener;
    st.target = st.value = Cast(s);
    st.lastCheck = m_Frame;
    m_RaysUsed += std::clamp(raysPerSource, 1, 2);
}

void AudioOcclusion::Update(AudioSource& s, float dt) {
    AudioSource::OcclusionState& st = s.Occlusion();
    if (!m_Enabled || s.spatialBlend <= 0) {
        st.target = st.value = 0;
        return;
    }
    const int rays = std::clamp(raysPerSource, 1, 2);
    const bool due = m_Frame - st.lastCheck >= std::uint64_t(std::max(framesBetweenChecks, 1));
    if (due && m_RaysUsed + rays <= raysPerFrame) {
        st.target = Cast(s);
        st.lastCheck = m_Frame;
        m_RaysUsed += rays;
    }
    const float step = easeSeconds > 0 ? dt / easeSeconds : 1.0f;
    if (st.value < st.target)
        st.value = std::min(st.value + step, st.target);
    else
        st.value = std::max(st.value - step, st.target);
}

void AudioOcclusion::Filter(float occlusion, float* gain, float* gainHF) const {
    const float k = std::clamp(occlusion, 0.0f, 1.0f);
    *gain = 1 + (hiddenGain - 1) * k;
    *gainHF = 1 + (hiddenGainHF - 1) * k;
}

}  // namespace eng
