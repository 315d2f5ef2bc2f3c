#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/core/Singleton.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// The scene's flat sound source, and the making of sound sources.
class AudioUtils : public Singleton<AudioUtils> {
public:
    static void Describe(eng::TypeBuilder<AudioUtils>& d);

    // Once on the scene's flat source at `volume`; nothing without one.
    void Play2D(const std::shared_ptr<eng::AudioClip>& clip, float volume);

    // A new object `name` under `parent` at `localPosition`, carrying a source that is flat (`is2D`) or
    // positional, at `startVolume` and with that minimum distance.
    static eng::AudioSource* CreateSoundSource(const std::string& name, eng::Transform* parent,
                                               eng::Vector3 localPosition, bool is2D, float startVolume,
                                               float minDistance);

    eng::Ref<eng::AudioSource> m_2DAudioSource;
};

}  // namespace Tavrin
