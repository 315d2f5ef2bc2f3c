#pragma once
#include <string>

#include "engine/audio/ReverbProperties.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

template <class T>
class TypeBuilder;

// A room's reverb: a box around the object (centre and size in its local axes, scaled with it)
// that gives every positional sound the room's echo while the listener is inside. Outside the box
// the zone fades out over blendDistance, so walking through a doorway crossfades two rooms.
// The sound comes from a named preset; any parameter set to a value of zero or more replaces
// the preset's.
class ReverbZone : public Component {
public:
    static void Describe(TypeBuilder<ReverbZone>& d);

    Vector3 center{0};
    Vector3 size{4, 3, 4};
    std::string preset = "Generic";
    float blendDistance = 0.5f;
    // Overrides of the preset; negative keeps the preset's value.
    float decayTime = -1;
    float density = -1;
    float diffusion = -1;
    float gain = -1;
    float reflectionsGain = -1;
    float lateReverbGain = -1;

    // 1 inside the box, falling to 0 at blendDistance outside it (0 when the zone is unusable).
    float Weight(Vector3 point) const;
    // The preset with the overrides applied (worked out when the zone is enabled).
    const ReverbProperties& Properties() const { return m_Properties; }
    bool Usable() const { return m_Usable; }
    // Checks the fields again and logs what is wrong; called on enable.
    void Validate();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ReverbProperties m_Properties;
    bool m_Usable = false;
    bool m_Registered = false;
};

}  // namespace eng
