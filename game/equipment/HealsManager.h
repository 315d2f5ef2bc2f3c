#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/PlayerComponent.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

class SaveableItem;

// Answers the player's Healing: takes the first heal item of the heals container into the hands,
// and when the healing is over uses that item up and gives the hands back to what they held before.
class HealsManager : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<HealsManager>& d);

    HealsManager() = default;
    HealsManager(const HealsManager& other);
    ~HealsManager() override;

    void OnCreate() override;
    void OnDestroy() override;

    std::string m_HealsContainerName = "Backpack";
    bool m_HealWhileRunning = false;
    bool m_HealWithMaxHealth = false;

private:
    bool TryStart_Healing();
    void OnStop_Healing();
    void OnEquippedItemChanged(const std::shared_ptr<SaveableItem>& item);
    std::shared_ptr<SaveableItem> FindHealItem();
    static bool HeldAsHealingItem(const std::shared_ptr<SaveableItem>& item);

    eng::Ref<Tavrin::Player> m_RegisteredPlayer;
    std::shared_ptr<SaveableItem> m_HealItem;
    std::shared_ptr<SaveableItem> m_PreviousItem;
    bool m_Interrupted = false;
};

}  // namespace Tavrin
