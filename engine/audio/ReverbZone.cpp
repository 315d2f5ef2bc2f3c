/*
 * Works out a zone's reverb settings from its fields and tells how strongly the zone applies at a
 * point. Enabling validates first, which fills m_Properties and m_Usable, and then registers the
 * zone with Audio. Weight reads the transform at each call, so a moved object needs no new
 * validation, but edited preset or override fields take effect only after Validate runs again.
 */
#include "engine/audio/ReverbZone.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void ReverbZone::Describe(TypeBuilder<ReverbZone>& d) {
    d.Field("center", &ReverbZone::center)
        .Field("size", &ReverbZone::size)
        .Field("preset", &ReverbZone::preset)
        .Field("blendDistance", &ReverbZone::blendDistance)
        .Field("decayTime", &ReverbZone::decayTime)
        .Field("density", &ReverbZone::density)
        .Field("diffusion", &ReverbZone::diffusion)
        .Field("gain", &ReverbZone::gain)
        .Field("reflectionsGain", &ReverbZone::reflectionsGain)
        .Field("lateReverbGain", &ReverbZone::lateReverbGain);
}

ENG_REGISTER_TYPE(ReverbZone, "eng::ReverbZone");

void ReverbZone::Validate() {
    const std::string where = HasOwner() ? gameObject().Path() : std::string("reverb zone");
    // Reset on each run, so a zone whose size has been corrected becomes usable again.
    m_Usable = true;
    // Written as a negated test so that NaN fails it too; the sum is not finite when an axis is
    // infinite.
    if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.x + size.y + size.z)) {
        Log::Warning("{}: eng::ReverbZone: size ({}, {}, {}) must be positive on every axis; the zone is off",
                     where, size.x, size.y, size.z);
        m_Usable = false;
    }
    // The preset fills the whole struct, so it must be loaded before the overrides below.
    if (!ReverbProperties::Preset(preset, &m_Properties)) {
        Log::Warning("{}: eng::ReverbZone: unknown preset \"{}\"; using Generic (known: {})", where, preset,
                     ReverbProperties::PresetNames());
        ReverbProperties::Preset("Generic", &m_Properties);
    }
    // Zero counts as an override; negative, NaN and infinite values keep the preset's.
    auto over = [](float v, float& field) {
        if (std::isfinite(v) && v >= 0) field = v;
    };
    over(decayTime, m_Properties.decayTime);
    over(density, m_Properties.density);
    over(diffusion, m_Properties.diffusion);
    over(gain, m_Properties.gain);
    over(reflectionsGain, m_Properties.reflectionsGain);
    over(lateReverbGain, m_Properties.lateReverbGain);
    // Comes after the overrides because they have no upper limit: a density of 5 ends as 1.
    m_Properties.Clamp();
    if (!std::isfinite(blendDistance) || blendDistance < 0) blendDistance = 0;
}

float ReverbZone::Weight(Vector3 point) const {
    if (!m_Usable || !HasOwner()) return 0;
    const Transform& t = transform();
    // The absolute value keeps the box's half size positive on a mirrored object.
    const Vector3 scale = glm::abs(t.LossyScale());
    // Undoes position and rotation but not scale, so lengths stay in world units. That is why
    // centre and size are scaled instead, and why blendDistance does not grow with the object.
    const Vector3 local = glm::inverse(t.Rotation()) * (point - t.Position()) - center * scale;
    const Vector3 half = size * scale * 0.5f;
    // Full inside the box, fading to nothing blendDistance outside it: rooms that share a wall
    // crossfade in the doorway instead of both going dry there.
    const Vector3 outside = glm::max(glm::abs(local) - half, Vector3(0));
    // Straight-line distance to the box: 0.3 outside on one axis and 0.4 on another make 0.5.
    const float distance = glm::length(outside);
    if (distance <= 0) return 1;
    if (blendDistance <= 0) return 0;
    // With a blendDistance of 0.5, a point 0.125 outside weighs 0.75.
    return std::max(0.0f, 1 - distance / blendDistance);
}

void ReverbZone::OnEnable() {
    Validate();
    if (Engine::Current()) {
        Audio::Current().AddZone(*this);
        m_Registered = true;
    }
}

void ReverbZone::OnDisable() {
    // The engine or its audio may already be gone here, so both are looked up and checked.
    if (m_Registered)
        if (Engine* e = Engine::Current())
            if (Audio* a = e->FindSubsystem<Audio>()) a->RemoveZone(*this);
    m_Registered = false;
}

// Harmless after an earlier OnDisable, which has cleared m_Registered.
void ReverbZone::OnDestroy() {
    OnDisable();
}

}  // namespace eng
