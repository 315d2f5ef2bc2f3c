/*
 * Runs a radial item picker over one of the player's item containers. OnAttachment links container
 * slots to cells and hands the manager's ItemWheel activity the start and stop tryers; OnUpdate
 * asks that activity to start or stop from the key or touch flag, and the tryers show or hide the
 * panel. While it is open, pointer movement is smoothed into a direction, turned into a cell index
 * and highlighted; closing passes the highlighted index to SelectSlot, which equips. Highlighted
 * and selected cells are tracked as separate indices, with -1 for none, and both index the same
 * cell list.
 */
#include "game/ui/ItemWheel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentSelection.h"
#include "game/items/Inventory.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemData.h"
#include "game/items/ItemSlot.h"
#include "game/items/SaveableItem.h"
#include "game/ui/Panel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UI_WheelSlot.h"

namespace Tavrin::UserInterface {

using Highlight = UI_WheelSlot::SelectionGraphicState;

// Only the settings and PositionSlots are described; the taken cells, the linked container and the
// highlight and selection indices are run-time state and stay out.
void ItemWheel::Describe(eng::TypeBuilder<ItemWheel>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_Panel", &ItemWheel::m_Panel);
    d.Field("m_WheelArrow", &ItemWheel::m_WheelArrow);
    d.Field("m_WheelToggleCooldown", &ItemWheel::m_WheelToggleCooldown);
    d.Field("m_ContainerName", &ItemWheel::m_ContainerName);
    d.Field("m_Sensitivity", &ItemWheel::m_Sensitivity);
    d.Field("m_Range", &ItemWheel::m_Range);
    d.Field("m_DescriptionText", &ItemWheel::m_DescriptionText);
    d.Field("m_ItemNameText", &ItemWheel::m_ItemNameText);
    d.Field("m_RadialSpacing", &ItemWheel::m_RadialSpacing);
    d.Field("m_RadialDistance", &ItemWheel::m_RadialDistance);
    d.Field("m_RadialOffset", &ItemWheel::m_RadialOffset);
    d.Field("m_WheelKey", &ItemWheel::m_WheelKey);
    d.Method("PositionSlots", &ItemWheel::PositionSlots);
}

// A copy takes the settings only. The container, the cells, the indices and the cooldown start
// from their defaults, so the copy listens to nothing until its own OnAttachment runs, and it
// gathers its own child cells rather than pointing at those of the original.
ItemWheel::ItemWheel(const ItemWheel& other)
    : UserInterfaceBehaviour(other),
      m_Panel(other.m_Panel),
      m_WheelArrow(other.m_WheelArrow),
      m_WheelToggleCooldown(other.m_WheelToggleCooldown),
      m_ContainerName(other.m_ContainerName),
      m_Sensitivity(other.m_Sensitivity),
      m_Range(other.m_Range),
      m_DescriptionText(other.m_DescriptionText),
      m_ItemNameText(other.m_ItemNameText),
      m_RadialSpacing(other.m_RadialSpacing),
      m_RadialDistance(other.m_RadialDistance),
      m_RadialOffset(other.m_RadialOffset),
      m_WheelKey(other.m_WheelKey) {}

// Covers a wheel that goes away without OnDestroy; after OnDestroy the container is already reset
// and this does nothing.
ItemWheel::~ItemWheel() {
    StopListening();
}

// OnAttachment gave the manager callbacks bound to this object, so empty ones are handed over here
// along with the end of listening.
void ItemWheel::OnDestroy() {
    StopListening();
    if (UIManager* manager = Manager()) {
        manager->ItemWheel.AddStartTryer({});
        manager->ItemWheel.AddStopTryer({});
    }
}

// Can be called repeatedly: the reset pointer makes a second call a no-op. The listener must be
// removed before the reset, since the pointer is the only way back to the container.
void ItemWheel::StopListening() {
    if (m_HolsterContainer) m_HolsterContainer->Changed.RemoveListener({this, &ItemWheel::OnHolsterChanged});
    m_HolsterContainer.reset();
}

// Pieces may be bound before they were ever active, so the cells are taken on first use.
const std::vector<eng::Ref<UI_WheelSlot>>& ItemWheel::WheelSlots() {
    // The flag, not the size of the list, marks the search as done, so a wheel without cells does
    // not search again on each call. Cells added as children later are not picked up.
    if (!m_WheelSlotsTaken) {
        m_WheelSlotsTaken = true;
        for (UI_WheelSlot* cell : gameObject().GetComponentsInChildren<UI_WheelSlot>(true))
            m_WheelSlots.emplace_back(cell);
    }
    return m_WheelSlots;
}

bool ItemWheel::IsOpen() const {
    const Panel* panel = m_Panel.get();
    return panel && panel->IsVisible();
}

// Null without a linked container, so callers check the slot before asking it for an item.
std::shared_ptr<ItemSlot> ItemWheel::HolsterSlot(int index) const {
    return m_HolsterContainer ? m_HolsterContainer->Item(index) : nullptr;
}

// Starts by dropping any earlier container, so attaching again cannot leave a listener on the old
// one. Without a container the tryers are still registered: the wheel opens, but its cells have
// nothing linked.
void ItemWheel::OnAttachment() {
    StopListening();
    Inventory* inventory = PlayerStorage();
    auto holster = inventory ? inventory->GetContainerWithName(m_ContainerName) : nullptr;
    const auto& cells = WheelSlots();
    if (!holster) {
        eng::Log::Warning("{}: the player has no container named '{}'; the wheel stays empty",
                          gameObject().Path(), m_ContainerName);
    } else {
        // Slots and cells pair by index up to the shorter count. With 10 slots and 8 cells, slots
        // 0 to 7 are linked; a change in slot 9 still reaches OnHolsterChanged, where the range
        // checks in HighlightSlot and SelectSlot drop it.
        if (holster->Count() > static_cast<int>(cells.size()))
            eng::Log::Warning("{}: '{}' has {} slots but the wheel only {} cells; the rest are left out",
                              gameObject().Path(), m_ContainerName, holster->Count(), cells.size());
        m_HolsterContainer = holster;
        for (int i = 0; i < holster->Count() && i < static_cast<int>(cells.size()); ++i)
            if (UI_WheelSlot* cell = cells[i].get()) cell->LinkToSlot(holster->Item(i));
        holster->Changed.AddListener({this, &ItemWheel::OnHolsterChanged});
    }
    if (UIManager* manager = Manager()) {
        manager->ItemWheel.AddStartTryer({this, &ItemWheel::TryStart_ItemWheel});
        manager->ItemWheel.AddStopTryer({this, &ItemWheel::TryStop_ItemWheel});
    }
}

// The start tryer of the ItemWheel activity. The refusals come before any change, so a false
// return leaves the panel, the view lock and the cooldown as they were.
bool ItemWheel::TryStart_ItemWheel() {
    Tavrin::Player* player = Player();
    if (player && (player->Aim.Active() || player->Healing.Active() || player->Pause.Active())) return false;
    if (eng::Time::Now() < m_NextTimeCanToggleWheel) return false;
    Panel* panel = m_Panel.get();
    if (!panel) return false;
    panel->TryShow(true);
    // The pointer picks the cell, so the view holds still while the wheel is open.
    if (player) {
        // The earlier value is kept because something else may have locked the view already;
        // TryStop_ItemWheel puts this value back instead of plainly unlocking.
        m_ViewLockedBefore = player->ViewLocked.Get();
        player->ViewLocked.Set(true);
    }
    // Opening and closing share this one time. With the default 0.25, a wheel opened at 10.0 s
    // refuses to close before 10.25 s, and closing then blocks reopening for as long again.
    m_NextTimeCanToggleWheel = eng::Time::Now() + m_WheelToggleCooldown;
    return true;
}

// The stop tryer, and the place where the player's choice takes effect: moving the pointer only
// highlights, and the highlighted cell is equipped here.
bool ItemWheel::TryStop_ItemWheel() {
    if (eng::Time::Now() < m_NextTimeCanToggleWheel) return false;
    if (Panel* panel = m_Panel.get()) panel->TryShow(false);
    if (Tavrin::Player* player = Player()) player->ViewLocked.Set(m_ViewLockedBefore);
    // Nothing highlighted (the wheel was switched to inserting): nothing to equip.
    if (m_LastHighlightedSlot >= 0) SelectSlot(m_LastHighlightedSlot);
    m_NextTimeCanToggleWheel = eng::Time::Now() + m_WheelToggleCooldown;
    return true;
}

// Follows items put into the container from elsewhere. A slot that was just emptied is ignored
// here; a selection left on it is cleared by OnUpdate when the wheel next opens. The slot is
// matched by pointer to find its index.
void ItemWheel::OnHolsterChanged(const std::shared_ptr<ItemSlot>& slot) {
    if (!slot || !slot->HasItem() || !m_HolsterContainer) return;
    const auto& slots = m_HolsterContainer->Slots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == slot) {
            Tavrin::Player* player = Player();
            // When the player has an EquipmentSelection, the wheel only redraws its selection, as
            // equipping is left to that component. Without one, SelectSlot has to equip the new
            // item itself.
            const bool selects =
                player && player->gameObject().GetComponentInChildren<EquipmentSelection>(true) != nullptr;
            HighlightSlot(static_cast<int>(i));
            SelectSlot(static_cast<int>(i), !selects);
            return;
        }
}

void ItemWheel::OnUpdate() {
    UIManager* manager = Manager();
    // Desktop: held key; touch: the manager's wheel flag, flipped by the wheel button.
    if (manager) {
        const bool keyHeld = !m_WheelKey.empty() && eng::Input::GetKey(m_WheelKey);
        if (manager->ShowWheel != m_TouchWheel) m_TouchWheel = manager->ShowWheel;
        const bool want = keyHeld || m_TouchWheel;
        // A refused toggle (the cooldown) is tried again until it goes through.
        if (want && !manager->ItemWheel.Active())
            manager->ItemWheel.TryStart();
        else if (!want && manager->ItemWheel.Active())
            manager->ItemWheel.TryStop();
    }
    // m_IsVisible lags behind the panel on purpose: it is still false on the first update that
    // finds the wheel open, so the block below runs once per opening.
    if (!IsOpen()) {
        m_IsVisible = false;
        return;
    }
    const auto& cells = WheelSlots();
    if (!m_IsVisible) {
        // Shows the selected item's texts again, then drops the selection if its slot was emptied
        // while the wheel was closed.
        if (m_LastSelectedSlot >= 0) {
            ShowInfo(m_LastSelectedSlot);
            auto slot = HolsterSlot(m_LastSelectedSlot);
            if (!slot || !slot->HasItem()) {
                if (UI_WheelSlot* cell = cells[m_LastSelectedSlot].get()) {
                    cell->Deselect();
                    cell->SetSlotHighlights(Highlight::Normal);
                }
                m_LastSelectedSlot = -1;
            }
        }
        m_IsVisible = true;
    }
    // While items are being inserted the pointer must not move the highlight, otherwise closing
    // the wheel would equip whatever it passed over.
    if (m_ItemWheelState == ItemWheelState::InsertItems) return;
    const int h = HighlightFromPointer();
    if (h >= 0 && h != m_LastHighlightedSlot) HighlightSlot(h);
}

// Gives the cell whose centre is nearest to the direction, with cell 0 centred on straight up.
// With 8 cells a sector is 45 degrees: pointing left gives c = 90 and cell 2, pointing right gives
// c = 270 and cell 6. The length of the direction does not matter.
int ItemWheel::SectorOf(eng::Vector2 direction, int count) {
    if (count <= 0) return -1;
    const float s = std::atan2(-direction.x, direction.y) * 57.29578f;  // counter-clockwise from up
    const float a = s > 0 ? 360 - s : -s;
    const float sector = 360.0f / static_cast<float>(count), half = sector / 2;
    const float c = 360 - a;
    // Cell 0 lies on both sides of up, so its right half, above 337.5 degrees with 8 cells, would
    // otherwise round to 8. Exactly 337.5 is not caught here: 7.5 rounds to 8 and the clamp below
    // makes it 7.
    if (c > 360 - half) return 0;
    const int cell = static_cast<int>(std::nearbyint(c / sector));  // halves to the even one
    return cell < 0 ? 0 : cell > count - 1 ? count - 1 : cell;
}

// Returns the cell to highlight, working from pointer movement rather than position. The direction
// is a member, so it carries over between frames and the choice holds when the pointer rests.
int ItemWheel::HighlightFromPointer() {
    eng::Vector2 target{eng::Input::GetAxis("Mouse X"), eng::Input::GetAxis("Mouse Y")};
    // On a touch screen the finger holding the wheel button slides toward the cell.
    if (target == eng::Vector2(0) && m_TouchWheel)
        for (const eng::Touch& t : eng::Input::Touches())
            if (t.deltaPosition != eng::Vector2(0)) {
                target = t.deltaPosition;
                break;
            }
    const float length = std::sqrt(target.x * target.x + target.y * target.y);
    if (length > 0) {
        // Scaled to a fixed length, so a fast flick and a slow drag pull equally hard. The
        // direction then moves part of the way: at a 0.02 s frame and sensitivity 3 it covers 6
        // percent, from (0, 0) toward (3, 0) to (0.18, 0).
        target = target / length * m_Range;
        m_DirectionOfSelection =
            eng::Vec::Lerp(m_DirectionOfSelection, target, eng::Time::Delta() * m_Sensitivity);
    }
    m_CursorPos = m_DirectionOfSelection;
    // Before the first movement there is no direction to measure, so the present highlight is
    // returned and OnUpdate changes nothing.
    if (m_CursorPos == eng::Vector2(0)) return m_LastHighlightedSlot;
    const float s = std::atan2(-m_CursorPos.x, m_CursorPos.y) * 57.29578f;
    const float a = s > 0 ? 360 - s : -s;
    if (eng::UiRect* arrow = m_WheelArrow.get()) arrow->transform().SetLocalEulerAngles({0, 0, -a});
    return SectorOf(m_CursorPos, static_cast<int>(WheelSlots().size()));
}

void ItemWheel::Draw(int index, bool highlighted) {
    const auto& cells = WheelSlots();
    if (index < 0 || index >= static_cast<int>(cells.size())) return;
    if (UI_WheelSlot* cell = cells[index].get())
        cell->SetSlotHighlights(highlighted ? Highlight::Highlighted : Highlight::Normal);
}

// Moves the highlight to one cell. The old cell is deselected only if it is not the selected one,
// though its graphic returns to normal either way. The index is replaced last because the steps
// before it still need the old one.
void ItemWheel::HighlightSlot(int index) {
    const auto& cells = WheelSlots();
    if (index < 0 || index >= static_cast<int>(cells.size())) return;
    Draw(index, true);
    if (UI_WheelSlot* cell = cells[index].get()) cell->Select();
    if (m_LastHighlightedSlot >= 0 && m_LastHighlightedSlot != index) {
        if (m_LastHighlightedSlot != m_LastSelectedSlot)
            if (UI_WheelSlot* old = cells[m_LastHighlightedSlot].get()) old->Deselect();
        Draw(m_LastHighlightedSlot, false);
    }
    m_LastHighlightedSlot = index;
    ShowInfo(index);
}

// Equips first, then updates the drawn selection. An index outside the cells does neither.
void ItemWheel::SelectSlot(int index, bool equip) {
    const auto& cells = WheelSlots();
    if (index < 0 || index >= static_cast<int>(cells.size())) return;
    auto slot = HolsterSlot(index);
    // The held item changes through the holster selection, which also keeps the holster's selected
    // slot; without one the player is asked directly.
    Tavrin::Player* player = Player();
    EquipmentSelection* selection =
        player ? player->gameObject().GetComponentInChildren<EquipmentSelection>(true) : nullptr;
    if (!equip) {
    } else if (selection && slot) {
        selection->SelectItemByIndex(index);
    } else if (player) {
        player->EquipItem.Try(slot ? slot->Item() : nullptr, false);
        if (m_HolsterContainer && slot) m_HolsterContainer->SelectedSlot = index;
    }
    // Tested only after equipping, so closing the wheel on the cell already selected still asks
    // for its item again; only the redraw is skipped.
    if (index == m_LastSelectedSlot) return;
    const bool empty = !slot || !slot->HasItem();
    UI_WheelSlot* cell = cells[index].get();
    UI_WheelSlot* old = m_LastSelectedSlot >= 0 ? cells[m_LastSelectedSlot].get() : nullptr;
    // No earlier selection, or its cell no longer exists. An empty slot is then never recorded as
    // selected.
    if (!old) {
        if (empty) return;
        if (cell) cell->Select();
        Draw(index, true);
        m_LastSelectedSlot = index;
        return;
    }
    // Choosing an empty slot drops the earlier selection, leaving -1 rather than the empty cell's
    // index.
    if (empty) {
        old->Deselect();
        Draw(m_LastSelectedSlot, false);
        m_LastSelectedSlot = -1;
        return;
    }
    if (cell) cell->Select();
    Draw(index, true);
    old->Deselect();
    Draw(m_LastSelectedSlot, false);
    m_LastSelectedSlot = index;
}

// Without a container, or for a cell beyond the container's slots, the texts stay as they are; an
// empty slot clears them.
void ItemWheel::ShowInfo(int index) {
    auto slot = HolsterSlot(index);
    if (!m_HolsterContainer || index < 0 || index >= m_HolsterContainer->Count()) return;
    eng::Text* name = m_ItemNameText.get();
    eng::Text* description = m_DescriptionText.get();
    if (slot && slot->HasItem()) {
        const auto& item = slot->Item();
        if (name) name->text = item->Name();
        const ItemData* data = item->Data();
        if (description && data && data->Descriptions().Count() > 0)
            description->text = item->GetDescription(0);
    } else {
        if (name) name->text.clear();
        if (description) description->text.clear();
    }
}

// Switching to inserting wipes both marks, so a close that follows finds -1 and equips nothing.
// Switching back to selecting changes only the mode.
void ItemWheel::SetItemWheelState(ItemWheelState state) {
    m_ItemWheelState = state;
    if (state != ItemWheelState::InsertItems) return;
    const auto& cells = WheelSlots();
    for (size_t i = 0; i < cells.size(); ++i)
        if (UI_WheelSlot* cell = cells[i].get()) {
            cell->Deselect();
            cell->SetSlotHighlights(Highlight::Normal);
        }
    m_LastHighlightedSlot = m_LastSelectedSlot = -1;
}

// Lays the cells counter-clockwise by angle from the x axis. With the defaults, cell 0 sits at 90
// degrees, (0, 255), and cell 1 at 135, up and to the left. This agrees with SectorOf only while
// the spacing is 360 divided by the cell count and the offset is 90.
void ItemWheel::PositionSlots() {
    const auto& cells = WheelSlots();
    for (size_t i = 0; i < cells.size(); ++i) {
        UI_WheelSlot* cell = cells[i].get();
        eng::UiRect* rect = cell ? cell->gameObject().GetComponent<eng::UiRect>() : nullptr;
        if (!rect) continue;
        const float angle = (m_RadialSpacing * static_cast<float>(i) + m_RadialOffset) * 0.017453293f;
        rect->anchoredPosition = eng::Vector2(std::cos(angle), std::sin(angle)) * m_RadialDistance;
        // Up along the outward direction; the icon is turned back upright.
        const float turn = angle * 57.29578f - 90;
        cell->transform().SetLocalEulerAngles({0, 0, turn});
        if (eng::GameObject* icon = cell->gameObject().FindChild("Icon"))
            icon->transform().SetLocalEulerAngles({0, 0, -turn});
    }
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::ItemWheel, "Tavrin::UserInterface::ItemWheel");
