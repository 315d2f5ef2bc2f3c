#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/Instantiate.h"

namespace eng {
class GameObject;
}

namespace Tavrin {

// What the level ray (RaycastDetect) needs from the level's managers. The game manager, the interface
// manager and the escape-puzzle controller implement these next to their component base, e.g.
//     class GameManager : public Singleton<GameManager>, public InteractionHooks::Arming { ... };
// The ray finds the first active implementer in the loaded scenes, like a singleton, and searches again
// while it has none; without one its calls do nothing.
struct InteractionHooks {
    // The game manager: the armed item (`interactionItemName`, `currentItem`) and `specialKeyCount`.
    class Arming {
    public:
        virtual ~Arming() = default;
        virtual void SetInteractionItemName(const std::string& itemName) = 0;
        virtual void SetCurrentItem(eng::GameObject* target) = 0;
        virtual int SpecialKeyCount() const = 0;
    };

    // The interface manager's prompt line.
    class Prompt {
    public:
        virtual ~Prompt() = default;
        virtual void SetInteractionText(const std::string& text) = 0;
    };

    // The escape-puzzle controller's flags that change prompts.
    class EscapePuzzle {
    public:
        virtual ~EscapePuzzle() = default;
        virtual bool MainDoorKeyCollected() const = 0;
        virtual bool AxeCollected() const = 0;
        virtual bool DoorLockCodeCollected() const = 0;
        virtual bool GeneratorKeyCollected() const = 0;
    };

    // The cached implementer, or the first active one of the loaded scenes (cached); null when none.
    template <class I>
    static I* Find(eng::Ref<I>& cache) {
        if (I* cached = cache.get()) {
            const auto* component = dynamic_cast<const eng::Component*>(cached);
            if (component && !component->IsDestroyed()) return cached;
        }
        I* found = eng::FindFirst<I>(false);
        cache.Reset(found);
        return found;
    }
};

}  // namespace Tavrin
