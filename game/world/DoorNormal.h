#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {
class GameInterface;
}

// A door that takes one door key to open. Once open it no longer blocks the ghost's paths and the
// level ray no longer offers it.
class DoorNormal : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<DoorNormal>& d);

    static constexpr float kObstacleRemovalDelay = 1;
    static constexpr const char* kOpenedName = "DoorNormalOpened";

    // The door's animator; its own object's when not linked.
    eng::Ref<eng::Animator> anim;
    // Something that plays ("play") `playTime` seconds after the door opened.
    eng::Ref<eng::GameObject> animationObject;
    float playTime = 0;

    Tavrin::GameInterface* uiManager() const;
    bool IsOpen() const { return m_Open; }

    void OnStart() override;

    void OpenDoor();
    void Close();

private:
    eng::Animator* Anim();

    bool m_Open = false;
};
