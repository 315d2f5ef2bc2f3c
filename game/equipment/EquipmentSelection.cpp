/*
 * Turns digit keys, the scroll wheel and changes of the holster into requests to equip an item.
 * OnStart finds the container, listens to it and makes the first selection. Both kinds of input
 * end in SelectItemByIndex and then SelectSlot, which records the slot, asks the player to equip
 * its item and tells the container which index is selected. A change in the selected slot is
 * handled by OnHolsterChanged, a change in another slot by SelectChangedSlot. Digits and scrolling
 * share one wait time, m_NextTimeCanSelect.
 */
#include "game/equipment/EquipmentSelection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemSlot.h"

namespace Tavrin {

void EquipmentSelection::Describe(eng::TypeBuilder<EquipmentSelection>& d) {
    d.Field("m_HolsterContainerName", &EquipmentSelection::m_HolsterContainerName);
    d.Field("m_FirstSelected", &EquipmentSelection::m_FirstSelected);
    d.Field("m_EnableScrolling", &EquipmentSelection::m_EnableScrolling);
    d.Field("m_ScrollThreshold", &EquipmentSelection::m_ScrollThreshold);
    d.Field("m_ScrollPause", &EquipmentSelection::m_ScrollPause);
    d.Field("m_SelectByDigits", &EquipmentSelection::m_SelectByDigits);
    d.Field("m_SelectThreshold", &EquipmentSelection::m_SelectThreshold);
    d.Property<int>(
        "SelectedIndex", [](const EquipmentSelection& s) { return s.SelectedIndex(); },
        [](EquipmentSelection& s, int index) { s.SelectItemByIndex(index); });
}

// Copies the settings only; the container, the selected slot and the subscriptions belong to one
// instance and are set up again in OnStart.
EquipmentSelection::EquipmentSelection(const EquipmentSelection& other)
    : PlayerComponent(other),
      m_HolsterContainerName(other.m_HolsterContainerName),
      m_FirstSelected(other.m_FirstSelected),
      m_EnableScrolling(other.m_EnableScrolling),
      m_ScrollThreshold(other.m_ScrollThreshold),
      m_ScrollPause(other.m_ScrollPause),
      m_SelectByDigits(other.m_SelectByDigits),
      m_SelectThreshold(other.m_SelectThreshold) {}

EquipmentSelection::~EquipmentSelection() {
    OnDestroy();
}

// The slot is looked up by pointer, so the result follows its present position in the container.
// It is -1 when nothing is selected or the slot is not in the holster.
int EquipmentSelection::SelectedIndex() const {
    if (!m_HolsterContainer || !m_SelectedSlot) return -1;
    const auto& slots = m_HolsterContainer->Slots();
    const auto it = std::find(slots.begin(), slots.end(), m_SelectedSlot);
    return it == slots.end() ? -1 : static_cast<int>(it - slots.begin());
}

void EquipmentSelection::OnStart() {
    Tavrin::Player* player = Player();
    Inventory* inventory = player ? player->Inventory() : nullptr;
    m_HolsterContainer = inventory ? inventory->GetContainerWithName(m_HolsterContainerName) : nullptr;
    if (!m_HolsterContainer) {
        eng::Log::Warning("EquipmentSelection: no container named '{}'; selection is off",
                          m_HolsterContainerName);
        return;
    }
    // This listener is added before the first selection and SelectChangedSlot after it, so the
    // first selection runs without the listener that could move it to another slot.
    m_HolsterContainer->Changed.AddListener({this, &EquipmentSelection::OnHolsterChanged});
    m_Listening = true;
    const auto& equipped = player->EquippedItem.Get();
    // An item already in the hands takes precedence over m_FirstSelected, so the selection starts
    // out matching what the player holds.
    SelectItemByIndex(equipped ? m_HolsterContainer->GetPositionOfItem(equipped) : m_FirstSelected);
    // Whichever slot changes becomes the selected one, so a pick-up goes straight into the hands.
    m_HolsterContainer->Changed.AddListener({this, &EquipmentSelection::SelectChangedSlot});
}

void EquipmentSelection::OnDestroy() {
    // The destructor calls this as well, so m_Listening makes a second call do nothing.
    if (m_Listening && m_HolsterContainer) {
        m_HolsterContainer->Changed.RemoveListener({this, &EquipmentSelection::OnHolsterChanged});
        m_HolsterContainer->Changed.RemoveListener({this, &EquipmentSelection::SelectChangedSlot});
    }
    m_Listening = false;
}

void EquipmentSelection::SelectItemByIndex(int index) {
    if (!m_HolsterContainer || m_HolsterContainer->Count() == 0) return;
    // Out-of-range indices are clamped rather than refused: with 4 slots, 9 selects index 3 and -1
    // selects index 0. The early return for an empty container keeps the upper bound from falling
    // below the lower one.
    SelectSlot(m_HolsterContainer->Item(std::clamp(index, 0, m_HolsterContainer->Count() - 1)));
}

void EquipmentSelection::SelectSlot(const std::shared_ptr<ItemSlot>& slot) {
    // The slot is stored before the equip request, so a change of this slot raised meanwhile is
    // not taken by SelectChangedSlot for a new selection. The answer to the request is not looked
    // at: the slot stays selected even if the player refuses the item.
    m_SelectedSlot = slot;
    if (Tavrin::Player* player = Player()) player->EquipItem.Try(slot ? slot->Item() : nullptr, false);
    const int index = SelectedIndex();
    // A slot that is not in the holster gives -1, and then the container's index and the scroll
    // position keep their old values.
    if (index >= 0) {
        m_HolsterContainer->SelectedSlot = index;
        m_CurrentScrollIndex = index;
    }
}

void EquipmentSelection::SelectChangedSlot(const std::shared_ptr<ItemSlot>& slot) {
    // Changes of the slot already selected are left to OnHolsterChanged, which compares it with
    // the hands.
    if (slot && slot != m_SelectedSlot) SelectSlot(slot);
}

void EquipmentSelection::OnHolsterChanged(const std::shared_ptr<ItemSlot>& slot) {
    Tavrin::Player* player = Player();
    if (!player || !slot || slot != m_SelectedSlot) return;
    const auto& equipped = player->EquippedItem.Get();
    // An emptied slot clears the hands, and a new item in it is equipped. When the slot still
    // holds the equipped item nothing is asked, so a change that leaves the item in place does not
    // equip it again.
    if (equipped && !slot->HasItem())
        player->EquipItem.Try(nullptr, true);
    else if (slot->HasItem() && slot->Item() != equipped)
        player->EquipItem.Try(slot->Item(), false);
}

void EquipmentSelection::OnUpdate() {
    Tavrin::Player* player = Player();
    // While healing, the hands hold the heal item; equipping another one would make HealsManager
    // break the healing off.
    if (!player || player->Healing.Active()) return;
    const float now = eng::Time::Now();
    UpdateDigits(now);
    if (m_EnableScrolling && !player->Pause.Active()) UpdateScroll(now);
}

void EquipmentSelection::UpdateDigits(float now) {
    if (!m_SelectByDigits || !eng::Input::AnyKeyDown() || !(m_NextTimeCanSelect < now)) return;
    const std::string& typed = eng::Input::InputString();
    int n = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), n);
    // The whole text must be a number: "3" gives index 2, while "3a" is ignored. "0" gives -1,
    // which SelectItemByIndex clamps to the first slot.
    if (!typed.empty() && error == std::errc() && end == typed.data() + typed.size()) {
        SelectItemByIndex(n - 1);
    } else if (typed.empty()) {
        // Scripted presses and some keyboards give the key without its text.
        for (int digit = 1; digit <= 9; ++digit)
            if (eng::Input::GetKeyDown(
                    static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::Alpha1) + digit - 1))) {
                // Key 1 gives index 0 and key 9 index 8; this relies on the digit key codes
                // following one another from Alpha1.
                SelectItemByIndex(digit - 1);
                // Only one selection is made per frame; with several digits down the lowest wins.
                break;
            }
    }
    // UpdateScroll checks the same time, so a key press also holds back the wheel for
    // m_SelectThreshold seconds.
    m_NextTimeCanSelect = now + m_SelectThreshold;
}

void EquipmentSelection::UpdateScroll(float now) {
    const float s = Player()->ScrollValue.Get();
    // Small scroll steps add up until they reach the threshold. The clamp makes the sum land
    // exactly on it, which the comparison below needs: with a threshold of 0.3, two steps of 0.2
    // give 0.3, not 0.4.
    m_CurScrollValue = std::clamp(m_CurScrollValue + s, -m_ScrollThreshold, m_ScrollThreshold);
    const float sign = s < 0 ? -1.0f : 1.0f;
    // Nothing is selected until the sum sits at the threshold on the side of this frame's scroll
    // and the shared wait is over; until then the sum is kept.
    if (!(std::fabs(m_CurScrollValue - m_ScrollThreshold * sign) < std::numeric_limits<float>::epsilon()) ||
        !(m_NextTimeCanSelect < now))
        return;
    m_CurScrollValue = 0;
    const int count = m_HolsterContainer ? m_HolsterContainer->Count() : 0;
    if (count > 0) {
        const int start = m_CurrentScrollIndex;
        const int step = s >= 0 ? 1 : -1;
        for (int i = 0; i < count; ++i) {
            // The remainder of a negative number is negative in C++, so count is added before the
            // second remainder. Stepping back from 0 with 4 slots: -1 % 4 is -1, plus 4 is 3.
            m_CurrentScrollIndex = ((m_CurrentScrollIndex + step) % count + count) % count;
            // Back at the start, no other slot holds an item, so the selection stays as it is.
            if (m_CurrentScrollIndex == start) break;
            if (m_HolsterContainer->Item(m_CurrentScrollIndex)->HasItem()) {
                // Empty slots are stepped over, and SelectSlot then stores the same index as the
                // new scroll position.
                SelectItemByIndex(m_CurrentScrollIndex);
                break;
            }
        }
    }
    m_NextTimeCanSelect = now + m_ScrollPause;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EquipmentSelection, "Tavrin::EquipmentSelection");
