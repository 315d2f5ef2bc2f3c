/*
 * Keeps the weapon panel in step with the held item. OnPostAttachment subscribes to the player,
 * builds the cartridge row once and runs OnActiveItemChanged, which moves the ammunition
 * subscription to the new item and redraws the panel. Later ammunition changes come from the
 * item's CurrentAmmoInfo or through ShowAmmo and meet in UpdateAmmoUI; fire modes come from the
 * player's message or through ShowFireMode and meet in SetFireModeSprite. The last magazine count
 * and the new-weapon flag, kept between redraws, tell a shot from a reload or a weapon switch.
 */
#include "game/ui/WeaponPropertiesDisplayer.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentItem.h"
#include "game/items/ItemData.h"
#include "game/items/SaveableItem.h"

namespace Tavrin::UserInterface {

using Self = WeaponPropertiesDisplayer;

void Self::AmmoAmountDisplayer::BulletDisplayer::Describe(eng::TypeBuilder<BulletDisplayer>& d) {
    d.Field("CorrespondingItem", &BulletDisplayer::CorrespondingItem);
    d.Field("BulletSprite", &BulletDisplayer::BulletSprite);
    d.Field("BulletSpriteSize", &BulletDisplayer::BulletSpriteSize);
    d.Field("LayoutGroupSpacing", &BulletDisplayer::LayoutGroupSpacing);
    d.Field("XOffset", &BulletDisplayer::XOffset);
    d.Field("BulletLineWidth", &BulletDisplayer::BulletLineWidth);
}

void Self::AmmoAmountDisplayer::Describe(eng::TypeBuilder<AmmoAmountDisplayer>& d) {
    d.Field("StorageTxt", &AmmoAmountDisplayer::StorageTxt);
    d.Field("MaxMagSize", &AmmoAmountDisplayer::MaxMagSize);
    d.Field("LowAmmoPercent", &AmmoAmountDisplayer::LowAmmoPercent);
    d.Field("BulletsLayoutGroup", &AmmoAmountDisplayer::BulletsLayoutGroup);
    d.Field("BulletImage", &AmmoAmountDisplayer::BulletImage);
    d.Field("NormalBulletColor", &AmmoAmountDisplayer::NormalBulletColor);
    d.Field("LowAmmoBulletColor", &AmmoAmountDisplayer::LowAmmoBulletColor);
    d.Field("BulletConsumedColor", &AmmoAmountDisplayer::BulletConsumedColor);
    d.Field("BulletDisplayers", &AmmoAmountDisplayer::BulletDisplayers);
    d.Field("ReloadMessage", &AmmoAmountDisplayer::ReloadMessage);
}

void Self::FireModeDisplayer::Describe(eng::TypeBuilder<FireModeDisplayer>& d) {
    d.Field("FireModeImage", &FireModeDisplayer::FireModeImage);
    d.Field("SafetyModeSprite", &FireModeDisplayer::SafetyModeSprite);
    d.Field("SemiAutoModeSprite", &FireModeDisplayer::SemiAutoModeSprite);
    d.Field("FullAutoModeSprite", &FireModeDisplayer::FullAutoModeSprite);
    d.Field("BurstModeSprite", &FireModeDisplayer::BurstModeSprite);
}

void Self::Describe(eng::TypeBuilder<Self>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_Animator", &Self::m_Animator);
    d.Field("m_CanvasGroup", &Self::m_CanvasGroup);
    d.Field("m_WeaponIconImg", &Self::m_WeaponIconImg);
    d.Field("m_AmmoDisplayer", &Self::m_AmmoDisplayer);
    d.Field("m_FireModeDisplayer", &Self::m_FireModeDisplayer);
}

Self::WeaponPropertiesDisplayer(const WeaponPropertiesDisplayer& other)
    : UserInterfaceBehaviour(other),
      WeaponDisplay(),
      m_Animator(other.m_Animator),
      m_CanvasGroup(other.m_CanvasGroup),
      m_WeaponIconImg(other.m_WeaponIconImg),
      m_AmmoDisplayer(other.m_AmmoDisplayer),
      m_FireModeDisplayer(other.m_FireModeDisplayer) {
    // m_BulletsMade is not copied, so the copy makes its own row when it is attached. Entries
    // carried over would sit in front of the new ones and shift every index.
    m_AmmoDisplayer.BulletImages.clear();
}

// Repeats the work of OnDestroy for a panel destroyed without that hook. Both calls can run twice:
// the first resets its refs, the second ignores a panel that is not the registered one.
Self::~WeaponPropertiesDisplayer() {
    Unsubscribe();
    Unregister(this);
}

void Self::OnCreate() {
    Register(this);
    SetShown(false);
}

void Self::OnDestroy() {
    Unsubscribe();
    Unregister(this);
}

// The pairs removed here must match those added in OnPostAttachment and OnActiveItemChanged.
// Resetting the refs makes a further call do nothing.
void Self::Unsubscribe() {
    if (Tavrin::Player* player = m_Subscribed.get()) {
        player->ActiveEquipmentItem.RemoveChangeListener({this, &Self::OnActiveItemChanged});
        player->ChangeFireMode.RemoveListener({this, &Self::OnFireModeChanged});
    }
    if (EquipmentItem* item = m_SubscribedItem.get())
        item->CurrentAmmoInfo.RemoveChangeListener({this, &Self::OnAmmoChanged});
    m_Subscribed.Reset();
    m_SubscribedItem.Reset();
}

void Self::OnPostAttachment() {
    // Drops the listeners of an earlier attachment first, so that binding again does not leave the
    // panel subscribed twice or tied to the former player.
    Unsubscribe();
    Tavrin::Player* player = Player();
    if (!player) return;
    player->ActiveEquipmentItem.AddChangeListener({this, &Self::OnActiveItemChanged});
    player->ChangeFireMode.AddListener({this, &Self::OnFireModeChanged});
    m_Subscribed.Reset(player);
    m_MainEquipmentHandler.Reset(player->gameObject().GetComponentInChildren<EquipmentHandler>(true));
    AmmoAmountDisplayer& a = m_AmmoDisplayer;
    // The row is made once per panel: MaxMagSize copies of the template picture, placed in the
    // layout group or, without one, beside the template. The template itself is then switched off,
    // as it stands for no round.
    if (eng::Image* bullet = a.BulletImage.get(); bullet && !m_BulletsMade) {
        m_BulletsMade = true;
        eng::GameObject* row =
            a.BulletsLayoutGroup ? &a.BulletsLayoutGroup->gameObject() : bullet->gameObject().Parent();
        for (int i = 0; i < a.MaxMagSize && row; ++i) {
            eng::GameObject* copy = eng::Instantiate(bullet->gameObject(), row, false);
            if (auto* image = copy ? copy->GetComponent<eng::Image>() : nullptr)
                a.BulletImages.emplace_back(image);
        }
        bullet->gameObject().SetActive(false);
        if (row) m_BulletsLayoutGroupRct.Reset(row->GetComponent<eng::UiRect>());
    }
    // The listener only hears later changes, so an item already held is drawn by this direct call.
    // It has to come after the handler is found, or it would return at once, and after the row is
    // made, or there would be no pictures to dress.
    OnActiveItemChanged(player->ActiveEquipmentItem.Get());
}

EquipmentItem* Self::CurrentItem() const {
    const EquipmentHandler* handler = m_MainEquipmentHandler.get();
    return handler ? handler->CurrentItem() : nullptr;
}

int Self::MagazineSize() const {
    const EquipmentItem* item = CurrentItem();
    return item ? item->TryGetMagazineSize() : 0;
}

// m_Shown is recorded even when there is neither an animator nor a fade group, because
// ShowFireMode depends on it.
void Self::SetShown(bool show) {
    m_Shown = show;
    if (eng::Animator* animator = m_Animator.get())
        animator->SetBool("Show", show);
    else if (eng::CanvasGroup* group = m_CanvasGroup.get())
        group->alpha = show ? 1.0f : 0.0f;
}

// Reads the item from the handler and not from the argument, so that it agrees with CurrentItem(),
// on which MagazineSize and UpdateAmmoUI rely.
void Self::OnActiveItemChanged(const eng::Ref<EquipmentItem>&) {
    const EquipmentHandler* handler = m_MainEquipmentHandler.get();
    if (!handler) return;
    EquipmentItem* item = handler->CurrentItem();
    // When the same item is announced again its listener stays as it is; otherwise the old one is
    // removed before the ref that leads to it is overwritten.
    if (item != m_SubscribedItem.get()) {
        if (EquipmentItem* old = m_SubscribedItem.get())
            old->CurrentAmmoInfo.RemoveChangeListener({this, &Self::OnAmmoChanged});
        if (item) item->CurrentAmmoInfo.AddChangeListener({this, &Self::OnAmmoChanged});
        m_SubscribedItem.Reset(item);
    }
    // Makes UpdateAmmoUI below repaint the whole row. After the early return for an item without
    // ammunition the flag stays set, until a weapon that needs ammunition has been drawn.
    m_IsNewWeapon = true;
    if (!item || !item->NeedsAmmoToUse()) {
        SetShown(false);
        return;
    }
    SetShown(true);
    const std::shared_ptr<SaveableItem>& attached = handler->CurrentlyAttachedItem();
    m_LastCountInMagazine = item->CurrentAmmoInfo.Get().CurrentInMagazine;
    if (eng::Image* icon = m_WeaponIconImg.get()) {
        const ItemData* data = attached ? attached->Data() : nullptr;
        icon->sprite = data ? data->Icon() : nullptr;
    }
    UpdateAmmoUI(item->CurrentAmmoInfo.Get());
    AmmoAmountDisplayer& a = m_AmmoDisplayer;
    const int magazine = MagazineSize();
    // The look is picked by item name. Only as many pictures as the magazine holds are switched
    // on: with 30 pictures and a magazine of 12, numbers 0 to 11 show and 12 to 29 are hidden.
    for (const auto& look : a.BulletDisplayers) {
        if (!attached || look.CorrespondingItem != attached->Name()) continue;
        for (size_t i = 0; i < a.BulletImages.size(); ++i) {
            eng::Image* image = a.BulletImages[i].get();
            if (!image) continue;
            const bool used = static_cast<int>(i) < magazine;
            image->gameObject().SetActive(used);
            if (!used) continue;
            image->transform().SetLocalScale({look.BulletSpriteSize.x, look.BulletSpriteSize.y, 0});
            image->sprite = look.BulletSprite;
        }
        if (eng::UiRect* row = m_BulletsLayoutGroupRct.get())
            row->sizeDelta = {look.BulletLineWidth, row->sizeDelta.y};
        if (eng::GridLayoutGroup* grid = a.BulletsLayoutGroup.get()) {
            grid->spacing = look.LayoutGroupSpacing;
            grid->padding.left = static_cast<float>(look.XOffset);
        }
    }
    // An item without the property has its mode picture disabled here; ShowFireMode enables it
    // again if the weapon reports a mode itself.
    if (eng::Image* mode = m_FireModeDisplayer.FireModeImage.get())
        mode->SetEnabled(attached && attached->HasProperty("FireMode"));
    UpdateFireModeUI();
    m_IsNewWeapon = false;
}

void Self::OnAmmoChanged(const AmmoInfo& ammo) {
    UpdateAmmoUI(ammo);
}

void Self::ShowAmmo(const AmmoInfo& ammo) {
    UpdateAmmoUI(ammo);
}

// With a current item, the magazine and storage counts shown are read from that item; the argument
// supplies them when there is none.
void Self::UpdateAmmoUI(const AmmoInfo& ammoInfo) {
    AmmoAmountDisplayer& a = m_AmmoDisplayer;
    const EquipmentItem* item = CurrentItem();
    const int m = MagazineSize();
    const int c = item ? item->CurrentAmmoInfo.Get().CurrentInMagazine : ammoInfo.CurrentInMagazine;
    const int count = static_cast<int>(a.BulletImages.size());
    // Skips indexes outside the row and pictures that are gone, so the loops below may start below
    // zero or run past the last picture.
    auto paint = [&](int i, const eng::Color& color) {
        if (i >= 0 && i < count)
            if (eng::Image* image = a.BulletImages[i].get()) image->color = color;
    };
    // A drop in the count is a shot. The whole spent part is painted, not just the last round:
    // with a magazine of 30 and 27 left, pictures 0 to 2 go dark, even if several rounds went at
    // once.
    if (!m_IsNewWeapon && c < m_LastCountInMagazine) {
        if (eng::Animator* animator = m_Animator.get()) animator->SetTrigger("Ammo Consumed");
        // Rounds are spent from the first picture on; without an animator too, so the row reads right.
        for (int i = 0; i < m - c && i < count; ++i) paint(i, a.BulletConsumedColor);
    } else if (c > m_LastCountInMagazine || m_IsNewWeapon) {
        if (m_IsNewWeapon) {
            // A new weapon inherits the colours of the last one, so its full magazine is darkened
            // before the loaded part is lit: 5 rounds of 12 leave 0 to 6 dark and 7 to 11 normal.
            for (int i = 0; i < m; ++i) paint(i, a.BulletConsumedColor);
            for (int i = m - c; i < m; ++i) paint(i, a.NormalBulletColor);
        } else {
            // A reload lights pictures from the first loaded one on: 25 rounds in a magazine of 30
            // start at 5, and 0 to 4 keep their colour.
            for (int i = m - ammoInfo.CurrentInMagazine; i < count; ++i) paint(i, a.NormalBulletColor);
        }
    }
    // The limit itself counts as low: 30 percent of a 30-round magazine is 9, so the reload
    // message shows at 9 rounds and is hidden at 10.
    const float low = a.LowAmmoPercent / 100.0f * static_cast<float>(m);
    if (eng::GameObject* reload = a.ReloadMessage.get()) reload->SetActive(low >= static_cast<float>(c));
    // Has to follow the painting above, which uses the normal colour even when ammunition is low.
    // The present colour tells loaded pictures from spent ones, so the consumed colour must differ
    // from both the normal and the low one, or spent rounds would be recoloured too.
    for (auto& r : a.BulletImages)
        if (eng::Image* image = r.get()) {
            if (static_cast<float>(c) <= low && image->color == a.NormalBulletColor)
                image->color = a.LowAmmoBulletColor;
            else if (static_cast<float>(c) > low && image->color == a.LowAmmoBulletColor)
                image->color = a.NormalBulletColor;
        }
    const int storage = item ? item->CurrentAmmoInfo.Get().CurrentInStorage : ammoInfo.CurrentInStorage;
    if (eng::Text* text = a.StorageTxt.get()) text->text = std::to_string(c) + "/" + std::to_string(storage);
    // Stored last, since the branches above compare the new count with the previous one.
    m_LastCountInMagazine = c;
}

void Self::OnFireModeChanged() {
    UpdateFireModeUI();
}

void Self::UpdateFireModeUI() {
    eng::Image* image = m_FireModeDisplayer.FireModeImage.get();
    if (!image) return;
    const EquipmentHandler* handler = m_MainEquipmentHandler.get();
    const std::shared_ptr<SaveableItem> attached = handler ? handler->CurrentlyAttachedItem() : nullptr;
    const auto mode = attached ? attached->GetProperty("FireMode") : nullptr;
    // Hides the picture through its alpha; SetFireModeSprite brings it back by setting the colour
    // to white.
    if (!CurrentItem() || !mode) {
        image->color.a = 0;
        return;
    }
    // The property's number is rounded to the nearest integer, so 7.9999 still selects mode 8
    // where plain truncation would give 7.
    SetFireModeSprite(static_cast<int>(std::lround(mode->Val().Current())));
}

void Self::ShowFireMode(int fireMode) {
    eng::Image* image = m_FireModeDisplayer.FireModeImage.get();
    // Reports are dropped while the panel is hidden, that is, while the held item needs no
    // ammunition.
    if (!image || !m_Shown) return;
    image->SetEnabled(true);
    SetFireModeSprite(fireMode);
}

void Self::SetFireModeSprite(int fireMode) {
    eng::Image* image = m_FireModeDisplayer.FireModeImage.get();
    if (!image) return;
    image->color = eng::Color::White();
    if (eng::Animator* animator = m_Animator.get()) animator->SetTrigger("Fire Mode Changed");
    const FireModeDisplayer& f = m_FireModeDisplayer;
    switch (fireMode) {
        case 1:
            image->sprite = f.SafetyModeSprite;
            break;
        case 2:
            image->sprite = f.SemiAutoModeSprite;
            break;
        case 4:
            image->sprite = f.BurstModeSprite;
            break;
        case 8:
            image->sprite = f.FullAutoModeSprite;
            break;
        // An unlisted value, such as 3, keeps the previous sprite, though the colour and the
        // animator trigger above have already been applied.
        default:
            break;
    }
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::WeaponPropertiesDisplayer,
                  "Tavrin::UserInterface::WeaponPropertiesDisplayer");
