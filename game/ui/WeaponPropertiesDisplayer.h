/*
 * Joins two roles in one panel: an interface piece that the manager binds to the player, and the
 * WeaponDisplay to which weapons report directly. The nested structs hold the looks and thresholds
 * registered through Describe, together with the pictures made at run time. The private refs
 * remember what the panel has subscribed to, so the listeners can be removed even after the held
 * item has changed.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/AmmoInfo.h"
#include "game/ui/UserInterfaceBehaviour.h"
#include "game/ui/WeaponDisplay.h"

namespace eng {
class Animator;
class CanvasGroup;
class GameObject;
class GridLayoutGroup;
class Image;
class Sprite;
class Text;
class UiRect;
}  // namespace eng

namespace Tavrin {
class EquipmentHandler;
class EquipmentItem;
}  // namespace Tavrin

namespace Tavrin::UserInterface {

// The held weapon's panel: its icon, one cartridge picture per round of the magazine (spent ones
// darkened, all of them red when ammunition runs low), "magazine/storage" and the fire mode.
class WeaponPropertiesDisplayer : public UserInterfaceBehaviour, public WeaponDisplay {
public:
    struct AmmoAmountDisplayer {
        struct BulletDisplayer {
            static void Describe(eng::TypeBuilder<BulletDisplayer>& d);
            // Compared with the attached item's name; the entry applies only on an exact match.
            std::string CorrespondingItem;
            std::shared_ptr<eng::Sprite> BulletSprite;
            eng::Vector2 BulletSpriteSize{1, 1};
            eng::Vector2 LayoutGroupSpacing{0, 0};
            int XOffset = 0;
            float BulletLineWidth = 200;
        };
        static void Describe(eng::TypeBuilder<AmmoAmountDisplayer>& d);
        eng::Ref<eng::Text> StorageTxt;
        // Number of pictures made at the first attachment. A larger magazine still shows only this
        // many.
        int MaxMagSize = 30;
        float LowAmmoPercent = 30;
        eng::Ref<eng::GridLayoutGroup> BulletsLayoutGroup;
        eng::Ref<eng::Image> BulletImage;
        eng::Color NormalBulletColor = eng::Color::White();
        eng::Color LowAmmoBulletColor{1, 0, 0, 1};
        eng::Color BulletConsumedColor = eng::Color::Black();
        std::vector<BulletDisplayer> BulletDisplayers;
        eng::Ref<eng::GameObject> ReloadMessage;
        // Filled at run time and left out of Describe. Index 0 is spent first: with c of m rounds
        // loaded, the loaded ones are m - c to m - 1.
        std::vector<eng::Ref<eng::Image>> BulletImages;
    };
    struct FireModeDisplayer {
        static void Describe(eng::TypeBuilder<FireModeDisplayer>& d);
        eng::Ref<eng::Image> FireModeImage;
        std::shared_ptr<eng::Sprite> SafetyModeSprite, SemiAutoModeSprite, FullAutoModeSprite,
            BurstModeSprite;
    };

    static void Describe(eng::TypeBuilder<WeaponPropertiesDisplayer>& d);

    WeaponPropertiesDisplayer() = default;
    WeaponPropertiesDisplayer(const WeaponPropertiesDisplayer& other);
    ~WeaponPropertiesDisplayer() override;

    void UpdateAmmoUI(const AmmoInfo& ammoInfo);
    void UpdateFireModeUI();
    // Shown: the held item needs ammunition.
    bool Shown() const { return m_Shown; }

    // WeaponDisplay.
    void ShowFireMode(int fireMode) override;
    void ShowAmmo(const AmmoInfo& ammo) override;

    void OnCreate() override;
    void OnPostAttachment() override;
    void OnDestroy() override;

    eng::Ref<eng::Animator> m_Animator;
    // Without an animator the panel shows and hides through this fade group.
    eng::Ref<eng::CanvasGroup> m_CanvasGroup;
    eng::Ref<eng::Image> m_WeaponIconImg;
    AmmoAmountDisplayer m_AmmoDisplayer;
    FireModeDisplayer m_FireModeDisplayer;

private:
    void OnActiveItemChanged(const eng::Ref<EquipmentItem>& item);
    void OnFireModeChanged();
    void OnAmmoChanged(const AmmoInfo& ammo);
    void SetShown(bool show);
    void SetFireModeSprite(int fireMode);
    int MagazineSize() const;
    EquipmentItem* CurrentItem() const;
    void Unsubscribe();

    // Count at the last redraw; a lower new count means a shot, a higher one a reload.
    int m_LastCountInMagazine = 0;
    // Set during a weapon switch, when comparing counts would mix two different magazines.
    bool m_IsNewWeapon = false;
    bool m_Shown = false;
    // Keeps a second attachment from adding another row of pictures.
    bool m_BulletsMade = false;
    eng::Ref<EquipmentHandler> m_MainEquipmentHandler;
    eng::Ref<eng::UiRect> m_BulletsLayoutGroupRct;
    eng::Ref<Tavrin::Player> m_Subscribed;
    // The item being listened to, which during a switch is still the old one while the handler
    // already gives the new.
    eng::Ref<EquipmentItem> m_SubscribedItem;
};

}  // namespace Tavrin::UserInterface
