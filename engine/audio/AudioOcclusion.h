#pragma once
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace eng {

class AudioSource;

// Muffles positional sounds that level geometry hides from the listener: a ray or two through the
// physics world per source every few frames, within a ray budget per frame. The share of blocked
// rays becomes a low-pass on the direct path; it eases in and out so a door swinging open is
// heard opening, not switched. Shut doors are colliders and block; opened ones have swung away.
class AudioOcclusion {
public:
    void SetEnabled(bool on) { m_Enabled = on; }
    bool Enabled() const { return m_Enabled; }
    void SetMask(LayerMask mask) { m_Mask = mask; }
    LayerMask Mask() const { return m_Mask; }

    int raysPerFrame = 24;
    int framesBetweenChecks = 4;
    int raysPerSource = 2;
    float easeSeconds = 0.12f;
    // The direct path of a fully hidden source.
    float hiddenGain = 0.6f;
    float hiddenGainHF = 0.06f;

    // Once per frame before the sources are updated.
    void BeginFrame(Vector3 listener);
    // Re-checks `s` when it is due and the budget allows, then eases its value; for positional
    // sources only.
    void Update(AudioSource& s, float dt);
    // Checks `s` at once from `listener`, whatever the budget: a sound that starts must not ring
    // out clearly for its first frames.
    void Prime(AudioSource& s, Vector3 listener);
    // Share of rays from the listener to `s` that geometry blocks (0..1).
    float Cast(const AudioSource& s) const;
    // The low-pass for an occlusion value.
    void Filter(float occlusion, float* gain, float* gainHF) const;
    int RaysThisFrame() const { return m_RaysUsed; }

private:
    bool Blocked(const AudioSource& s, Vector3 target) const;
    bool m_Enabled = true;
    LayerMask m_Mask = kAllLayers;
    Vector3 m_Listener{0};
    int m_RaysUsed = 0;
    std::uint64_t m_Frame = 0;
};

}  // namespace eng
