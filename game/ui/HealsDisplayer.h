#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace eng {
class CanvasGroup;
class Text;
}  // namespace eng

namespace Tavrin::UserInterface {

// How many healing items the backpack holds ("x 2"), and the hint to heal while health is low.
class HealsDisplayer : public UserInterfaceBehaviour {
public:
    static void Describe(eng::TypeBuilder<HealsDisplayer>& d);

    HealsDisplayer() = default;
    HealsDisplayer(const HealsDisplayer& other);
    ~HealsDisplayer() override;

    void OnPostAttachment() override;
    void OnDestroy() override;

    eng::Ref<eng::Text> m_HealsAmountText;
    std::string m_HealsContainerName = "Backpack";
    float m_LowHealthThreshold = 30;
    eng::Ref<eng::CanvasGroup> m_HealCanvas;

private:
    void UpdateCount();
    void OnHealthChanged(float health);
    void Unsubscribe();

    eng::Ref<Tavrin::Player> m_Subscribed;
    eng::Ref<Tavrin::Inventory> m_SubscribedInventory;
};

}  // namespace Tavrin::UserInterface
