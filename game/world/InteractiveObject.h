#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/SceneEvent.h"
#include "game/core/SoundPlayer.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

class Player;

// Something the player can look at and use. The view search calls the raycast operations, the
// interact press the interaction operations; subclasses (item pick-ups) override the latter.
class InteractiveObject : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<InteractiveObject>& d);

    bool InteractionEnabled() const { return m_InteractionEnabled; }
    void SetInteractionEnabled(bool enabled) { m_InteractionEnabled = enabled; }
    const std::string& InteractionText() const { return m_InteractionText; }

    virtual void OnRaycastStart(Player* player);
    virtual void OnRaycastUpdate(Player* player);
    virtual void OnRaycastEnd(Player* player);
    virtual void OnInteractionStart(Player* player);
    virtual void OnInteractionUpdate(Player* player);
    virtual void OnInteractionEnd(Player* player);

    bool m_InteractionEnabled = true;
    std::string m_InteractionText;
    SoundPlayer m_RaycastStartAudio;
    SoundPlayer m_RaycastEndAudio;
    SoundPlayer m_InteractionStartAudio;
    SoundPlayer m_InteractionEndAudio;
    eng::SceneEvent<> m_InteractEvent;
};

}  // namespace Tavrin
