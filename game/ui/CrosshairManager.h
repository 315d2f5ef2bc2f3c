#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/CrosshairData.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace eng {
class CanvasGroup;
class Image;
}  // namespace eng

namespace Tavrin {
class SaveableItem;
}

namespace Tavrin::UserInterface {

class DynamicCrosshair;

// Shows the crosshair design of the held item, spreads the four-arm one with the player's motion,
// turns it red over a body and hides it while pausing, running, aiming or reloading.
class CrosshairManager : public UserInterfaceBehaviour {
public:
    static void Describe(eng::TypeBuilder<CrosshairManager>& d);
    static constexpr float CROSSHAIR_UNIT_SCALE = 42;

    CrosshairManager() = default;
    CrosshairManager(const CrosshairManager& other);
    ~CrosshairManager() override;

    void SetActive(bool active, const CrosshairData* crosshair);
    const CrosshairData* CurrentCrosshair() const { return m_CurrentCrosshair; }

    void OnPostAttachment() override;
    void OnUpdate() override;
    void OnDestroy() override;

    eng::Ref<eng::CanvasGroup> m_CanvasGroup;
    eng::Ref<eng::Image> m_StaticCrosshair;
    eng::Ref<DynamicCrosshair> m_DynamicCrosshair;
    bool m_HideWhenRunning = true;
    bool m_HideWhenReloading = true;
    bool m_ApplyUsePunch = true;
    bool m_EnableDefaultCrosshair = true;
    CrosshairData m_DefaultCrosshair;
    // A run design is used only when it is switched on here.
    bool m_HasRunCrosshair = false;
    CrosshairData m_RunCrosshair;
    std::vector<CrosshairData> m_CustomCrosshairs;

private:
    void OnItemChanged(std::shared_ptr<SaveableItem> item);
    void OnPauseStart();
    void OnPauseStop();
    void OnRunStart();
    void OnRunStop();
    void OnAimStart();
    void OnAimStop();
    void OnReloadStart();
    void OnReloadStop();
    void UsePunch();
    float StateScale(const DynamicCrosshairSettings& settings) const;
    bool OnEntity() const;
    void Unsubscribe();

    const CrosshairData* m_CurrentCrosshair = nullptr;
    const CrosshairData* m_PreviousCrosshair = nullptr;
    eng::Ref<Tavrin::Player> m_Subscribed;
};

}  // namespace Tavrin::UserInterface
