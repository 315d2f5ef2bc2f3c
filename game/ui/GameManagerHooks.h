#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Instantiate.h"

namespace eng {
class Canvas;
class Component;
class GameObject;
}  // namespace eng

namespace Tavrin {

// What the interface manager needs from the level's game manager: the interaction dispatch, the day
// and reward flow, the door-key count and the map. The game manager implements it next to its
// component base; the interface finds the first active implementer in the loaded scenes and does
// nothing while there is none.
class GameManagerHooks {
public:
    virtual ~GameManagerHooks() = default;

    virtual void CheckInteraction() = 0;
    virtual void SkipIntro() = 0;
    // The extra-day offer refused: game over.
    virtual void CloseWatchVideo() = 0;
    // The rewarded video for one more day was watched.
    virtual void WatchVideoSuccess() = 0;
    virtual void StartGame(int index) = 0;
    virtual void Quit() = 0;

    virtual int DoorKeyCount() const = 0;
    virtual void SetDoorKeyCount(int count) = 0;
    virtual int SpecialKeyCount() const = 0;

    // The map and what it hides while open; any may be null.
    virtual eng::GameObject* MapObject() const = 0;
    virtual eng::GameObject* MapCloseBtn() const = 0;
    virtual eng::Canvas* HudCanvas() const = 0;
    virtual eng::Canvas* JoySktickCanvas() const = 0;

    // The cached implementer, or the first active one of the loaded scenes; null when none.
    static GameManagerHooks* Find(eng::Ref<GameManagerHooks>& cache) {
        if (GameManagerHooks* cached = cache.get()) {
            const auto* component = dynamic_cast<const eng::Component*>(cached);
            if (component && !component->IsDestroyed()) return cached;
        }
        GameManagerHooks* found = eng::FindFirst<GameManagerHooks>(false);
        cache.Reset(found);
        return found;
    }
};

}  // namespace Tavrin
