#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace eng {
class Animator;
class Image;
class Text;
class GameObject;
}  // namespace eng

namespace Tavrin {
class ItemPickup;
class RaycastData;
class SaveableItem;
}  // namespace Tavrin

namespace Tavrin::UserInterface {

// The prompt for what the view rests on, and the swap ring when the pick-up would replace the held item.
class InteractionInterface : public UserInterfaceBehaviour {
public:
    static void Describe(eng::TypeBuilder<InteractionInterface>& d);

    struct WeaponSwappingModule {
        static void Describe(eng::TypeBuilder<WeaponSwappingModule>& d);
        eng::Ref<eng::Image> SwapIcon;
        eng::Ref<eng::Image> EquippedItemImg;
        eng::Ref<eng::Image> GroundItemImg;
    };

    InteractionInterface() = default;
    InteractionInterface(const InteractionInterface& other);
    ~InteractionInterface() override;

    void EnableSwapUI(bool enable);
    void ChangeVisibilityOfSwapIcon(const std::shared_ptr<SaveableItem>& item);
    void UpdateSwapFill(float amount);

    void OnPostAttachment() override;
    void OnUpdate() override;
    void OnDestroy() override;

    eng::Ref<eng::Animator> m_MainAnimator;
    eng::Ref<eng::Animator> m_SwapAnimator;
    // Without animators these objects are shown and hidden instead.
    eng::Ref<eng::GameObject> m_MainPrompt;
    eng::Ref<eng::GameObject> m_SwapPrompt;
    eng::Ref<eng::Text> m_MainText;
    WeaponSwappingModule m_WeaponSwapping;
    std::shared_ptr<RaycastData> m_RaycastData;
    eng::Ref<ItemPickup> m_ItemPickup;

private:
    void OnRaycastChanged(std::shared_ptr<RaycastData> data);
    void OnEquippedChanged(std::shared_ptr<SaveableItem> item);
    void ShowMain(bool show);
    void ShowSwap(bool show);
    void Unsubscribe();

    eng::Ref<Tavrin::Player> m_Subscribed;
};

}  // namespace Tavrin::UserInterface
