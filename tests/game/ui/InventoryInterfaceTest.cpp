/*
 * Drives the player and the interface built from the JSON templates as a running program would,
 * then checks what widgets and inventory hold. Input goes in through eng::Input::Feed(), engine
 * steps let it take effect, and results are read from components found by path under the
 * "Interface" object. The base fixture builds its scene in SetUp; the two derived fixtures leave
 * SetUp empty, so a test can first change screen settings, stored values or the template text and
 * then load. Input, time scale, screen flags and settings are reached through static calls and
 * outlive a fixture, so the TearDown methods put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/MouseMode.h"
#include "engine/input/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/LivingEntity.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentItem.h"
#include "game/equipment/EquipmentSelection.h"
#include "game/items/Inventory.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemData.h"
#include "game/items/ItemSlot.h"
#include "game/items/SaveableItem.h"
#include "game/player/HealthEventData.h"
#include "game/ui/InventoryScreen.h"
#include "game/ui/ItemContainerInterface.h"
#include "game/ui/ItemSlotInterface.h"
#include "game/ui/ItemWheel.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponPropertiesDisplayer.h"

namespace {

using Tavrin::Player;
using Tavrin::UserInterface::InventoryScreen;
using Tavrin::UserInterface::ItemSlotInterface;
using Tavrin::UserInterface::ItemWheel;

// Seconds in one simulated frame. Waits written as multiples of it are frame counts: Run(2 *
// kFrame) makes two engine steps.
constexpr float kFrame = 1.0f / 60;

// The player and the shipped interface on a floor, bound as a room without a game manager binds it.
class InventoryInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scene loads, so the first layout works with 1280x720 whatever size
        // another test has chosen.
        eng::Input::Feed().SetScreen(1280, 720);
        ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "InventoryFixture", "objects": [
          {"name": "Floor", "static": true, "position": [0, -0.5, 0],
           "components": [{"type": "eng::BoxCollider", "size": [60, 1, 60]}]},
          {"template": "templates/player.json", "name": "Player"},
          {"template": "templates/interface.json", "name": "Interface"}]})",
                                                 "inventory-fixture.json"));
        // A few frames let the loaded objects start before they are looked up. The ASSERTs that
        // follow are fatal: when gtest runs this SetUp itself, a failure skips the test body, so
        // the body can use the three pointers unchecked.
        Run(0.1f);
        player = eng::FindFirst<Player>();
        ASSERT_NE(player, nullptr);
        inventory = player->Inventory();
        ASSERT_NE(inventory, nullptr);
        holster = inventory->GetContainerWithName("Holster");
        ASSERT_NE(holster, nullptr);
    }
    // Runs after a failed ASSERT too, so a test that stops with a key or finger down does not hand
    // it on to the next one.
    void TearDown() override {
        eng::Time::SetScale(1);
        eng::Input::Feed().ReleaseAll();
    }
    void Run(float seconds) {
        // Rounds up to whole frames: it steps while the accumulated time is below the request, so
        // a positive time gives at least one step and zero gives none.
        for (float t = 0; t < seconds; t += kFrame) engine.Step(kFrame);
    }
    // Paths are relative to the interface root, which must exist because it is dereferenced. A
    // null from FindPath is passed on, and some tests rely on it to show that an object is absent.
    eng::GameObject* Object(const std::string& path) {
        return eng::GameObject::Find("Interface")->FindPath(path);
    }
    ItemSlotInterface* Cell(const std::string& row, int index) {
        // Cell("Holster", 4) looks up "Inventory/Panel/Holster/Slots/Cell 4". A missing cell is
        // reported with EXPECT, since ASSERT cannot be used in a function that returns a value,
        // and the caller then gets null.
        eng::GameObject* o = Object("Inventory/Panel/" + row + "/Slots/Cell " + std::to_string(index));
        EXPECT_NE(o, nullptr) << row << " " << index;
        return o ? o->GetComponent<ItemSlotInterface>() : nullptr;
    }
    // Gives the point to aim a touch or the mouse at, in the screen coordinates the feed takes: a
    // rect at x 100 with width 40 gives x 120. The object must have a UiRect.
    static eng::Vector2 Centre(const eng::GameObject& o) {
        const eng::Rect r = o.GetComponent<eng::UiRect>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A finger pressed on one cell, slid over several frames and lifted on another.
    void DragWithFinger(eng::Vector2 from, eng::Vector2 to) {
        auto& feed = eng::Input::Feed();
        // The number 3 identifies the finger; the move and the lift must use the same one to
        // belong to this press.
        feed.BeginTouch(3, from);
        Run(2 * kFrame);
        // Moves a tenth of the way per frame, so the interface sees a slide and not a jump. From x
        // 100 to 200 the first stop is 110, and the tenth is the target itself.
        for (int i = 1; i <= 10; ++i) {
            feed.MoveTouch(3, from + (to - from) * (static_cast<float>(i) / 10));
            Run(kFrame);
        }
        // Lifted in place after the last move; the two frames let the drop be handled before the
        // caller looks at the inventory.
        feed.EndTouch(3);
        Run(2 * kFrame);
    }
    // Presses the toggle button, so a second call closes the screen again; tests use it both ways.
    void OpenInventory() {
        eng::Input::Feed().PressButton("Inventory");
        Run(2 * kFrame);
    }
    InventoryScreen* Screen() { return Object("Inventory")->GetComponent<InventoryScreen>(); }

    // gtest makes a new fixture object for each test, so each gets its own engine. Declared first,
    // it is destroyed last, after holster has let go of its container.
    eng::Engine engine;
    // Not owned, like inventory below: both are found by SetUp and stay null until it has run,
    // which matters in the fixtures that leave SetUp empty.
    Player* player = nullptr;
    Tavrin::Inventory* inventory = nullptr;
    std::shared_ptr<Tavrin::ItemContainer> holster;
};

// Tab opens the screen with one cell per slot showing what is held; stacks show their count; Tab
// again closes it and gives the view back to the mouse.
TEST_F(InventoryInterfaceTest, TabShowsTheHeldItemsIconsInTheirSlots) {
    ASSERT_EQ(inventory->AddItem("Pistol", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    ASSERT_EQ(inventory->AddItem("Flashlight", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    ASSERT_GT(inventory->AddItem("Pistol Ammo", 12, Tavrin::ItemContainerFlags::AmmoPouch), 0);
    ASSERT_FALSE(Screen()->IsOpen());
    ASSERT_TRUE(eng::MouseMode::CursorLocked());

    OpenInventory();
    ASSERT_TRUE(Screen()->IsOpen());
    EXPECT_FALSE(eng::MouseMode::CursorLocked()) << "the cursor reaches the cells";
    EXPECT_TRUE(player->ViewLocked.Get());
    // Spelling out std::pair in the first element fixes the type of the list; the other braces
    // convert to it. The first name is the row in the interface, the second the container in the
    // inventory.
    for (const auto& [row, container] :
         {std::pair{"Holster", "Holster"}, {"Backpack", "Backpack"}, {"Ammo", "Ammo"}}) {
        SCOPED_TRACE(row);
        auto c = inventory->GetContainerWithName(container);
        for (int i = 0; i < c->Count(); ++i) {
            ItemSlotInterface* cell = Cell(row, i);
            ASSERT_NE(cell, nullptr);
            auto* icon = cell->m_Icon.get();
            ASSERT_NE(icon, nullptr);
            // The outer Item(i) is the slot and the inner Item() what it holds, null when empty.
            // Empty slots are checked as well: their icon must be off.
            const auto& item = c->Item(i)->Item();
            EXPECT_EQ(icon->Enabled(), item != nullptr) << i;
            if (item) {
                ASSERT_NE(item->Data()->Icon(), nullptr) << item->Name();
                EXPECT_EQ(icon->sprite, item->Data()->Icon()) << item->Name();
            }
        }
    }
    // Asks the container which slot holds the ammo, taking it from slot 0, and uses that index for
    // the cell because cells and slots are numbered alike.
    const int ammoSlot = inventory->GetContainerWithName("Ammo")->GetPositionOfItem(
        inventory->GetContainerWithName("Ammo")->Item(0)->Item());
    ItemSlotInterface* ammo = Cell("Ammo", ammoSlot);
    ASSERT_TRUE(ammo->m_Stack->Enabled());
    EXPECT_EQ(ammo->m_Stack->text, "x12");
    EXPECT_FALSE(Cell("Holster", 0)->m_Stack->Enabled()) << "a stack of one shows no count";

    // A change while open shows at once.
    holster->Item(0)->SetItem(nullptr);
    // No frame is stepped after the slot is emptied, so the cell has to react to the change itself
    // and not to a later update.
    EXPECT_FALSE(Cell("Holster", 0)->m_Icon->Enabled());

    OpenInventory();
    EXPECT_FALSE(Screen()->IsOpen());
    EXPECT_TRUE(eng::MouseMode::CursorLocked());
    EXPECT_FALSE(player->ViewLocked.Get());
}

// Dragging moves the item in the inventory: onto an empty slot it moves, onto a full one the two
// trade places, onto a container that does not take it nothing changes.
TEST_F(InventoryInterfaceTest, DraggingAnItemToAnotherSlotMovesItInTheInventory) {
    ASSERT_EQ(inventory->AddItem("Pistol", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    ASSERT_EQ(inventory->AddItem("Axe", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    // Keeping these pointers lets the later checks compare the very same items, not just items of
    // the same name. The test counts on the two landing in slots 0 and 1 in the order they were
    // added.
    auto pistol = holster->Item(0)->Item();
    auto axe = holster->Item(1)->Item();
    ASSERT_TRUE(pistol && axe);
    ASSERT_EQ(pistol->Name(), "Pistol");
    OpenInventory();

    DragWithFinger(Centre(Cell("Holster", 0)->gameObject()), Centre(Cell("Holster", 4)->gameObject()));
    EXPECT_EQ(holster->Item(0)->Item(), nullptr);
    EXPECT_EQ(holster->Item(4)->Item(), pistol);
    EXPECT_TRUE(Cell("Holster", 4)->m_Icon->Enabled());
    EXPECT_FALSE(Cell("Holster", 0)->m_Icon->Enabled());
    EXPECT_EQ(Object("Cell 0 (dragged)"), nullptr) << "the dragged picture is gone";

    // By now the pistol is in slot 4 and the axe still in slot 1, so this drop exchanges them.
    DragWithFinger(Centre(Cell("Holster", 4)->gameObject()), Centre(Cell("Holster", 1)->gameObject()));
    EXPECT_EQ(holster->Item(1)->Item(), pistol);
    EXPECT_EQ(holster->Item(4)->Item(), axe);

    auto backpack = inventory->GetContainerWithName("Backpack");
    DragWithFinger(Centre(Cell("Holster", 1)->gameObject()), Centre(Cell("Backpack", 0)->gameObject()));
    EXPECT_EQ(holster->Item(1)->Item(), pistol) << "the backpack takes healing items only";
    EXPECT_EQ(backpack->Item(0)->Item(), nullptr);

    // Dropped away from every cell: nothing moves.
    DragWithFinger(Centre(Cell("Holster", 1)->gameObject()), {20, 20});
    EXPECT_EQ(holster->Item(1)->Item(), pistol);
}

// The shipped wheel has six cells counted counter-clockwise from the top; the direction the pointer
// moves in picks the cell, and letting go of the wheel key equips its item.
TEST_F(InventoryInterfaceTest, WheelPicksTheSectorUnderThePointerMotionAndEquipsOnClose) {
    // The order matters: the items fill slots 0 to 5 in turn, which is why the checks below expect
    // the rifle at index 2.
    for (const char* item : {"Pistol", "Shotgun", "Rifle", "Axe", "Grenade", "Flashlight"})
        ASSERT_EQ(inventory->AddItem(item, 1, Tavrin::ItemContainerFlags::Hotbar), 1) << item;
    Run(0.5f);
    auto* wheel = Object("ItemWheel")->GetComponent<ItemWheel>();
    ASSERT_NE(wheel, nullptr);
    auto* selection = player->gameObject().GetComponentInChildren<Tavrin::EquipmentSelection>(true);
    ASSERT_NE(selection, nullptr);
    auto& feed = eng::Input::Feed();

    feed.Hold("t");
    Run(2 * kFrame);
    ASSERT_TRUE(wheel->IsOpen());
    // Degrees counter-clockwise from straight up, and the cell they fall in.
    const std::pair<float, int> cases[] = {{0, 0},   {55, 1},  {125, 2}, {180, 3},
                                           {235, 4}, {305, 5}, {20, 0},  {340, 0}};
    // The cases fit six sectors of 60 degrees centred on 0, 60, 120 and so on. Cell 0 therefore
    // reaches to both sides of straight up, and 20 and 340 both fall in it, while 55 is already
    // past the edge at 30.
    for (const auto& [degrees, cell] : cases) {
        SCOPED_TRACE(degrees);
        const float r = degrees * 3.14159265f / 180;
        for (int i = 0; i < 90; ++i) {
            // Turns the angle into a motion with y up and x negative to the left: 0 degrees gives
            // (0, 20) and 90 would give (-20, 0). Ninety frames of it let the new direction
            // outweigh the one left by the previous case.
            feed.AddLook(-std::sin(r) * 20, std::cos(r) * 20);
            Run(kFrame);
        }
        EXPECT_EQ(wheel->HighlightedSlot(), cell);
    }
    // Onto the rifle, then let go.
    for (int i = 0; i < 90; ++i) {
        // 2.2 radians is about 126 degrees, inside the sector from 90 to 150 that belongs to cell
        // 2.
        feed.AddLook(-std::sin(2.2f) * 20, std::cos(2.2f) * 20);
        Run(kFrame);
    }
    ASSERT_EQ(wheel->HighlightedSlot(), 2);
    auto* name = Object("ItemWheel/Panel/Name")->GetComponent<eng::Text>();
    EXPECT_EQ(name->text, "Rifle");
    feed.Release("t");
    Run(2 * kFrame);
    EXPECT_FALSE(wheel->IsOpen());
    EXPECT_EQ(selection->SelectedIndex(), 2);
    EXPECT_EQ(holster->SelectedSlot, 2);
    // The selection changes as the wheel closes, but the item needs time to reach the hands, so
    // EquippedItem is checked two seconds later.
    Run(2);
    EXPECT_EQ(player->EquippedItem.Get(), holster->Item(2)->Item());

    // A tap shorter than the cooldown closes only once the cooldown is over; aiming keeps it shut.
    feed.Hold("t");
    Run(kFrame);
    ASSERT_TRUE(wheel->IsOpen());
    feed.Release("t");
    Run(kFrame);
    EXPECT_TRUE(wheel->IsOpen()) << "closing within 0.25 s is refused";
    // No key changes during this wait: the close refused a moment ago, about two frames after
    // opening, has to be carried out by the wheel once the cooldown has run out.
    Run(0.3f);
    EXPECT_FALSE(wheel->IsOpen());
    player->Aim.ForceStart();
    // Longer than the 0.25 s cooldown, so aiming is what keeps the wheel shut in the next check,
    // not the time since it last closed.
    Run(0.3f);
    feed.Hold("t");
    Run(3 * kFrame);
    EXPECT_FALSE(wheel->IsOpen()) << "no wheel while aiming";
    feed.Release("t");
    player->Aim.ForceStop();
}

}  // namespace

namespace {

// The pistol in hand: one cartridge per round of its magazine, spent ones darkened from the first,
// all red when few are left, "magazine/storage" and its fire mode. Put away, the panel hides.
TEST_F(InventoryInterfaceTest, WeaponPanelShowsTheHeldGunsRoundsAndFireMode) {
    ASSERT_EQ(inventory->AddItem("Pistol", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    ASSERT_GT(inventory->AddItem("Pistol Ammo", 24, Tavrin::ItemContainerFlags::AmmoPouch), 0);
    auto* panel = Object("Hud/Weapon")->GetComponent<Tavrin::UserInterface::WeaponPropertiesDisplayer>();
    ASSERT_NE(panel, nullptr);
    player->EquipItem.Try(holster->Item(0)->Item(), true);
    // Leaves time for the pistol to be brought up; ActiveEquipmentItem and the panel are read only
    // after that.
    Run(1.5f);
    auto* item = player->ActiveEquipmentItem.Get().get();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(panel->Shown());
    const int magazine = item->TryGetMagazineSize();
    ASSERT_EQ(magazine, 12);
    const auto& bullets = panel->m_AmmoDisplayer.BulletImages;
    // The panel holds a fixed set of 30 cartridge images and activates as many as the magazine
    // takes: 12 here, with the other 18 inactive.
    ASSERT_EQ(bullets.size(), 30u);
    int shown = 0;
    for (const auto& b : bullets) shown += b->gameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, magazine);
    const auto& a = panel->m_AmmoDisplayer;
    EXPECT_EQ(bullets[0]->color, a.NormalBulletColor);
    auto* text = Object("Hud/Weapon/Ammo")->GetComponent<eng::Text>();
    EXPECT_EQ(text->text, "12/" + std::to_string(item->CurrentAmmoInfo.Get().CurrentInStorage));
    auto* mode = Object("Hud/Weapon/FireMode")->GetComponent<eng::Image>();
    EXPECT_EQ(mode->sprite, panel->m_FireModeDisplayer.SemiAutoModeSprite);

    // The first number is the magazine, the second the storage. With 11 of 12 left one round is
    // spent, so image 0 darkens and image 1 does not. No frame is stepped in between: the panel
    // must follow the value at once.
    item->CurrentAmmoInfo.Set({11, 24});
    EXPECT_EQ(bullets[0]->color, a.BulletConsumedColor);
    EXPECT_EQ(bullets[1]->color, a.NormalBulletColor);
    EXPECT_EQ(text->text, "11/24");
    // Nine of 12 are spent: images 0 to 8 are darkened and 9 to 11 remain, so the checks sit on
    // either side of that border.
    item->CurrentAmmoInfo.Set({3, 24});
    EXPECT_EQ(bullets[9]->color, a.LowAmmoBulletColor) << "few rounds left";
    EXPECT_EQ(bullets[8]->color, a.BulletConsumedColor);
    item->CurrentAmmoInfo.Set({12, 15});
    EXPECT_EQ(bullets[0]->color, a.NormalBulletColor) << "reloaded";
    EXPECT_EQ(bullets[11]->color, a.NormalBulletColor);

    // A gun that keeps its fire mode elsewhere reports it directly.
    ASSERT_EQ(Tavrin::UserInterface::WeaponDisplay::Get(), panel);
    // Goes past the held item through the static access point, just asserted to be this same
    // panel; otherwise the picture checked next would belong to a different one.
    Tavrin::UserInterface::WeaponDisplay::Get()->ShowFireMode(8);
    EXPECT_EQ(mode->sprite, panel->m_FireModeDisplayer.FullAutoModeSprite);

    player->EquipItem.Try(nullptr, true);
    Run(1.5f);
    EXPECT_FALSE(panel->Shown());
}

}  // namespace

namespace {

// SetUp is empty so that a test can switch on touch controls or store an inset before the scene
// exists. Each test then calls InventoryInterfaceTest::SetUp() itself, and player, inventory and
// holster are null until it does.
class TouchLayoutTest : public InventoryInterfaceTest {
protected:
    void SetUp() override {}
    void TearDown() override {
        eng::Screen::SetTouchControls(false);
        eng::Screen::SetGamepadCount(0);
        // Removes the stored inset, which would otherwise shift the layout of tests that run
        // later.
        eng::Settings::DeleteKey(Tavrin::UserInterface::SafeArea::kSettingKey);
        InventoryInterfaceTest::TearDown();
    }
    float TouchAlpha() { return Object("Touch")->GetComponent<eng::CanvasGroup>()->alpha; }
    // Horizontal distance the player covers in `seconds`.
    float Walk(float seconds) {
        const eng::Vector3 start = player->transform().Position();
        Run(seconds);
        const eng::Vector3 d = player->transform().Position() - start;
        // Height is left out, so settling onto the floor does not count as walking. The result is
        // the straight line from start to end: 3 along x and 4 along z give 5.
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(TouchLayoutTest, AConnectedGamepadHidesTheTouchControls) {
    eng::Screen::SetTouchControls(true);
    InventoryInterfaceTest::SetUp();
    EXPECT_EQ(TouchAlpha(), 1);
    eng::Screen::SetGamepadCount(1);
    Run(2 * kFrame);
    EXPECT_EQ(TouchAlpha(), 0);
    // Transparency alone would leave unseen controls catching touches, so the group must stop
    // blocking them as well.
    EXPECT_FALSE(Object("Touch")->GetComponent<eng::CanvasGroup>()->blocksRaycasts);
    eng::Screen::SetGamepadCount(0);
    Run(2 * kFrame);
    EXPECT_EQ(TouchAlpha(), 1);
}

// The stored inset keeps the HUD and the touch controls that far from the screen's sides, at every
// phone shape; a value out of range is clamped.
TEST_F(TouchLayoutTest, SafeAreaInsetKeepsTheLayersClearOfTheSides) {
    eng::Screen::SetTouchControls(true);
    // Stored before the scene is built, so the layers find the value when they start.
    eng::Settings::SetFloat(Tavrin::UserInterface::SafeArea::kSettingKey, 60);
    InventoryInterfaceTest::SetUp();
    for (const auto& [w, h] : {std::pair{2400, 1080}, {1280, 720}}) {
        SCOPED_TRACE(w);
        eng::Input::Feed().SetScreen(w, h);
        Run(kFrame);
        // The inset is in units of a screen 720 high. At 2400x1080 the scale is 1.5, so 60 becomes
        // 90 pixels, and pieces must lie between 89.5 and 2310.5 with the half pixel allowed for
        // rounding.
        const float scale = static_cast<float>(h) / 720;
        for (const char* path :
             {"Touch/MoveStick", "Touch/Fire", "Hud/Vitals", "Hud/Counters", "Hud/Weapon"}) {
            const eng::Rect r = Object(path)->GetComponent<eng::UiRect>()->ScreenRect();
            EXPECT_GE(r.x, 60 * scale - 0.5f) << path;
            EXPECT_LE(r.x + r.width, static_cast<float>(w) - 60 * scale + 0.5f) << path;
        }
    }
    // Set while the interface is running and checked without a frame in between: both the stored
    // value and the HUD must take the clamped inset at once. The width shrinks by twice the inset
    // because it is taken from both sides.
    Tavrin::UserInterface::SafeArea::SetStoredInset(1000);
    EXPECT_EQ(Tavrin::UserInterface::SafeArea::StoredInset(), Tavrin::UserInterface::SafeArea::kMaxInset);
    EXPECT_EQ(Object("Hud")->GetComponent<eng::UiRect>()->sizeDelta.x,
              -2 * Tavrin::UserInterface::SafeArea::kMaxInset);
}

// The stick pushed to its rim walks the player as fast as the forward key does.
TEST_F(TouchLayoutTest, TouchStickAtFullDeflectionMovesThePlayerAtKeyboardSpeed) {
    eng::Screen::SetTouchControls(true);
    InventoryInterfaceTest::SetUp();
    Run(1);
    auto& feed = eng::Input::Feed();
    feed.Hold("w");
    // Half a second of walking comes before the measurement, so getting up to speed is not part of
    // it. The stick gets the same head start below.
    Run(0.5f);
    const float byKey = Walk(2);
    feed.Release("w");
    // Lets the player come to rest, so the second measurement does not begin with speed left over
    // from the key.
    Run(1);

    const eng::Vector2 centre = Centre(*Object("Touch/MoveStick"));
    feed.BeginTouch(7, centre);
    Run(kFrame);
    for (int i = 1; i <= 10; ++i) {
        // Thirty pixels more per frame, ending 300 above the centre, which the test takes as full
        // deflection straight ahead.
        feed.MoveTouch(7, centre + eng::Vector2(0, 30.0f * i));
        Run(kFrame);
    }
    Run(0.5f);
    const float byStick = Walk(2);
    feed.EndTouch(7);
    // Without this, two players who never moved would count as equally fast. The tolerance below
    // is 3 percent of the keyboard distance: 0.3 for a walk of 10.
    ASSERT_GT(byKey, 1);
    EXPECT_NEAR(byStick, byKey, byKey * 0.03f);
}

}  // namespace

namespace {

// Two rects are apart when there is a gap along at least one axis. Shared edges count as apart:
// one ending at x 10 and another starting there do not overlap.
bool Apart(const eng::Rect& a, const eng::Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

// At every phone shape the HUD's corner pieces stay on the screen, apart from each other and from
// the touch controls, and the inventory and wheel screens fit.
TEST_F(TouchLayoutTest, HudPiecesAndScreensFitEveryShapeWithoutOverlaps) {
    eng::Screen::SetTouchControls(true);
    InventoryInterfaceTest::SetUp();
    // Touch/Pause is listed with the HUD pieces although it is a child of Touch, so it is compared
    // with them in the pair loop. The screens below are checked only for fitting, not for overlap.
    const char* hud[] = {"Hud/Vitals", "Hud/Counters", "Hud/Weapon", "Hud/Messages", "Touch/Pause"};
    const char* screens[] = {"Inventory/Panel", "ItemWheel/Panel", "PauseMenu/Panel"};
    for (const auto& [w, h] : {std::pair{2400, 1080}, {1280, 720}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng::Input::Feed().SetScreen(w, h);
        Run(kFrame);
        // Reads the rect anew on each call, since the positions change with every screen size in
        // the loop.
        auto rectOf = [&](const std::string& path) {
            return Object(path)->GetComponent<eng::UiRect>()->ScreenRect();
        };
        auto inside = [&](const std::string& path) {
            const eng::Rect r = rectOf(path);
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f &&
                        r.y + r.height <= h + 0.5f)
                << path << " leaves the screen";
        };
        for (const char* path : hud) inside(path);
        for (const char* path : screens) inside(path);
        for (size_t i = 0; i < std::size(hud); ++i) {
            // Starting at i + 1 takes each pair once and never sets a piece against itself: five
            // pieces make ten pairs.
            for (size_t j = i + 1; j < std::size(hud); ++j)
                EXPECT_TRUE(Apart(rectOf(hud[i]), rectOf(hud[j]))) << hud[i] << " overlaps " << hud[j];
            for (const auto& child : Object("Touch")->Children()) {
                // Pause is already in the hud list and would be compared with itself, which can
                // never be apart. LookPad is exempt from the overlap check.
                if (child->Name() == "LookPad" || child->Name() == "Pause") continue;
                EXPECT_TRUE(Apart(rectOf(hud[i]), child->GetComponent<eng::UiRect>()->ScreenRect()))
                    << hud[i] << " overlaps Touch/" << child->Name();
            }
        }
    }
}

}  // namespace

namespace {

// SetUp is empty because the scene comes from LoadEdited, which a test calls with its own changes;
// the fixture's pointers are null until then.
class BadInterfaceDataTest : public InventoryInterfaceTest {
protected:
    void SetUp() override {}
    // The shipped interface with some text replaced, loaded as a scene object.
    void LoadEdited(const std::vector<std::pair<std::string, std::string>>& edits) {
        std::string text = *eng::Resources::ReadText("templates/interface.json");
        for (const auto& [what, with] : edits) {
            // Only the first occurrence is replaced, and each edit searches the text as the
            // earlier ones left it. A search text that is not found fails the test, so a changed
            // template cannot turn an edit into nothing unnoticed.
            const size_t at = text.find(what);
            ASSERT_NE(at, std::string::npos) << what;
            text.replace(at, what.size(), with);
        }
        // References from the template's root need the object's name in front once it is part of a
        // scene: "/Hud" becomes "/Interface/Hud". The 9 is the length of the matched text. Moving
        // on by 10 gets past the start of the rewritten match, which would otherwise be found
        // again without end.
        for (size_t at = 0; (at = text.find(R"("ref": "/)", at)) != std::string::npos; at += 10)
            text.replace(at, 9, R"("ref": "/Interface/)");
        // Takes the inner object out of its wrapper: the search for a brace starts one past the
        // wrapper's own, and the next line cuts the text at the last closing brace, which is the
        // wrapper's.
        std::string object = text.substr(text.find('{', text.find(R"({ "object":)") + 1));
        object = object.substr(0, object.rfind('}'));
        eng::Input::Feed().SetScreen(1280, 720);
        ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "BadInterface", "objects": [
          {"name": "Floor", "static": true, "position": [0, -0.5, 0],
           "components": [{"type": "eng::BoxCollider", "size": [60, 1, 60]}]},
          {"template": "templates/player.json", "name": "Player"},)" +
                                                     object + "]}",
                                                 "bad-interface.json"));
        Run(0.1f);
        player = eng::FindFirst<Player>();
        ASSERT_NE(player, nullptr);
        inventory = player->Inventory();
        holster = inventory->GetContainerWithName("Holster");
    }
};

// A row without its cell template, a wheel bound to a container the player lacks and a canvas
// without a size are each named in the log; the rest of the interface goes on working.
TEST_F(BadInterfaceDataTest, MissingTemplateContainerAndCanvasSizeAreNamedAndTheRestWorks) {
    // Must exist before the load, since the messages checked below are logged while the interface
    // is set up.
    eng::LogCapture log;
    // The first edit strikes only the first slot template, the Holster row's, so the Backpack row
    // still builds its cells. The second includes m_ItemNameText in its search text to single out
    // the wheel's binding from other uses of "Holster".
    LoadEdited(
        {{R"("m_SlotTemplate": {"ref": "./Slots/Cell", "component": "Tavrin::UserInterface::ItemSlotInterface"},)",
          ""},
         {R"("m_ContainerName": "Holster", "m_ItemNameText")",
          R"("m_ContainerName": "Pockets", "m_ItemNameText")"},
         {R"("referenceResolution": [1280, 720])", R"("referenceResolution": [0, 0])"}});
    EXPECT_TRUE(log.Contains("No slot template is provided, can't generate any slots."));
    EXPECT_TRUE(log.Contains("'Pockets'"));
    EXPECT_TRUE(log.Contains("/Interface: eng::Canvas: referenceResolution 0x0 is empty"));

    ASSERT_EQ(inventory->AddItem("Pistol", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    OpenInventory();
    EXPECT_TRUE(Screen()->IsOpen());
    EXPECT_EQ(Object("Inventory/Panel/Holster/Slots/Cell 0"), nullptr) << "no cells without a template";
    ASSERT_NE(Object("Inventory/Panel/Backpack/Slots/Cell 0"), nullptr) << "the other rows are built";
    OpenInventory();

    auto& feed = eng::Input::Feed();
    feed.Hold("t");
    Run(0.5f);
    feed.Release("t");
    Run(0.5f);
    // The pistol is in the holster, yet the wheel is bound to "Pockets" and has no slots to pick
    // from, so the selection stays at -1.
    EXPECT_EQ(Object("ItemWheel")->GetComponent<ItemWheel>()->SelectedSlot(), -1)
        << "an empty wheel picks nothing";
    player->ChangeHealth.Try(Tavrin::HealthEventData(-40, nullptr));
    Run(kFrame);
    // Losing 40 leaves the bar at 0.6, as for a full health of 100: the HUD still follows the
    // player in spite of the broken parts.
    EXPECT_FLOAT_EQ(Object("Hud/Vitals/HealthBar/Fill")->GetComponent<eng::Image>()->fillAmount, 0.6f);

    // A window shrunk to nothing draws nothing and breaks nothing.
    feed.SetScreen(0, 0);
    Run(0.2f);
    feed.SetScreen(1280, 720);
    Run(kFrame);
    // A width above zero shows that the layout recovered from the empty screen; a NaN left by a
    // division by zero would fail this comparison too.
    EXPECT_GT(Object("Hud/Vitals")->GetComponent<eng::UiRect>()->ScreenRect().width, 0);
}

}  // namespace

namespace {

// On a phone the inventory opens from its touch button and closes from the screen's own button.
TEST_F(TouchLayoutTest, TheInventoryOpensAndClosesByTouch) {
    eng::Screen::SetTouchControls(true);
    InventoryInterfaceTest::SetUp();
    // Presses and lifts at one point without sliding. The centre is read at the moment of the tap,
    // so it follows the layout as it is then.
    auto tap = [&](const std::string& path) {
        const eng::Vector2 at = Centre(*Object(path));
        eng::Input::Feed().BeginTouch(2, at);
        Run(2 * kFrame);
        eng::Input::Feed().EndTouch(2);
        Run(2 * kFrame);
    };
    tap("Touch/Inventory");
    ASSERT_TRUE(Screen()->IsOpen());
    tap("Inventory/Panel/Close");
    EXPECT_FALSE(Screen()->IsOpen());
}

}  // namespace

namespace {

// On a phone the wheel button is held, the finger slides toward a cell, and lifting it equips.
TEST_F(TouchLayoutTest, HoldingTheWheelButtonAndSlidingPicksTheCell) {
    eng::Screen::SetTouchControls(true);
    InventoryInterfaceTest::SetUp();
    // The axe is added fourth and lands in slot 3, the bottom cell the finger will slide to.
    for (const char* item : {"Pistol", "Shotgun", "Rifle", "Axe"})
        ASSERT_EQ(inventory->AddItem(item, 1, Tavrin::ItemContainerFlags::Hotbar), 1) << item;
    Run(0.5f);
    auto* wheel = Object("ItemWheel")->GetComponent<ItemWheel>();
    auto& feed = eng::Input::Feed();
    const eng::Vector2 start = Centre(*Object("Touch/Wheel"));
    feed.BeginTouch(6, start);
    Run(2 * kFrame);
    ASSERT_TRUE(wheel->IsOpen());
    // Straight down, toward cell 3 (the axe).
    for (int i = 1; i <= 60; ++i) {
        // Screen y grows upwards, so subtracting moves down: 8 pixels a frame, 480 below the
        // button after the sixtieth.
        feed.MoveTouch(6, start - eng::Vector2(0, 8.0f * static_cast<float>(i)));
        Run(kFrame);
    }
    EXPECT_EQ(wheel->HighlightedSlot(), 3);
    feed.EndTouch(6);
    Run(0.5f);
    EXPECT_FALSE(wheel->IsOpen());
    EXPECT_EQ(holster->SelectedSlot, 3);
}

}  // namespace

namespace {

using State = Tavrin::UserInterface::Slot::State;

// With the mouse: a cell lights under the cursor, presses, and is left highlighted by a release over
// it but normal by a release elsewhere.
TEST_F(InventoryInterfaceTest, ReleasingOverTheCellLeavesItHighlightedAndElsewhereNormal) {
    OpenInventory();
    ASSERT_FALSE(eng::MouseMode::CursorLocked());
    auto& feed = eng::Input::Feed();
    // The test adds no item, so holding and moving the mouse is about the cell's states and not
    // about dragging something.
    ItemSlotInterface* cell = Cell("Holster", 2);
    const eng::Vector2 on = Centre(cell->gameObject());
    feed.SetMousePosition(on);
    Run(2 * kFrame);
    EXPECT_EQ(cell->CurrentState(), State::Highlighted);
    feed.Hold("mouse 0");
    Run(2 * kFrame);
    EXPECT_EQ(cell->CurrentState(), State::Pressed);
    feed.Release("mouse 0");
    Run(2 * kFrame);
    EXPECT_EQ(cell->CurrentState(), State::Highlighted);

    feed.Hold("mouse 0");
    Run(2 * kFrame);
    // The button stays down while the cursor leaves. The press belongs to the cell where it began
    // until the release, and only then does the cell now under the cursor light up.
    feed.SetMousePosition(Centre(Cell("Holster", 5)->gameObject()));
    Run(2 * kFrame);
    EXPECT_EQ(cell->CurrentState(), State::Pressed) << "still pressed while away";
    feed.Release("mouse 0");
    Run(2 * kFrame);
    EXPECT_EQ(cell->CurrentState(), State::Normal);
    EXPECT_EQ(Cell("Holster", 5)->CurrentState(), State::Highlighted);
}

}  // namespace

namespace {

// An item landing in a holster slot while the wheel is shut makes its cell the selected one, and
// the holster selection puts it in the hands.
TEST_F(InventoryInterfaceTest, AHolsterSlotThatReceivesAnItemBecomesTheWheelsSelection) {
    auto* wheel = Object("ItemWheel")->GetComponent<ItemWheel>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_FALSE(wheel->IsOpen());
    ASSERT_EQ(inventory->AddItem("Pistol", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    Run(kFrame);
    EXPECT_EQ(wheel->SelectedSlot(), 0);
    ASSERT_EQ(inventory->AddItem("Rifle", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    // Searches for the rifle's slot instead of assuming it. The pistol has slot 0, so the check
    // for at > 0 also catches a rifle that was not found, which leaves -1.
    int at = -1;
    for (int i = 0; i < holster->Count(); ++i)
        if (holster->Item(i)->Item() && holster->Item(i)->Item()->Name() == "Rifle") at = i;
    ASSERT_GT(at, 0);
    // One frame was enough for the wheel's own selection above; this longer wait is for the rifle
    // to reach the hands.
    Run(2);
    EXPECT_EQ(wheel->SelectedSlot(), at);
    EXPECT_EQ(holster->SelectedSlot, at);
    EXPECT_EQ(player->EquippedItem.Get(), holster->Item(at)->Item());
}

}  // namespace
