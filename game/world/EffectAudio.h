#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/core/SoundPlayer.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// A named sound effect shared by every object that names it: the first EffectAudio to register a
// name provides the sounds that all of them play.
class EffectAudio : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<EffectAudio>& d);

    std::string m_EffectName;
    Tavrin::SoundPlayer m_SoundPlayer;

    void OnCreate() override;
    void OnDestroy() override;

    void PlayAudio3D(float volume);
    void PlayAudio2D(float volume);

    // The sounds registered under `name`, or null.
    static Tavrin::SoundPlayer* Registered(const std::string& name);

private:
    bool m_Registered = false;
};
