#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

class Player;
class Inventory;
class UIManager;

namespace UserInterface {

// Base of every interface piece the interface manager binds to the player. Pieces may be inactive
// when they are bound, so they must not rely on their created hook having run.
class UserInterfaceBehaviour : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<UserInterfaceBehaviour>& d);

    // The cached manager, else the first one on this object or below, else on this object or above.
    UIManager* Manager();
    // The manager's player; null without a manager or before binding.
    Tavrin::Player* Player();
    Tavrin::Inventory* PlayerStorage();

    virtual void OnAttachment() {}
    virtual void OnPostAttachment() {}

    eng::Ref<UIManager> m_Manager;
};

}  // namespace UserInterface
}  // namespace Tavrin
