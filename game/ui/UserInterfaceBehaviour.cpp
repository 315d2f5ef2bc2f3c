/*
 * Finds the interface manager for a piece when asked, and reaches the player and its inventory
 * through it, passing null along when a link is missing.
 */
#include "game/ui/UserInterfaceBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Player.h"
#include "game/ui/UIManager.h"

namespace Tavrin::UserInterface {

void UserInterfaceBehaviour::Describe(eng::TypeBuilder<UserInterfaceBehaviour>& d) {
    d.Field("m_Manager", &UserInterfaceBehaviour::m_Manager);
}

UIManager* UserInterfaceBehaviour::Manager() {
    // A destroyed manager is not returned but searched for again. A failed search stores null, so
    // the next call tries once more.
    if (UIManager* cached = m_Manager.get(); cached && !cached->IsDestroyed()) return cached;
    if (!HasOwner()) return nullptr;
    UIManager* found = gameObject().GetComponentInChildren<UIManager>(true);
    if (!found) found = gameObject().GetComponentInParent<UIManager>(true);
    m_Manager.Reset(found);
    return found;
}

Tavrin::Player* UserInterfaceBehaviour::Player() {
    UIManager* manager = Manager();
    return manager ? manager->Player() : nullptr;
}

Tavrin::Inventory* UserInterfaceBehaviour::PlayerStorage() {
    Tavrin::Player* player = Player();
    return player ? player->Inventory() : nullptr;
}

}  // namespace Tavrin::UserInterface
