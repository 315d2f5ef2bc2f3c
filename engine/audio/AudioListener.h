#pragma once
#include "engine/core/Component.h"

namespace eng {

template <class T>
class TypeBuilder;

// The ears of the scene (on the camera). The first enabled listener is the one that hears.
class AudioListener : public Component {
public:
    static void Describe(TypeBuilder<AudioListener>& d);

    // Master volume of the current engine, 0..1 (1 when there is no engine).
    static float Volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
