/*
 * Arms one prop name after another and presses interact, checking that the game manager's dispatch
 * runs the action belonging to that name. The main test is a table: a row gives a name, a target
 * path, a setup that meets the action's precondition and a check of its effect. The scene is
 * loaded afresh for each row, so counts and flags from one row cannot satisfy the next. Rows
 * without a check stand for names with no action and compare a text snapshot of the level from
 * before and after the press. A second test shows that the armed target decides which prop acts.
 */
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/ChestBox.h"
#include "game/world/ChestOfDrwers.h"
#include "game/world/DoorNormal.h"
#include "game/world/DoorSlider.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

// Everything the dispatch can change, as one line, to show that a row changed only what it should.
std::string Snapshot(LevelTest& t, Tavrin::GameManager& m, ExitDoorSetup& e) {
    std::string s = fmt::format("keys {} cards {} special {} digits {} {}{}{}{} | ", m.doorKeyCount,
                                m.sliderDoorAccessCardCount, m.specialKeyCount, m.collectedNumberCount,
                                m.firstNumber, m.secondNumber, m.thirdNumber, m.dayCount);
    // fmt writes bools as words, so untouched flags read as a run of seven "false"; only their
    // order here tells them apart in a failure message.
    s += fmt::format("flags {}{}{}{}{}{}{} open {} | ", e.generatorKeyCollected, e.mainDoorKeyCollected,
                     e.generatedSwitchedOff, e.axeCollected, e.doorLockCodeCollected, e.keyUsed, e.axeUsed,
                     e.EscapeDoorOpen());
    // These paths are dereferenced without a null check, so each must exist when the snapshot is
    // taken. The two key holders are listed instead of their keys because taking such a key hides
    // the holder.
    for (const char* path : {"/Chest/Drawer1/DoorKey", "/Chest/Drawer2/AccessCard",
                             "/Chest/Drawer3/SpecialKey", "/MainDoorKeyHolder", "/GeneratorKeyHolder",
                             "/DrawerRandom/Tray/axe", "/Chest_Main/DoorLockCode", "/EscapeDoor/electricity"})
        s += t.Object(path)->ActiveSelf() ? "1" : "0";
    s += fmt::format(" drawers {}{}{}", t.Object("/Chest")->GetComponent<ChestOfDrwers>()->door1Open,
                     t.Object("/Chest")->GetComponent<ChestOfDrwers>()->door2Open,
                     t.Object("/Chest")->GetComponent<ChestOfDrwers>()->door3Open);
    for (const char* path : {"/Chest", "/DoorNormal", "/Door_Slider", "/DrawerRandom", "/Chest_Main",
                             "/Chest_Gold", "/MainDoor", "/GeneratorDoor", "/EscapeDoor"}) {
        eng::GameObject* o = t.Object(path);
        // Object finds props by their current name, so a door that opening has renamed, as
        // DoorNormal becomes DoorNormalOpened, is written as gone.
        if (!o) {
            s += " gone";
            continue;
        }
        const auto* anim = o->GetComponent<eng::Animator>();
        for (const char* trigger : {"open", "door1Open", "door2Open", "door3Open", "doorOpen"})
            if (anim && anim->IsTriggerSet(trigger)) s += fmt::format(" {}:{}", path, trigger);
    }
    return s;
}

TEST_F(LevelTest, EachArmedNameCarriesOutItsOwnRowAndNothingElse) {
    using Check = std::function<bool(LevelTest&)>;
    using Setup = std::function<void(LevelTest&)>;
    auto none = [](LevelTest&) {};
    // Builds a check that a trigger is set. The pointers are captured by value because the
    // parameters are gone once the lambda is returned, and the object is looked up at call time
    // because each row loads a new scene.
    auto trig = [](const char* path, const char* trigger) {
        return [=](LevelTest& t) {
            return t.Object(path)->GetComponent<eng::Animator>()->IsTriggerSet(trigger);
        };
    };
    struct Row {
        const char* itemName;
        const char* target;
        Setup setup;
        Check done;  // the row's own effect
    };
    const Row rows[] = {
        {"Drawer1", "/Chest/Drawer1", none, trig("/Chest", "door1Open")},
        {"Drawer2", "/Chest/Drawer2", none, trig("/Chest", "door2Open")},
        {"Drawer3", "/Chest/Drawer3", none, trig("/Chest", "door3Open")},
        {"Door_Slider", "/Door_Slider", [](LevelTest& t) { t.manager->sliderDoorAccessCardCount = 1; },
         [](LevelTest& t) { return t.manager->sliderDoorAccessCardCount == 0; }},
        {"DoorNormal", "/DoorNormal", [](LevelTest& t) { t.manager->doorKeyCount = 1; },
         [](LevelTest& t) { return t.manager->doorKeyCount == 0; }},
        {"AccessCard", "/Chest/Drawer2/AccessCard", none,
         [](LevelTest& t) { return t.manager->sliderDoorAccessCardCount == 1; }},
        {"Chest_Main", "/Chest_Main", [](LevelTest& t) { t.manager->specialKeyCount = 1; },
         [](LevelTest& t) { return t.manager->specialKeyCount == 0; }},
        {"Chest_Gold", "/Chest_Gold", none, trig("/Chest_Gold", "open")},
        {"chestBoxNumber", "/NumberChest2", none,
         [](LevelTest& t) { return t.manager->collectedNumberCount == 1 && t.manager->firstNumber == 7; }},
        {"MainDoor", "/MainDoor", [](LevelTest& t) { t.manager->collectedNumberCount = 3; },
         trig("/MainDoor", "open")},
        {"SpecialKey", "/Chest/Drawer3/SpecialKey", none,
         [](LevelTest& t) { return t.manager->specialKeyCount == 1; }},
        {"DoorKey", "/Chest/Drawer1/DoorKey", none,
         [](LevelTest& t) { return t.manager->doorKeyCount == 1; }},
        {"Drawer", "/DrawerRandom", none, trig("/DrawerRandom", "open")},
        {"axe", "/DrawerRandom/Tray/axe", none, [](LevelTest& t) { return t.Escape()->axeCollected; }},
        {"plank", "/EscapeDoor/plank", [](LevelTest& t) { t.Escape()->axeCollected = true; },
         [](LevelTest& t) { return t.Escape()->axeUsed; }},
        {"generatorSwitch", "/generatorSwitch", none,
         [](LevelTest& t) { return t.Escape()->generatedSwitchedOff; }},
        {"MainDoorKey", "/MainDoorKeyHolder/MainDoorKey", none,
         [](LevelTest& t) { return t.Escape()->mainDoorKeyCollected; }},
        {"GeneratorDoorKey", "/GeneratorKeyHolder/GeneratorDoorKey", none,
         [](LevelTest& t) { return t.Escape()->generatorKeyCollected; }},
        {"GeneratorDoor", "/GeneratorDoor", [](LevelTest& t) { t.Escape()->generatorKeyCollected = true; },
         trig("/GeneratorDoor", "open")},
        {"lock", "/EscapeDoor/lock", [](LevelTest& t) { t.Escape()->mainDoorKeyCollected = true; },
         [](LevelTest& t) { return t.Escape()->keyUsed; }},
        {"DoorLockCode", "/Chest_Main/DoorLockCode", none,
         [](LevelTest& t) {
             // The code pickup has two effects: it sets the escape flag and also counts as a
             // collected digit, so both are checked.
             return t.Escape()->doorLockCodeCollected && t.manager->collectedNumberCount == 1;
         }},
        {"MainDoorEscape", "/EscapeDoor/LeftHinge/MainDoorLeft",
         [](LevelTest& t) {
             ExitDoorSetup& e = *t.Escape();
             // These are the six flags the escape door asks for; generatorKeyCollected is left out
             // because the door opens without it.
             e.mainDoorKeyCollected = e.generatedSwitchedOff = e.axeCollected = e.doorLockCodeCollected =
                 e.keyUsed = e.axeUsed = true;
         },
         [](LevelTest& t) { return t.Escape()->EscapeDoorOpen(); }},
        // Names with no action.
        {"electricity", "/EscapeDoor/electricity", none, nullptr},
        {"doorLock", "/EscapeDoor/doorLock", none, nullptr},
        {"", "/Chest", none, nullptr},
        {"Sofa", "/Chest", none, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.itemName);
        Load();
        // Setup must follow Load, since it writes to the manager and escape door of the scene just
        // loaded.
        row.setup(*this);
        const std::string before = Snapshot(*this, *manager, *Escape());
        // The effect must be absent before the press, or the check afterwards would prove nothing.
        if (row.done) EXPECT_FALSE(row.done(*this));
        // The capture starts after loading, so only messages from the press are examined.
        eng::LogCapture log;
        Press(row.itemName, row.target);
        EXPECT_TRUE(log.Contains(std::string("name ") + row.itemName));
        EXPECT_EQ(Warnings(log), "");
        // A nullptr check makes an empty std::function, which tests as false and selects the
        // snapshot comparison.
        if (row.done)
            EXPECT_TRUE(row.done(*this));
        else
            EXPECT_EQ(Snapshot(*this, *manager, *Escape()), before);
    }
}

TEST_F(LevelTest, TheDispatchRunsOnTheArmedTargetNotTheFirstPropOfItsKind) {
    Load();
    // Both number chests have a child called chestBoxNumber, so the name alone is ambiguous. Digit
    // 7 belongs to NumberChest2, while NumberChest1, which comes first in the scene, holds 4.
    Press("chestBoxNumber", "/NumberChest2");
    EXPECT_EQ(manager->firstNumber, 7);
    EXPECT_FALSE(Object("/NumberChest1")->GetComponent<ChestBox>()->numberCollected);
}

}  // namespace
}  // namespace level_test
