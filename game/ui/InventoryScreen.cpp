/*
 * Opens and closes the inventory panel and carries items between cells by drag and drop. Opening
 * also claims the cursor and locks the player's view, and closing gives both back. The container
 * rows forward their cells' drag events here: the beginning makes a picture of the item, each move
 * places it under the pointer, and the end hands source and target to MoveItem. The item itself
 * stays in its slot until the drop, so an abandoned drag only has to remove the picture.
 */
#include "game/ui/InventoryScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/MouseMode.h"
#include "engine/ui/UiRect.h"
#include "game/core/Player.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemSlot.h"
#include "game/items/SaveableItem.h"
#include "game/ui/ItemContainerInterface.h"
#include "game/ui/ItemSlotInterface.h"
#include "game/ui/Panel.h"
#include "game/ui/UIManager.h"

namespace Tavrin::UserInterface {

void InventoryScreen::Describe(eng::TypeBuilder<InventoryScreen>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_Panel", &InventoryScreen::m_Panel);
    d.Field("m_Containers", &InventoryScreen::m_Containers);
    d.Field("m_DragParent", &InventoryScreen::m_DragParent);
    d.Field("m_DragAlpha", &InventoryScreen::m_DragAlpha);
    d.Field("m_ToggleButton", &InventoryScreen::m_ToggleButton);
    d.Method("Toggle", &InventoryScreen::Toggle);
}

// Drag state, subscriptions and the saved view lock are left out, so the copy starts with no drag
// and no listeners.
InventoryScreen::InventoryScreen(const InventoryScreen& other)
    : UserInterfaceBehaviour(other),
      m_Panel(other.m_Panel),
      m_Containers(other.m_Containers),
      m_DragParent(other.m_DragParent),
      m_DragAlpha(other.m_DragAlpha),
      m_ToggleButton(other.m_ToggleButton) {}

InventoryScreen::~InventoryScreen() {
    Unsubscribe();
}

void InventoryScreen::OnDestroy() {
    Unsubscribe();
    DropDragged();
    // A screen destroyed while open gets no closing call, so the overlay set in Open is withdrawn
    // here.
    if (IsOpen()) eng::MouseMode::SetOverlayOpen("inventory", false);
}

// Walks the rows that were really subscribed, since m_Containers is public and may have been
// changed in the meantime.
void InventoryScreen::Unsubscribe() {
    for (auto& r : m_Subscribed)
        if (ItemContainerInterface* row = r.get()) {
            row->SlotBeginDrag.RemoveListener({this, &InventoryScreen::OnSlotBeginDrag});
            row->SlotDrag.RemoveListener({this, &InventoryScreen::OnSlotDrag});
            row->SlotEndDrag.RemoveListener({this, &InventoryScreen::OnSlotEndDrag});
        }
    m_Subscribed.clear();
}

void InventoryScreen::OnPostAttachment() {
    Unsubscribe();
    for (auto& r : m_Containers)
        if (ItemContainerInterface* row = r.get()) {
            row->SlotBeginDrag.AddListener({this, &InventoryScreen::OnSlotBeginDrag});
            row->SlotDrag.AddListener({this, &InventoryScreen::OnSlotDrag});
            row->SlotEndDrag.AddListener({this, &InventoryScreen::OnSlotEndDrag});
            m_Subscribed.emplace_back(row);
        }
}

bool InventoryScreen::IsOpen() const {
    const Panel* panel = m_Panel.get();
    return panel && panel->IsVisible();
}

void InventoryScreen::Toggle() {
    Open(!IsOpen());
}

void InventoryScreen::Open(bool open) {
    Panel* panel = m_Panel.get();
    // Besides saving work, this guard protects m_ViewLockedBefore: a second Open(true) would store
    // the screen's own lock as the earlier state, and closing would then leave the view locked.
    if (!panel || open == IsOpen()) return;
    Tavrin::Player* player = Player();
    // Not over the pause menu: that one owns the screen while the game stands still.
    if (open && player && player->Pause.Active()) return;
    panel->TryShow(open);
    // Closing in the middle of a drag cancels it, and the item stays where it was.
    if (!open) DropDragged();
    // The cursor has to reach the cells, and the view must not turn with it.
    eng::MouseMode::SetOverlayOpen("inventory", open);
    if (player) {
        // A view that something else had already locked stays locked after the screen closes.
        if (open) m_ViewLockedBefore = player->ViewLocked.Get();
        player->ViewLocked.Set(open ? true : m_ViewLockedBefore);
    }
}

void InventoryScreen::OnUpdate() {
    // An empty button name turns the key off; Toggle can still be called directly.
    if (!m_ToggleButton.empty() && eng::Input::GetButtonDown(m_ToggleButton)) Toggle();
}

void InventoryScreen::OnSlotBeginDrag(const eng::PointerEvent& ev, ItemSlotInterface* cell) {
    // Clears what an unfinished earlier drag may have left, before its references are overwritten.
    DropDragged();
    if (!cell || !cell->HasItem() || !IsOpen()) return;
    eng::GameObject* parent = m_DragParent ? m_DragParent.get() : gameObject().Root();
    eng::UiRect* picture = cell->GetItemUI(cell->Item(), m_DragAlpha, parent);
    if (!picture) return;
    // With both anchors in the parent's corner, the anchored position is a plain offset from that
    // corner, which PlaceDragged relies on. The middle pivot centres the picture on the pointer.
    picture->anchorMin = picture->anchorMax = {0, 0};
    picture->pivot = {0.5f, 0.5f};
    m_Dragged.Reset(picture);
    m_DragSource.Reset(cell);
    PlaceDragged(ev.position);
    if (UIManager* manager = Manager()) {
        manager->Dragging.Set(true);
        manager->DraggingItem.Set(true);
    }
}

void InventoryScreen::OnSlotDrag(const eng::PointerEvent& ev, ItemSlotInterface*) {
    PlaceDragged(ev.position);
}

// Moves the item only when the drag ends on another enabled cell and comes from the cell that
// began it. The move has to precede DropDragged, which clears the source.
void InventoryScreen::OnSlotEndDrag(const eng::PointerEvent& ev, ItemSlotInterface* cell) {
    ItemSlotInterface* source = m_DragSource.get();
    // The dragged picture doesn't block raycasts, so the object under the pointer can be the cell
    // beneath it. The hit may be a child of the cell, hence the search through its parents.
    ItemSlotInterface* target = ev.under ? ev.under->GetComponentInParent<ItemSlotInterface>() : nullptr;
    if (source && source == cell && target && target != source && target->IsActiveAndEnabled())
        MoveItem(*source, *target);
    DropDragged();
}

void InventoryScreen::PlaceDragged(eng::Vector2 screen) {
    eng::UiRect* picture = m_Dragged.get();
    eng::GameObject* parent = picture ? picture->gameObject().Parent() : nullptr;
    if (!parent) return;
    const eng::UiGeometry g = eng::UiRect::GeometryOf(*parent);
    const eng::Vector2 local = g.ToLocal(screen);
    // Shifts from the parent's local origin to its rectangle's corner: with the corner at (-400,
    // -300), a pointer at (100, 50) gives (500, 350).
    picture->anchoredPosition = local - eng::Vector2(g.local.x, g.local.y);
}

// Ends a drag whether or not the item moved: destroys the picture, which this screen owns, and
// resets the manager's drag flags. With nothing dragged it only resets the flags.
void InventoryScreen::DropDragged() {
    if (eng::UiRect* picture = m_Dragged.get()) eng::Destroy(&picture->gameObject());
    m_Dragged.Reset();
    m_DragSource.Reset();
    if (UIManager* manager = Manager()) {
        manager->Dragging.Set(false);
        manager->DraggingItem.Set(false);
    }
}

bool InventoryScreen::MoveItem(ItemSlotInterface& from, ItemSlotInterface& to) {
    if (&from == &to || !from.HasItem()) return false;
    const std::shared_ptr<ItemSlot> source = from.ItemSlot(), target = to.ItemSlot();
    // Two cells may show the same slot, and moving an item onto itself must not count as a move.
    if (!source || !target || source == target) return false;
    ItemContainerInterface* fromRow = from.Parent();
    ItemContainerInterface* toRow = to.Parent();
    // IsAttached is asked first because ItemContainer logs a warning when nothing is bound. A cell
    // without a bound container sets no limit on what it takes.
    const Tavrin::ItemContainer* fromContainer =
        fromRow && fromRow->IsAttached() ? fromRow->ItemContainer().get() : nullptr;
    const Tavrin::ItemContainer* toContainer =
        toRow && toRow->IsAttached() ? toRow->ItemContainer().get() : nullptr;
    // These hold both items while the slots are overwritten below.
    std::shared_ptr<SaveableItem> moving = source->Item(), displaced = target->Item();
    // Both refusals come before the first SetItem, so a refused trade leaves the two slots
    // untouched.
    if (toContainer && !toContainer->AllowsItem(moving)) return false;
    if (displaced && fromContainer && !fromContainer->AllowsItem(displaced)) return false;
    // The source is emptied first, so a holster that follows its changes ends on the moved item.
    source->SetItem(displaced);
    target->SetItem(moving);
    return true;
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::InventoryScreen, "Tavrin::UserInterface::InventoryScreen");
