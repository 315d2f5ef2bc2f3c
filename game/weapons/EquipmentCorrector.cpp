/*
 * Shows a held gun's ammunition on its model by turning ammo changes and reload starts into timed
 * steps. OnStart finds the item and bones, subscribes, then builds the round copies; the two
 * listeners mostly set due times, and OnLateUpdate carries out whatever is due. Firing marks
 * rounds spent from index 0 upward, while a reload walks m_ReloadStage through hiding and showing
 * and back to None. The empty pose is separate: it is laid over the moving bones each late update
 * while m_WeaponIsEmpty holds and the item is the active one. OnDestroy unsubscribes and destroys
 * the copies.
 */
#include "game/weapons/EquipmentCorrector.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentItem.h"
#include "game/weapons/CartridgeObject.h"

namespace Tavrin {

namespace {
void SetLayerRecursively(eng::GameObject& o, int layer) {
    o.SetLayer(layer);
    for (const auto& child : o.Children()) SetLayerRecursively(*child, layer);
}
}  // namespace

void CartridgeCorrector::Describe(eng::TypeBuilder<CartridgeCorrector>& d) {
    d.Field("CartridgeChangeMethod", &CartridgeCorrector::CartridgeChangeMethod);
    d.Field("ChangeCartridgeWhileFiring", &CartridgeCorrector::ChangeCartridgeWhileFiring);
    d.Field("ChangeCartridgeDelay", &CartridgeCorrector::ChangeCartridgeDelay);
    d.Field("CartridgeTemplate", &CartridgeCorrector::CartridgeTemplate);
    d.Field("FakeExtraCartridges", &CartridgeCorrector::FakeExtraCartridges);
    d.Field("BulletOffsets", &CartridgeCorrector::BulletOffsets);
    d.Field("BulletsRotation", &CartridgeCorrector::BulletsRotation);
    d.Field("CassingDelay", &CartridgeCorrector::CassingDelay);
    d.Field("CartridgeDelay", &CartridgeCorrector::CartridgeDelay);
    d.Field("DisableAllCartridgesDelay", &CartridgeCorrector::DisableAllCartridgesDelay);
}

void MovingPart::Describe(eng::TypeBuilder<MovingPart>& d) {
    d.Field("BoneName", &MovingPart::BoneName);
    d.Field("EmptyPosition", &MovingPart::EmptyPosition);
    d.Field("EmptyRotation", &MovingPart::EmptyRotation);
}

void MovingPartsCorrector::Describe(eng::TypeBuilder<MovingPartsCorrector>& d) {
    d.Field("MoveToEmptyPosDelay", &MovingPartsCorrector::MoveToEmptyPosDelay);
    d.Field("MovingParts", &MovingPartsCorrector::MovingParts);
}

void EquipmentCorrector::Describe(eng::TypeBuilder<EquipmentCorrector>& d) {
    d.Field("m_CartridgeCorrector", &EquipmentCorrector::m_CartridgeCorrector);
    d.Field("m_MovingPartsCorrector", &EquipmentCorrector::m_MovingPartsCorrector);
    d.Field("m_WeaponIsEmpty", &EquipmentCorrector::m_WeaponIsEmpty);
    // The empty setters make this count and the next one read-only: a written value is dropped.
    d.Property<int>(
        "VisibleRounds", [](const EquipmentCorrector& c) { return c.VisibleRounds(); },
        [](EquipmentCorrector&, int) {});
    d.Property<int>(
        "Cartridges", [](const EquipmentCorrector& c) { return static_cast<int>(c.m_Cartridges.size()); },
        [](EquipmentCorrector&, int) {});
}

// Only the settings are copied. Item, listening flag, round list and timers start afresh, because
// a copied m_Listening would make Listen(true) return early and a copied round list would let this
// object's OnDestroy destroy the other gun's rounds.
EquipmentCorrector::EquipmentCorrector(const EquipmentCorrector& other)
    : FPEquipmentComponent(other),
      m_CartridgeCorrector(other.m_CartridgeCorrector),
      m_MovingPartsCorrector(other.m_MovingPartsCorrector) {}

EquipmentItem* EquipmentCorrector::Item() const {
    return m_Item.get();
}

// Item() is tested first so that no item here and no active item on the player do not compare as
// equal nulls.
bool EquipmentCorrector::IsActiveItem() {
    Tavrin::Player* player = Player();
    return player && Item() && player->ActiveEquipmentItem.Get().get() == Item();
}

int EquipmentCorrector::MagazineSize() const {
    return Item() ? Item()->TryGetMagazineSize() : 0;
}

AmmoInfo EquipmentCorrector::Ammo() const {
    return Item() ? Item()->CurrentAmmoInfo.Get() : AmmoInfo{};
}

CartridgeObject* EquipmentCorrector::Cartridge(int index) const {
    // Only as many rounds as there are both offsets and bones; the rest are skipped.
    if (index < 0 || index >= static_cast<int>(m_Cartridges.size())) return nullptr;
    return m_Cartridges[static_cast<size_t>(index)].get();
}

void EquipmentCorrector::OnStart() {
    // Comes first: Listen, Ammo and MagazineSize all work through m_Item.
    m_Item = gameObject().GetComponent<EquipmentItem>();
    EquipmentHandler* handler = Handler();
    const EquipmentSettings rig = handler ? handler->EquipSettings() : EquipmentSettings{};
    eng::GameObject* armature = rig.Armature ? rig.Armature.get() : &gameObject();
    for (MovingPart& part : m_MovingPartsCorrector.MovingParts) {
        part.MovingPartBone = part.BoneName.empty() ? nullptr : armature->FindDeepChild(part.BoneName);
        // An empty name is passed over quietly, a name not found is logged; ApplyEmptyPose skips
        // the part either way.
        if (!part.MovingPartBone) {
            if (!part.BoneName.empty())
                eng::Log::Warning("{}: no moving part \"{}\" under {}", gameObject().Path(), part.BoneName,
                                  armature->Path());
            continue;
        }
        part.OriginalPosition = part.MovingPartBone->transform().LocalPosition();
        part.OriginalRotation = part.MovingPartBone->transform().LocalEulerAngles();
    }
    Listen(true);
    // Puts the current count through by hand, so a gun that starts partly fired or empty gets its
    // waits too. The rounds need not exist yet, as the change is queued for OnLateUpdate.
    OnAmmoChanged(Ammo());
    if (m_CartridgeCorrector.CartridgeTemplate) MakeCartridges();
}

void EquipmentCorrector::MakeCartridges() {
    eng::GameObject* cartridge = m_CartridgeCorrector.CartridgeTemplate.Get();
    if (!cartridge) {
        eng::Log::Warning("{}: the cartridge template \"{}\" did not load; no rounds are shown",
                          gameObject().Path(), m_CartridgeCorrector.CartridgeTemplate.Path());
        return;
    }
    if (!cartridge->GetComponent<CartridgeObject>()) {
        eng::Log::Warning("{}: the cartridge template {} has no CartridgeObject; no rounds are shown",
                          gameObject().Path(), cartridge->Name());
        return;
    }
    // The rig's bullet bones, or else the model's own nodes Bullet0, Bullet1, ...
    EquipmentHandler* handler = Handler();
    std::vector<eng::Ref<eng::GameObject>> bones;
    if (handler) bones = handler->m_EquipmentSettings.BulletBones;
    if (bones.empty())
        for (int i = 0;; ++i) {
            // The numbering must start at 0 without gaps: with Bullet0, Bullet1 and Bullet3
            // present, only the first two are used.
            eng::GameObject* bone = gameObject().FindDeepChild("Bullet" + std::to_string(i));
            if (!bone) break;
            bones.emplace_back(bone);
        }
    const auto& offsets = m_CartridgeCorrector.BulletOffsets;
    // A round needs both an offset and a bone, so 8 offsets and 6 bones make at most 6 rounds.
    const size_t count = std::min(offsets.size(), bones.size());
    if (static_cast<int>(count) < MagazineSize())
        eng::Log::Warning(
            "{}: {} bullet offsets and {} bullet bones for a magazine of {}; only {} rounds show",
            gameObject().Path(), offsets.size(), bones.size(), MagazineSize(), count);
    for (size_t i = 0; i < count; ++i) {
        eng::GameObject* bone = bones[i].get();
        // A skipped bone leaves no gap in m_Cartridges; the rounds after it move down one index.
        if (!bone) continue;
        eng::GameObject* copy = eng::Instantiate(*cartridge, bone, false);
        if (!copy) continue;
        SetLayerRecursively(*copy, gameObject().Layer());
        eng::Transform& t = copy->transform();
        t.SetLocalPosition(t.LocalPosition() + offsets[i]);
        t.SetLocalEulerAngles(t.LocalEulerAngles() + m_CartridgeCorrector.BulletsRotation);
        m_Cartridges.emplace_back(copy->GetComponent<CartridgeObject>());
    }
}

void EquipmentCorrector::OnDestroy() {
    Listen(false);
    // The copies hang on bones that may belong to the rig, so they would not surely go with this
    // object.
    for (auto& c : m_Cartridges)
        if (c) eng::Destroy(&c->gameObject());
    m_Cartridges.clear();
}

// m_Listening makes a repeated add or remove do nothing. The listeners are built anew from the
// same object and method on each call, so that a removal matches what was added.
void EquipmentCorrector::Listen(bool add) {
    EquipmentItem* item = Item();
    Tavrin::Player* player = Player();
    if (add == m_Listening || !item) return;
    m_Listening = add;
    const Value<AmmoInfo>::Listener ammo(this, &EquipmentCorrector::OnAmmoChanged);
    const Activity::Listener reload(this, &EquipmentCorrector::OnReloadStart);
    if (add) {
        item->CurrentAmmoInfo.AddChangeListener(ammo);
        if (player) player->Reload.AddStartListener(reload);
    } else {
        item->CurrentAmmoInfo.RemoveChangeListener(ammo);
        if (player) player->Reload.RemoveStartListener(reload);
    }
}

void EquipmentCorrector::OnAmmoChanged(AmmoInfo info) {
    if (!m_CartridgeCorrector.ChangeCartridgeWhileFiring || !Item()) return;
    const int size = MagazineSize();
    // A full magazine that was full before means only other ammo figures changed, for example
    // storage going from 30 to 24, so no round is touched.
    if (Item()->CurrentAmmoInfo.GetPreviousValue().CurrentInMagazine == info.CurrentInMagazine &&
        info.CurrentInMagazine == size)
        return;
    const float now = eng::Time::Now();
    if (m_PendingSpent < kPendingSpent)
        m_SpentTimes[static_cast<size_t>(m_PendingSpent++)] = now + m_CartridgeCorrector.ChangeCartridgeDelay;
    else
        ChangeSpentCartridge();  // more changes than waits: this one at once
    if (info.CurrentInMagazine <= 0) {
        m_EmptyPending = true;
        m_EmptyTime = now + m_MovingPartsCorrector.MoveToEmptyPosDelay;
    }
}

// Every fired round up to the magazine's count shows spent, so a gun wielded again with a part
// of its magazine fired shows all of them, not just the last.
void EquipmentCorrector::ChangeSpentCartridge() {
    const CartridgeCorrector& c = m_CartridgeCorrector;
    // Read when the wait ends, not when the shot was fired. Repeating the call changes nothing
    // more, since it works out the full set of spent rounds each time.
    const int magazine = Ammo().CurrentInMagazine;
    if ((c.FakeExtraCartridges && magazine > 0) || !c.CartridgeTemplate) return;
    // A magazine of 6 with 4 left gives 2, so rounds 0 and 1 turn spent. With FakeExtraCartridges,
    // only round 0 changes, and only once the magazine is empty.
    const int fired = c.FakeExtraCartridges ? 1 : MagazineSize() - magazine;
    for (int i = 0; i < fired; ++i) {
        CartridgeObject* round = Cartridge(i);
        if (!round) continue;
        switch (c.CartridgeChangeMethod) {
            case Tavrin::CartridgeChangeMethod::DisableWholeCartridge:
                round->ChangeCartridgeState(false);
                break;
            case Tavrin::CartridgeChangeMethod::ChangeCartridgeMesh:
                round->ChangeCartridgeMesh(false);
                break;
            case Tavrin::CartridgeChangeMethod::DisableBulletMesh:
            case Tavrin::CartridgeChangeMethod::Mixed:
                round->ChangeBulletState(false);
                break;
        }
    }
}

void EquipmentCorrector::OnReloadStart() {
    m_WeaponIsEmpty = false;
    m_EmptyPending = false;
    if (IsActiveItem() && !m_Cartridges.empty() && m_CartridgeCorrector.CartridgeTemplate)
        StartCartridgeChange();
}

void EquipmentCorrector::StartCartridgeChange() {
    const CartridgeCorrector& c = m_CartridgeCorrector;
    const AmmoInfo ammo = Ammo();
    const int size = MagazineSize();
    const float now = eng::Time::Now();
    m_ReloadEnough = true;
    if (c.FakeExtraCartridges) {
        if (ammo.CurrentInMagazine != 0) {
            m_ReloadStage = ReloadStage::None;
            return;
        }
        m_ReloadCount = 1;
        m_ReloadStage = ReloadStage::Show;
        m_ReloadStageTime = now + c.CartridgeDelay;
        return;
    }
    m_ReloadCount = size - ammo.CurrentInMagazine;
    const bool mixed = c.CartridgeChangeMethod == Tavrin::CartridgeChangeMethod::Mixed;
    // Mixed needs a full magazine's worth in storage to refresh every round. With a size of 6 and
    // 2 left, storage of 3 goes to Shortfall and storage of 10 does not. The second test matters
    // only when the magazine holds more than its size.
    if (mixed && (ammo.CurrentInStorage < size || ammo.CurrentInStorage < ammo.CurrentInMagazine)) {
        m_ReloadStage = ReloadStage::Shortfall;
        m_ReloadStageTime = now + c.DisableAllCartridgesDelay;
        return;
    }
    // Mixed swaps the whole magazine, so rounds not yet fired are counted as well.
    if (mixed) m_ReloadCount = size;
    // Rounds that did not change while firing still look whole, so they are hidden first and shown
    // later.
    if (!c.ChangeCartridgeWhileFiring) {
        m_ReloadStage = ReloadStage::Hide;
        m_ReloadStageTime = now + c.CassingDelay;
        return;
    }
    m_ReloadStage = ReloadStage::Show;
    m_ReloadStageTime = now + c.CartridgeDelay;
}

// Runs one stage per call and sets the due time of the next, so one stage never follows another
// within the same frame.
void EquipmentCorrector::RunReloadStage() {
    const CartridgeCorrector& c = m_CartridgeCorrector;
    const float now = eng::Time::Now();
    switch (m_ReloadStage) {
        case ReloadStage::None:
            return;
        case ReloadStage::Shortfall: {
            // Not enough in storage: every spent round goes, and only what storage gives comes back.
            const AmmoInfo ammo = Ammo();
            // With a size of 6, 2 left and 3 in storage, rounds 0 to 3 are hidden and later 0 to 2
            // return, which with rounds 4 and 5 makes 5.
            const int spent = MagazineSize() - ammo.CurrentInMagazine;
            m_ReloadCount = ammo.CurrentInStorage;
            m_ReloadEnough = false;
            for (int i = 0; i < spent; ++i)
                if (CartridgeObject* round = Cartridge(i)) {
                    round->ChangeCartridgeState(false);
                    round->ChangeBulletState(false);
                }
            m_ReloadStage = ReloadStage::Show;
            // CartridgeDelay counts from the start of the reload here, so the wait already spent
            // is taken off: with 1 and 0.6, 0.4 remains.
            m_ReloadStageTime = now + c.CartridgeDelay - c.DisableAllCartridgesDelay;
            return;
        }
        // Mixed and ChangeCartridgeMesh hide nothing here; for them the stage only adds
        // CassingDelay before the wait for Show.
        case ReloadStage::Hide:
            for (int i = 0; i < m_ReloadCount; ++i)
                if (CartridgeObject* round = Cartridge(i)) {
                    if (c.CartridgeChangeMethod == Tavrin::CartridgeChangeMethod::DisableWholeCartridge)
                        round->ChangeCartridgeState(false);
                    else if (c.CartridgeChangeMethod == Tavrin::CartridgeChangeMethod::DisableBulletMesh)
                        round->ChangeBulletState(false);
                }
            m_ReloadStage = ReloadStage::Show;
            m_ReloadStageTime = now + c.CartridgeDelay;
            return;
        case ReloadStage::Show:
            m_ReloadStage = ReloadStage::None;
            for (int i = 0; i < m_ReloadCount; ++i) {
                CartridgeObject* round = Cartridge(i);
                if (!round) continue;
                if (c.FakeExtraCartridges) {
                    round->ChangeCartridgeState(true);
                    round->ChangeBulletState(true);
                    round->ChangeCartridgeMesh(true);
                } else if (c.CartridgeChangeMethod == Tavrin::CartridgeChangeMethod::ChangeCartridgeMesh) {
                    round->ChangeCartridgeMesh(true);
                } else if (!m_ReloadEnough ||
                           c.CartridgeChangeMethod == Tavrin::CartridgeChangeMethod::Mixed) {
                    round->ChangeBulletState(true);
                    round->ChangeCartridgeState(true);
                } else if (c.CartridgeChangeMethod == Tavrin::CartridgeChangeMethod::DisableWholeCartridge) {
                    round->ChangeCartridgeState(true);
                } else {
                    round->ChangeBulletState(true);
                }
            }
            return;
    }
}

void EquipmentCorrector::OnLateUpdate() {
    const float now = eng::Time::Now();
    // No step forward after a removal: the last entry moves into slot i and must be tested too.
    // With times 1, 5, 2 and now at 3, slot 0 is handled twice and only 5 stays.
    for (int i = 0; i < m_PendingSpent;) {
        if (m_SpentTimes[static_cast<size_t>(i)] > now) {
            ++i;
            continue;
        }
        m_SpentTimes[static_cast<size_t>(i)] = m_SpentTimes[static_cast<size_t>(--m_PendingSpent)];
        ChangeSpentCartridge();
    }
    if (m_EmptyPending && m_EmptyTime <= now) {
        m_EmptyPending = false;
        Tavrin::Player* player = Player();
        // A reload under way drops the pose for good; it is not put off until later.
        if (!player || !player->Reload.Active()) m_WeaponIsEmpty = true;
    }
    if (m_ReloadStage != ReloadStage::None && m_ReloadStageTime <= now) RunReloadStage();
    ApplyEmptyPose();
}

void EquipmentCorrector::ApplyEmptyPose() {
    const bool empty = m_WeaponIsEmpty && IsActiveItem();
    for (MovingPart& part : m_MovingPartsCorrector.MovingParts) {
        eng::GameObject* bone = part.MovingPartBone.get();
        if (!bone) continue;
        eng::Transform& t = bone->transform();
        // A pose still as written last frame was not animated since: the offset goes on the pose
        // it was written over, not once more.
        const bool untouched = part.Written && t.LocalPosition() == part.WrittenPosition &&
                               t.LocalEulerAngles() == part.WrittenRotation;
        if (!empty) {
            // Only a pose still standing as written is put back; if something has moved the bone
            // since, that newer pose stays.
            if (untouched) {
                t.SetLocalPosition(part.BasePosition);
                t.SetLocalEulerAngles(part.BaseRotation);
            }
            part.Written = false;
            continue;
        }
        // With a base of 0 and an offset of -0.03, an unanimated bone stays at -0.03 instead of
        // reaching -0.06 next frame; animated to 0.01, it takes that as base and goes to -0.02.
        if (!untouched) {
            part.BasePosition = t.LocalPosition();
            part.BaseRotation = t.LocalEulerAngles();
        }
        // EmptyPosition and EmptyRotation are added to the base pose, not set in its place, and a
        // zero one leaves that channel alone.
        if (part.EmptyPosition != eng::Vector3(0)) t.SetLocalPosition(part.BasePosition + part.EmptyPosition);
        if (part.EmptyRotation != eng::Vector3(0))
            t.SetLocalEulerAngles(part.BaseRotation + part.EmptyRotation);
        // Read back from the transform, as the next frame compares for exact equality with what it
        // reports.
        part.WrittenPosition = t.LocalPosition();
        part.WrittenRotation = t.LocalEulerAngles();
        part.Written = true;
    }
}

int EquipmentCorrector::VisibleRounds() const {
    int n = 0;
    for (const auto& c : m_Cartridges)
        if (c && c->ShowsRound()) ++n;
    return n;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EquipmentCorrector, "Tavrin::EquipmentCorrector");
