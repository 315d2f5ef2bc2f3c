/*
 * Exercises item containers from admission to stacking, removal and change notification.
 * Definitions come from the fixture by name through Data, Make wraps them in instances, and these
 * go into a container by AddItem or straight into a slot by SetItem. The second way passes over
 * the container's own rules and is used to set up exact layouts. Many tests are tables whose rows
 * each get a fresh container or slot, so rows do not influence one another. Definitions are looked
 * up in a shared default database, which one test replaces while instances are still held.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemContainerFlags.h"
#include "game/items/ItemSlot.h"
#include "game/items/ItemText.h"
#include "game/items/ItemsFixture.h"
#include "game/items/SaveableItem.h"

namespace items_test {
namespace {

using Tavrin::ItemContainer;
using Tavrin::ItemContainerFlags;
using Tavrin::ItemPropertyList;
using Tavrin::ItemSlot;
using Tavrin::SaveableItem;
using F = ItemContainerFlags;

class ContainerTest : public ItemsTest {
protected:
    // Returns a new instance on each call, so a test that later asks for the same item by identity
    // has to keep the pointer. The count passes through the instance's own limits: Make("Gun", 4)
    // holds 1.
    std::shared_ptr<SaveableItem> Make(const std::string& name, int count = 1) {
        return std::make_shared<SaveableItem>(Data(name), count);
    }
};

// The rule is that the container's bits masked with the request must give back the container's
// bits. Hotbar and Equipment asked for Hotbar leaves Equipment unmatched, so it is refused. None
// has no bits to match and so passes for any request.
TEST(ContainerFlags, AContainerServesRequestsThatIncludeAllItsBits) {
    struct Case {
        F container, requested;
        bool eligible;
    };
    const Case cases[] = {
        {F::Storage, F::Storage, true},
        {F::Storage, F::Storage | F::AmmoPouch, true},
        {F::Storage, F::AmmoPouch, false},
        {F::Hotbar | F::Equipment, F::Hotbar, false},
        {F::Hotbar | F::Equipment, F::Hotbar | F::Equipment | F::Storage, true},
        {F::None, F::AmmoPouch, true},  // a kind-less container serves every request
        {F::External, F::None, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tavrin::IsEligible(c.container, c.requested), c.eligible)
            << static_cast<int>(c.container) << " for " << static_cast<int>(c.requested);
}

// Categories and properties combine differently: one matching category is enough, but all listed
// properties must be present. An empty list sets no condition, and both tests must pass.
TEST_F(ContainerTest, AdmissionByCategoryAndRequiredProperties) {
    struct Case {
        std::vector<std::string> categories, properties;
        const char* item;
        bool admitted;
    };
    const Case cases[] = {
        {{}, {}, "Gun", true},
        {{"Weapons"}, {}, "Gun", true},
        {{"Weapons"}, {}, "Rounds", false},
        {{"Weapons", "Ammo"}, {}, "Rounds", true},
        {{"weapons"}, {}, "Gun", false},  // names are exact
        {{}, {"Ammo"}, "Gun", true},
        {{}, {"Ammo"}, "Knife", false},
        {{"Weapons"}, {"Ammo", "FireMode"}, "Knife", false},  // right category, missing properties
        {{"Weapons"}, {"Ammo", "Heal"}, "Gun", false},
        {{"Heals"}, {"Heal"}, "Medkit", true},
    };
    // A new, empty box for each row, so AddItem can only fail by admission. Definition, instance
    // and the actual add must give the same verdict.
    for (const auto& c : cases) {
        ItemContainer box("Box", 3, F::Storage, c.categories, c.properties);
        EXPECT_EQ(box.AllowsItem(&Data(c.item)), c.admitted) << c.item;
        EXPECT_EQ(box.AllowsItem(Make(c.item)), c.admitted) << c.item;
        EXPECT_EQ(box.AddItem(Make(c.item)), c.admitted) << c.item;
    }
    // An instance is judged by its own property values.
    ItemPropertyList custom;
    // The list given to the constructor takes the place of the definition's values. This gun has
    // FireMode but no "Ammo", although its definition has both.
    custom.Add(Prop("FireMode", 2, 2));
    auto stripped = std::make_shared<SaveableItem>(Data("Gun"), 1, &custom);
    EXPECT_FALSE(ItemContainer("Box", 1, F::Storage, {}, {"Ammo"}).AllowsItem(stripped));
    // A null instance is refused even by a box without conditions.
    EXPECT_FALSE(ItemContainer("Box", 1, F::Storage).AllowsItem(std::shared_ptr<SaveableItem>()));
}

// The cap applies to the whole container, not to each slot. With a stack size of 30 and 25 held,
// asking for 10 places 5, and two further free slots make no difference.
TEST_F(ContainerTest, AddingByNameStacksUpToOneStackSizePerContainer) {
    struct Step {
        const char* name;
        // `returned` is the number of units really placed, not the number left over.
        int amount, returned;
    };
    struct Case {
        const char* what;
        int slots;
        std::vector<Step> steps;
        const char* counted;
        int total;
    };
    const Case cases[] = {
        {"25 held, then 10 more",
         3,
         {{"Rounds", 25, 25}, {"Rounds", 10, 5}, {"Rounds", 10, 0}},
         "Rounds",
         30},
        {"one big add is capped", 2, {{"Rounds", 45, 30}}, "Rounds", 30},
        {"small stacks", 2, {{"Shells", 3, 3}, {"Shells", 3, 2}}, "Shells", 5},
        {"non-stacking: one per container", 3, {{"Gun", 1, 1}, {"Gun", 1, 0}, {"Gun", 4, 0}}, "Gun", 1},
        {"nothing asked", 2, {{"Rounds", 0, 0}, {"Rounds", -4, 0}}, "Rounds", 0},
        {"unknown name", 2, {{"Nothing", 5, 0}}, "Nothing", 0},
        {"full of other items", 1, {{"Knife", 1, 1}, {"Rounds", 5, 0}}, "Rounds", 0},
        {"beside another item", 2, {{"Knife", 1, 1}, {"Rounds", 7, 7}, {"Rounds", 3, 3}}, "Rounds", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemContainer box("Box", c.slots, F::AmmoPouch);
        // The steps share one box, so each result depends on the ones before it.
        for (const auto& s : c.steps)
            EXPECT_EQ(box.AddItem(s.name, s.amount), s.returned) << s.name << " " << s.amount;
        EXPECT_EQ(box.GetItemCount(c.counted), c.total);
    }
    ItemContainer weapons("Holster", 2, F::Hotbar, {"Weapons"});
    EXPECT_EQ(weapons.AddItem("Rounds", 5), 0);  // refused by category
    EXPECT_EQ(weapons.AddItem(&Data("Rounds"), 5), 0);
}

// The selected slot is tried first, after being brought into range: 99 becomes 3 in a box of four,
// and -5 becomes 0. If it is taken, the search starts again from slot 0, so selecting 1 with 0 and
// 1 occupied gives 2.
TEST_F(ContainerTest, SingleUnitsPreferTheSelectedSlot) {
    struct Case {
        int selected;
        std::vector<int> occupied;
        int expectedSlot;
    };
    const Case cases[] = {
        {2, {}, 2},  {1, {1}, 0},  {1, {0, 1}, 2}, {99, {}, 3},  // beyond the last: the last slot first
        {-5, {}, 0}, {99, {3}, 0},
    };
    for (const auto& c : cases) {
        ItemContainer box("Box", 4, F::Storage);
        for (int i : c.occupied) box.Item(i)->SetItem(Make("Knife"));
        box.SelectedSlot = c.selected;
        auto gun = Make("Gun");
        int taken = 0;
        ASSERT_TRUE(box.AddItem(gun, &taken));
        EXPECT_EQ(taken, 1);
        EXPECT_EQ(box.GetPositionOfItem(gun), c.expectedSlot) << "selected " << c.selected;
    }
    ItemContainer full("Box", 1, F::Storage);
    full.Item(0)->SetItem(Make("Knife"));
    EXPECT_TRUE(full.ContainerIsFull());
    EXPECT_FALSE(full.AddItem(Make("Gun")));
    // A container without slots counts as full, so adding to it fails instead of reaching for a
    // slot.
    EXPECT_TRUE(ItemContainer("None", 0, F::Storage).ContainerIsFull());
    EXPECT_FALSE(ItemContainer("None", 0, F::Storage).AddItem(Make("Gun")));
}

// A stack that only partly fits keeps the rest instead of losing it.
TEST_F(ContainerTest, AStackThatPartlyFitsKeepsTheRemainder) {
    struct Case {
        int held, offered;
        bool taken;
        // `units` is what the container took, `left` is the count on the offered instance
        // afterwards, and `total` is what the container then holds.
        int units, left, total;
    };
    const Case cases[] = {
        {26, 12, true, 4, 8, 30},   // only 4 fit: 8 stay on the offered instance
        {0, 12, true, 12, 12, 12},  // all fit: the offered instance is not placed, so it keeps its count
        {30, 12, false, 0, 12, 30},
    };
    for (const auto& c : cases) {
        ItemContainer pouch("Pouch", 3, F::AmmoPouch);
        if (c.held) pouch.AddItem("Rounds", c.held);
        auto offered = Make("Rounds", c.offered);
        // Starts at a value no add can report, so the refused row proves that 0 is written even
        // when nothing is taken.
        int units = -1;
        EXPECT_EQ(pouch.AddItem(offered, &units), c.taken) << c.held;
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(offered->CurrentStackSize(), c.left);
        EXPECT_EQ(pouch.GetItemCount("Rounds"), c.total);
        // Stackable units are moved by count into the container's own stack, so the offered object
        // itself is not inside even when everything fitted.
        EXPECT_FALSE(pouch.ContainsItem(offered));
    }
    // New stacks carry clones of the offered instance's values, not the values themselves.
    ItemContainer rack("Rack", 2, F::Storage);
    auto gun = Make("Gun");
    // Sets the current value apart from the 12 it could have by default, so the check below shows
    // that the instance's value was carried over.
    gun->GetProperty("Ammo")->SetValue({3, 12});
    ItemPropertyList props = gun->Properties();
    EXPECT_EQ(rack.AddItem(&Data("Gun"), 1, &props), 1);
    auto placed = rack.Item(0)->Item();
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->GetProperty("Ammo")->Val().Current(), 3);
    // Different objects, so a later change to one gun's ammo does not show on the other.
    EXPECT_NE(placed->GetProperty("Ammo"), gun->GetProperty("Ammo"));
}

// Both directions return the units actually moved. Removal stops at what is held and empties the
// slot at zero; adding stops at the stack size, so 25 plus 10 moves 5. Zero or negative amounts
// move nothing.
TEST_F(ContainerTest, StacksGrowAndShrinkWithinTheirBounds) {
    struct Case {
        const char* what;
        int count;
        int removeAmount;
        int removed;
        int left;  // 0: the slot was emptied
    };
    const Case removals[] = {
        {"whole stack", 3, 3, 3, 0}, {"part of a stack", 5, 3, 3, 2},    {"more than held", 2, 9, 2, 0},
        {"nothing", 4, 0, 0, 4},     {"a negative amount", 4, -3, 0, 4},
    };
    for (const auto& c : removals) {
        auto slot = std::make_shared<ItemSlot>();
        slot->SetItem(Make("Rounds", c.count));
        EXPECT_EQ(slot->RemoveFromStack(c.removeAmount), c.removed) << c.what;
        EXPECT_EQ(slot->HasItem(), c.left > 0) << c.what;
        // An emptied slot has no item to ask for its count.
        if (c.left > 0) EXPECT_EQ(slot->Item()->CurrentStackSize(), c.left) << c.what;
    }
    struct AddCase {
        const char* item;
        int count, amount, added, after;
    };
    const AddCase adds[] = {
        {"Rounds", 25, 10, 5, 30},
        {"Rounds", 30, 1, 0, 30},
        {"Rounds", 10, -4, 0, 10},
        {"Gun", 1, 3, 0, 1},
    };
    for (const auto& c : adds) {
        auto slot = std::make_shared<ItemSlot>();
        slot->SetItem(Make(c.item, c.count));
        EXPECT_EQ(slot->AddToStack(c.amount), c.added) << c.item << " " << c.amount;
        EXPECT_EQ(slot->Item()->CurrentStackSize(), c.after);
    }
    // An empty slot has no stack to change, so both calls report 0.
    EXPECT_EQ(std::make_shared<ItemSlot>()->AddToStack(3), 0);
    EXPECT_EQ(std::make_shared<ItemSlot>()->RemoveFromStack(3), 0);
}

TEST_F(ContainerTest, RemovingByNameWalksTheSlotsInOrder) {
    ItemContainer pouch("Pouch", 4, F::AmmoPouch);
    // SetItem allows 2 and 4 shells side by side, 6 in all, which AddItem would have stopped at 5.
    pouch.Item(0)->SetItem(Make("Shells", 2));
    pouch.Item(1)->SetItem(Make("Knife"));
    pouch.Item(2)->SetItem(Make("Shells", 4));
    // Two units come from slot 0, which is emptied, and the third from slot 2, leaving 3. The
    // knife between them is passed over.
    EXPECT_EQ(pouch.RemoveItem("Shells", 3), 3);
    EXPECT_FALSE(pouch.Item(0)->HasItem());
    EXPECT_EQ(pouch.Item(2)->Item()->CurrentStackSize(), 3);
    EXPECT_EQ(pouch.RemoveItem("Shells", 10), 3);
    EXPECT_EQ(pouch.GetItemCount("Shells"), 0);
    EXPECT_EQ(pouch.RemoveItem("Knife", 0), 0);
    // This pointer keeps the knife alive after the slot lets go of it, so it can be looked for
    // again.
    auto knife = pouch.Item(1)->Item();
    EXPECT_TRUE(pouch.RemoveItem(knife));
    EXPECT_FALSE(pouch.RemoveItem(knife));
    EXPECT_EQ(pouch.GetPositionOfItem(knife), -1);
}

// Each level's relay is registered before anyone else listens, so one change runs the whole chain
// (value -> item -> slot -> container) synchronously and the outermost listener hears first.
TEST_F(ContainerTest, OneChangeNotifiesEveryLevelOnceInChainOrder) {
    struct Counts {
        int value = 0, property = 0, stack = 0, slot = 0, container = 0;
        std::vector<std::string> order;
    };
    struct Case {
        const char* what;
        std::function<void(ItemContainer&, SaveableItem&)> change;
        // `property` is expected of both the value and the item event, `slotAndContainer` of both
        // outer levels.
        int property, stack, slotAndContainer;
    };
    // The last three rows are the special ones. A partial removal changes the stack once but is
    // heard twice by slot and container. Emptying the slot, or setting the same item again, raises
    // no stack event and is heard once.
    const Case cases[] = {
        {"SetValue",
         [](ItemContainer&, SaveableItem& i) {
             i.GetProperty("Ammo")->SetValue({5, 12});
         },
         1, 0, 1},
        {"AdjustValue",
         [](ItemContainer&, SaveableItem& i) { i.GetProperty("Ammo")->AdjustValue(-1, 0, 12); }, 1, 0, 1},
        {"stack write", [](ItemContainer&, SaveableItem& i) { i.SetCurrentStackSize(7); }, 0, 1, 1},
        {"AddToStack", [](ItemContainer& c, SaveableItem&) { c.Item(0)->AddToStack(2); }, 0, 1, 1},
        {"partial RemoveFromStack", [](ItemContainer& c, SaveableItem&) { c.Item(0)->RemoveFromStack(2); }, 0,
         1, 2},
        {"whole RemoveFromStack", [](ItemContainer& c, SaveableItem&) { c.Item(0)->RemoveFromStack(99); }, 0,
         0, 1},
        {"SetItem of the same item",
         [](ItemContainer& c, SaveableItem&) { c.Item(0)->SetItem(c.Item(0)->Item()); }, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemContainer box("Box", 2, F::Storage);
        ItemPropertyList props;
        // Rounds stack, and the added "Ammo" value gives the same item a property to change, so
        // one setup serves every row.
        props.Add(Prop("Ammo", 12, 12));
        box.Item(0)->SetItem(std::make_shared<SaveableItem>(Data("Rounds"), 10, &props));
        // Valid only until the change runs: the row that removes the whole stack can release the
        // item, so nothing below touches it.
        SaveableItem& item = *box.Item(0)->Item();
        Counts n;
        item.GetProperty("Ammo")->Changed.AddListener([&](const std::shared_ptr<ItemProperty::Value>&) {
            ++n.value;
            n.order.push_back("value");
        });
        item.PropertyChanged.AddListener([&](const std::shared_ptr<ItemProperty::Value>&) {
            ++n.property;
            n.order.push_back("item");
        });
        item.StackChanged.AddListener([&] {
            ++n.stack;
            n.order.push_back("item");
        });
        box.Item(0)->Changed.AddListener([&](const std::shared_ptr<ItemSlot>& s) {
            EXPECT_EQ(s, box.Item(0));
            ++n.slot;
            n.order.push_back("slot");
        });
        box.Changed.AddListener([&](const std::shared_ptr<ItemSlot>& s) {
            EXPECT_EQ(s, box.Item(0));
            ++n.container;
            n.order.push_back("container");
        });
        c.change(box, item);
        EXPECT_EQ(n.value, c.property);
        EXPECT_EQ(n.property, c.property);
        EXPECT_EQ(n.stack, c.stack);
        EXPECT_EQ(n.slot, c.slotAndContainer);
        EXPECT_EQ(n.container, c.slotAndContainer);
        // Order is checked only where one inner event leads to one outer event. For SetValue, the
        // value calls the item's relay first, that calls the slot's, and that the container's. The
        // test's listeners are therefore reached while the calls unwind: container, slot, item,
        // value.
        if (c.property + c.stack == 1 && c.slotAndContainer == 1) {
            std::vector<std::string> expected{"container", "slot", "item"};
            if (c.property) expected.push_back("value");
            EXPECT_EQ(n.order, expected);
        }
    }
}

TEST_F(ContainerTest, AFailingListenerDoesNotStopTheChange) {
    ItemContainer box("Box", 2, F::Storage);
    box.Changed.AddListener(
        [](const std::shared_ptr<ItemSlot>&) { throw std::runtime_error("broken panel"); });
    // Has to exist before AddItem, because the listener throws during that call. The exception
    // ends up in the log and does not reach the caller.
    eng::LogCapture log;
    auto gun = Make("Gun");
    EXPECT_TRUE(box.AddItem(gun));
    EXPECT_TRUE(box.ContainsItem(gun));
    EXPECT_TRUE(log.Contains("broken panel"));
}

TEST_F(ContainerTest, DescriptionsAreFilledWithThePropertyValues) {
    auto gun = Make("Gun");
    gun->GetProperty("Ammo")->SetValue({7, 12});
    eng::LogCapture log;
    struct Case {
        int index;
        const char* text;
    };
    // The first entry names its type so that the list has an element type; the plain braces after
    // it convert to that. Indexes -1 and 3 lie outside the descriptions and give an empty text.
    for (const Case c : {Case{0, "Rounds 7, mode 2"}, {1, ""}, {2, "Plain text"}, {-1, ""}, {3, ""}})
        EXPECT_EQ(gun->GetDescription(c.index), c.text) << c.index;
    EXPECT_EQ(
        log.Count("[SavableItem] - You tried to access a property through the item description, but the "
                  "property doesn't exist. The item name is: Gun"),
        1);

    struct FormatCase {
        const char* text;
        std::optional<std::string> result;
    };
    const std::vector<std::string> args{"12", "two"};
    // Doubled braces stand for literal ones, so "{{0}} {0}" gives "{0} 12", and whatever follows a
    // colon is ignored. An index beyond the arguments, a brace without its partner or a
    // non-numeric index yields no result at all, not a partly filled text. Percent signs have no
    // meaning.
    const FormatCase formats[] = {
        {"{0}/{1}", "12/two"}, {"{{0}} {0}", "{0} 12"}, {"{1:F2}", "two"},
        {"{2}", std::nullopt}, {"{0", std::nullopt},    {"0}", std::nullopt},
        {"{x}", std::nullopt}, {"%s %n", "%s %n"},      {"", ""},
    };
    for (const auto& f : formats) EXPECT_EQ(Tavrin::ItemText::Format(f.text, args), f.result) << f.text;
}

TEST_F(ContainerTest, AnInstanceWhoseDefinitionIsGoneIsRefusedNotFollowed) {
    // The instances and the filled slot must be made while the catalogue still knows their names.
    auto gun = Make("Gun");
    auto rounds = Make("Rounds", 5);
    auto slot = std::make_shared<ItemSlot>();
    slot->SetItem(rounds);
    ItemDatabase::SetDefault(std::make_shared<ItemDatabase>());  // renamed or removed from the catalogue
    // The instance does not hold on to its old definition: the lookup goes to the current default
    // database and finds nothing there.
    EXPECT_EQ(gun->Data(), nullptr);
    EXPECT_FALSE(ItemContainer("Box", 2, F::Storage).AllowsItem(gun));
    // The stack holds 5 of 30, so there would be room, but without a definition the slot adds
    // nothing.
    EXPECT_EQ(slot->AddToStack(3), 0);
    EXPECT_EQ(gun->GetDescription(0), "");
    eng::LogCapture log;
    gun->RestoreAfterLoading();
    EXPECT_TRUE(log.Contains("No item with the name Gun was found in the database!"));
    // Having no database at all is reported differently from having one that lacks the name.
    ItemDatabase::SetDefault(nullptr);
    gun->RestoreAfterLoading();
    EXPECT_TRUE(log.Contains("The item database provided is null!"));
}

// Counts are kept between 1 and the stack size: 0 and -3 become 1, 31 rounds become 30, and a gun
// is held as 1 whatever was asked.
TEST_F(ContainerTest, ANewInstanceClampsItsCountAndClonesItsValues) {
    struct Case {
        const char* item;
        int asked, count;
    };
    for (const Case c : {Case{"Rounds", 0, 1},
                         {"Rounds", -3, 1},
                         {"Rounds", 31, 30},
                         {"Rounds", 17, 17},
                         {"Gun", 4, 1},
                         {"Broken", 5, 1}})
        EXPECT_EQ(Make(c.item, c.asked)->CurrentStackSize(), c.count) << c.item << " " << c.asked;
    ItemContainer box("Box", 2, F::Storage);
    EXPECT_EQ(box.AddItem("Broken", 3), 1);  // held as one, like any item that does not stack
    EXPECT_EQ(box.AddItem("Broken", 3), 0);
    auto gun = Make("Gun");
    // Compares pointers: the instance has its own copy, so firing one gun cannot change the values
    // in the catalogue.
    EXPECT_NE(gun->GetProperty("Ammo"), Data("Gun").Properties()[0]);
    std::shared_ptr<ItemProperty::Value> found;
    EXPECT_TRUE(gun->FindProperty("FireMode", found));
    EXPECT_FLOAT_EQ(found->Val().Current(), 2);
    EXPECT_FALSE(gun->FindProperty("Heal", found));
    // `found` still held FireMode from the search above, so a failed search must clear it and not
    // leave the old result behind.
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(gun->HasProperty("ammo"));
}

}  // namespace
}  // namespace items_test
