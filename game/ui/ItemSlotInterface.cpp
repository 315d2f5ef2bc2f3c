/*
 * Draws one inventory slot as a cell with an icon and a stack count, and builds the picture shown
 * while its item is dragged. Linking registers a listener on the slot, and each change of the slot
 * redraws the cell and then sends Refresh. The cell keeps no copy of the item: it reads the slot
 * every time, so the slot remains the one source of what is shown.
 */
#include "game/ui/ItemSlotInterface.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/items/ItemData.h"
#include "game/items/ItemSlot.h"
#include "game/items/SaveableItem.h"
#include "game/ui/ItemContainerInterface.h"

namespace Tavrin::UserInterface {

void ItemSlotInterface::Describe(eng::TypeBuilder<ItemSlotInterface>& d) {
    d.Inherit<Slot>();
    d.Field("m_Icon", &ItemSlotInterface::m_Icon);
    d.Field("m_Stack", &ItemSlotInterface::m_Stack);
    d.Field("m_NormalStackColor", &ItemSlotInterface::m_NormalStackColor);
    d.Field("m_HighlightStackColor", &ItemSlotInterface::m_HighlightStackColor);
}

// The link to the slot is left out, since the listener on it was registered for the original cell
// only.
ItemSlotInterface::ItemSlotInterface(const ItemSlotInterface& other)
    : Slot(other),
      m_Icon(other.m_Icon),
      m_Stack(other.m_Stack),
      m_NormalStackColor(other.m_NormalStackColor),
      m_HighlightStackColor(other.m_HighlightStackColor) {}

ItemSlotInterface::~ItemSlotInterface() {
    UnlinkFromSlot();
}

// Logs when nothing is linked and then returns a null pointer; HasItem and Item answer for an
// unlinked cell without logging.
const std::shared_ptr<Tavrin::ItemSlot>& ItemSlotInterface::ItemSlot() const {
    if (!m_ItemSlot) eng::Log::Warning("No item slot is linked to this interface.");
    return m_ItemSlot;
}

bool ItemSlotInterface::HasItem() const {
    return m_ItemSlot && m_ItemSlot->HasItem();
}

std::shared_ptr<SaveableItem> ItemSlotInterface::Item() const {
    return m_ItemSlot ? m_ItemSlot->Item() : nullptr;
}

void ItemSlotInterface::OnCreate() {
    m_Parent.Reset(gameObject().GetComponentInParent<ItemContainerInterface>(true));
    StateChanged.AddListener({this, &ItemSlotInterface::OnOwnStateChanged});
}

// Every state other than Normal uses the highlight colour.
void ItemSlotInterface::OnOwnStateChanged(State state) {
    if (eng::Text* stack = m_Stack.get())
        stack->color = state == State::Normal ? m_NormalStackColor : m_HighlightStackColor;
}

void ItemSlotInterface::OnPointerDown(const eng::PointerEvent& ev) {
    Slot::OnPointerDown(ev);
}

void ItemSlotInterface::OnDestroy() {
    Slot::OnDestroy();
    UnlinkFromSlot();
}

// The old listener goes before the slot is replaced, as it could not be found afterwards. A null
// slot is allowed and draws an empty cell.
void ItemSlotInterface::LinkToSlot(const std::shared_ptr<Tavrin::ItemSlot>& itemSlot) {
    UnlinkFromSlot();
    m_ItemSlot = itemSlot;
    if (m_ItemSlot) {
        m_ItemSlot->Changed.AddListener({this, &ItemSlotInterface::OnSlotChanged});
        m_Listening = true;
    }
    DoRefresh();
}

// The slot is shared and can outlive the cell, so a listener left on it would call into a
// destroyed object. The flag makes a second call do nothing, as when the destructor follows
// OnDestroy.
void ItemSlotInterface::UnlinkFromSlot() {
    if (m_Listening && m_ItemSlot)
        m_ItemSlot->Changed.RemoveListener({this, &ItemSlotInterface::OnSlotChanged});
    m_Listening = false;
}

void ItemSlotInterface::OnSlotChanged(const std::shared_ptr<Tavrin::ItemSlot>&) {
    DoRefresh();
}

void ItemSlotInterface::DoRefresh() {
    const std::shared_ptr<SaveableItem> item = Item();
    const ItemData* data = item ? item->Data() : nullptr;
    if (eng::Image* icon = m_Icon.get()) {
        icon->SetEnabled(item != nullptr);
        // An item without data keeps the icon enabled but with no sprite.
        if (item) icon->sprite = data ? data->Icon() : nullptr;
    }
    if (eng::Text* stack = m_Stack.get()) {
        // A single item shows no number; a stack of three shows "x3".
        const bool many = item && item->CurrentStackSize() > 1;
        stack->SetEnabled(many);
        if (many) stack->text = "x" + std::to_string(item->CurrentStackSize());
    }
    // Sent last, so listeners find the cell already redrawn.
    Refresh.Send(this);
}

// Clones the whole cell, so the picture keeps its size and look, then strips it down to icon and
// count. The clone belongs to the caller, who has to destroy it; InventoryScreen does so when the
// drag ends. The result is null if cloning fails or the clone has no UiRect.
eng::UiRect* ItemSlotInterface::GetItemUI(const std::shared_ptr<SaveableItem>& item, float alpha,
                                          eng::GameObject* parent) const {
    eng::GameObject* under = parent ? parent : gameObject().Root();
    eng::GameObject* copy = eng::Instantiate(gameObject(), under, false);
    if (!copy) return nullptr;
    copy->SetName(gameObject().Name() + " (dragged)");
    auto* cell = copy->GetComponent<ItemSlotInterface>();
    if (cell) {
        // The clone must not act as a cell itself, and with its own graphic off, the frame doesn't
        // travel with the item.
        cell->SetEnabled(false);
        if (eng::Graphic* g = cell->Graphic.get()) g->SetEnabled(false);
        const ItemData* data = item ? item->Data() : nullptr;
        if (eng::Image* icon = cell->m_Icon.get()) {
            icon->SetEnabled(true);
            icon->sprite = data ? data->Icon() : nullptr;
        }
        if (m_Stack)
            if (eng::Text* stack = cell->m_Stack.get()) {
                const bool many = item && item->CurrentStackSize() > 1;
                stack->SetEnabled(many);
                if (many) stack->text = "x" + std::to_string(item->CurrentStackSize());
            }
    }
    auto* group = copy->GetComponent<eng::CanvasGroup>();
    // The group fades icon and count together, so neither colour has to be changed.
    if (!group) group = &copy->AddComponent<eng::CanvasGroup>();
    group->alpha = alpha;
    // The picture sits right under the pointer and would otherwise hide the cell the item is
    // dropped on.
    group->blocksRaycasts = false;
    group->interactable = false;
    return copy->GetComponent<eng::UiRect>();
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::ItemSlotInterface, "Tavrin::UserInterface::ItemSlotInterface");
