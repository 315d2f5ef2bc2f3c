#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

// What a prop of the level sounds like when it opens (or turns, or unlocks) and when it closes,
// played through the AudioSource on its object. A prop without one is silent.
class PropSound : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<PropSound>& d);

    std::shared_ptr<eng::AudioClip> openSound;
    std::shared_ptr<eng::AudioClip> closeSound;
    float volume = 1;

    void OnStart() override;

    // The open or close sound of the PropSound on `prop`; nothing when it has none.
    static void PlayOpen(const eng::GameObject* prop);
    static void PlayClose(const eng::GameObject* prop);

private:
    void Play(const std::shared_ptr<eng::AudioClip>& clip) const;
};
