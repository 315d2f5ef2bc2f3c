/*
 * Loads levels whose objects lack links, markers, components or whole managers, and checks that
 * the game logs a warning naming the gap and carries on. BrokenScene builds most of these levels;
 * its two switches drop the escape door or the interface. The tests then send item presses through
 * Press, or call the manager directly, and search the captured warnings for the expected text. A
 * LogCapture has to exist before the action it observes, and is cleared between stages so that an
 * earlier warning cannot satisfy a later check.
 */
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/DoorNormal.h"
#include "game/world/DrawerRandom.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

// A level whose props lack their links, markers and components.
std::string BrokenScene(bool withController = true, bool withInterface = true) {
    // The Crate carries nothing but a collider, which makes it a target that exists but has no
    // prop component. MainDoorKey sits at the root, so it has no parent to act as its holder.
    std::string objects = R"(
  {"name": "Managers", "components": [{"type": "Tavrin::GameManager"})" +
                          std::string(withInterface ? R"(, {"type": "LevelTestInterface"})" : "") + R"(]},
  {"name": "Player", "components": [{"type": "Tavrin::Player"}]},
  {"name": "Crate", "components": [{"type": "eng::BoxCollider"}]},
  {"name": "MainDoorKey", "components": [{"type": "eng::BoxCollider"}]},
  {"name": "DrawerRandom", "position": [3, 0, 4], "components": [{"type": "DrawerRandom"}],
   "children": [{"name": "axe", "components": [{"type": "eng::BoxCollider"}]}]},
  {"name": "DoorNormal", "components": [{"type": "DoorNormal"}]})";
    // The leading comma joins this object to the list above, so the JSON stays valid with or
    // without it.
    if (withController)
        objects += R"(,
  {"name": "EscapeDoor", "components": [{"type": "ExitDoorSetup"}], "children": [{"name": "plank"}]})";
    return R"({"name": "Broken", "objects": [)" + objects + "]}";
}

TEST_F(LevelTest, AnEscapeDoorWithoutItsLinksNamesThemAndKeepsGoing) {
    eng::LogCapture log;
    Load(BrokenScene());
    const std::string warnings = Warnings(log);
    // Checks the eight links separately, so a warning that stops at the first missing one would
    // fail here.
    for (const char* field : {"generatorSwitch", "generatorDoor", "mainDoorAnimator", "electricityDoor",
                              "plankObject", "lockObj", "chainBig", "chainSmall"})
        EXPECT_NE(warnings.find(std::string("/EscapeDoor: ") + field + " is not linked"), std::string::npos)
            << field << " in:\n"
            << warnings;

    log.Clear();
    ExitDoorSetup& escape = *Escape();
    // Progress is set by hand so that the presses below get as far as the missing links.
    escape.generatorKeyCollected = escape.mainDoorKeyCollected = escape.axeCollected = true;
    Press("GeneratorDoor", "/Crate");
    Press("generatorSwitch", "/Crate");
    Press("lock", "/Crate");
    Press("plank", "/EscapeDoor/plank");
    // The last door needs its own set of flags, set after the earlier presses. With these in
    // place, what keeps it shut is the absent animator.
    escape.keyUsed = escape.axeUsed = escape.doorLockCodeCollected = true;
    Press("MainDoorEscape", "/Crate");
    EXPECT_TRUE(escape.generatedSwitchedOff) << "the switch counts even without a lever to turn";
    EXPECT_FALSE(escape.EscapeDoorOpen()) << "no animator, no open door";
    // Taken after the log was cleared, so these texts must come from the presses and not from
    // loading.
    const std::string later = Warnings(log);
    for (const char* missing : {"no generatorDoor with an Animator", "no generatorSwitch to turn",
                                "no electricityDoor to switch off", "no lockObj to open",
                                "no plankObject to break", "no mainDoorAnimator"})
        EXPECT_NE(later.find(missing), std::string::npos) << missing << " in:\n" << later;
}

TEST_F(LevelTest, ARandomDrawerWithoutMarkersStaysAndSaysSo) {
    eng::LogCapture log;
    Load(BrokenScene());
    EXPECT_NE(Warnings(log).find("/DrawerRandom: no possibleRandomPositions"), std::string::npos)
        << Warnings(log);
    // The drawer keeps the position given in the scene text, as there is no marker to move it to.
    EXPECT_EQ(Object("/DrawerRandom")->transform().Position(), eng::Vector3(3, 0, 4));
    log.Clear();
    Press("Drawer", "/DrawerRandom");
    Press("axe", "/DrawerRandom/axe");
    EXPECT_NE(Warnings(log).find("no drawer animator"), std::string::npos) << Warnings(log);
    EXPECT_NE(Warnings(log).find("no axe linked"), std::string::npos) << Warnings(log);
}

TEST_F(LevelTest, ATargetWithoutItsPropComponentIsNamedAndNothingHappens) {
    // Pairs a pressed item name with the component looked for on its target. Several names share
    // one component, and the pairing is not always obvious: "axe" needs a DrawerRandom and
    // "DoorLockCode" a ChestBox.
    const struct {
        const char* itemName;
        const char* component;
    } rows[] = {
        {"Drawer1", "ChestOfDrwers"},     {"Drawer2", "ChestOfDrwers"},   {"Drawer3", "ChestOfDrwers"},
        {"Door_Slider", "DoorSlider"},    {"DoorNormal", "DoorNormal"},   {"Chest_Main", "ChestBox"},
        {"Chest_Gold", "ChestBoxNormal"}, {"chestBoxNumber", "ChestBox"}, {"MainDoor", "MainDoor"},
        {"Drawer", "DrawerRandom"},       {"axe", "DrawerRandom"},        {"DoorLockCode", "ChestBox"},
    };
    // The scene is loaded once for the whole table, so the checks after the loop cover the
    // combined effect of all the presses.
    Load(BrokenScene());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.itemName);
        // A fresh capture for each row keeps one row's warning from passing for the next.
        eng::LogCapture log;
        Press(row.itemName, "/Crate");
        EXPECT_NE(Warnings(log).find(std::string("/Crate has no ") + row.component), std::string::npos)
            << Warnings(log);
        log.Clear();
        // The second press gives no target at all, which has to end in a different warning and not
        // in a null access.
        Press(row.itemName);
        EXPECT_NE(Warnings(log).find("without"), std::string::npos) << "no target: " << Warnings(log);
    }
    // Collecting would hide the object, raise the number count or set a flag; none of that may
    // follow from a press on the wrong target.
    EXPECT_TRUE(Object("/Crate")->ActiveSelf());
    EXPECT_EQ(manager->collectedNumberCount, 0);
    EXPECT_FALSE(Escape()->axeCollected);
    EXPECT_FALSE(Escape()->doorLockCodeCollected);
}

TEST_F(LevelTest, AKeyWithoutItsHolderOrControllerStaysWhereItIs) {
    eng::LogCapture log;
    // Leaves out the EscapeDoor, and with it the level's ExitDoorSetup.
    Load(BrokenScene(false));
    Press("MainDoorKey", "/MainDoorKey");
    EXPECT_NE(Warnings(log).find("/MainDoorKey has no parent"), std::string::npos) << Warnings(log);
    EXPECT_TRUE(Object("/MainDoorKey")->ActiveSelf());
    log.Clear();
    for (const char* itemName : {"plank", "lock", "generatorSwitch", "GeneratorDoor", "MainDoorEscape"}) {
        Press(itemName, "/Crate");
        // The log is not cleared inside this loop, but the quoted item name in the expected text
        // ties each warning to its own press.
        EXPECT_NE(Warnings(log).find(std::string("\"") + itemName + "\": the level has no ExitDoorSetup"),
                  std::string::npos)
            << Warnings(log);
    }
}

TEST_F(LevelTest, TheLevelRunsWithoutAnInterface) {
    eng::LogCapture log;
    Load(BrokenScene(true, false));
    EXPECT_EQ(ui, nullptr);
    EXPECT_NE(Warnings(log).find("no interface manager"), std::string::npos) << Warnings(log);
    EXPECT_EQ(manager->dayCount, 1);
    manager->UpdateDoorKeyCount(1);
    EXPECT_EQ(manager->doorKeyCount, 1) << "the count lives in the manager, not in the interface";
    // Starting from day 1, four calls reach day 5, the fifth makes the offer and the sixth repeats
    // it. That takes the manager through both the day display and the offer with no interface to
    // call.
    for (int i = 0; i < 6; ++i) manager->SetPlayerPosition();
    // Accepting and then closing the offer covers both answers; the second one ends the game.
    manager->WatchVideoSuccess();
    manager->CloseWatchVideo();
    EXPECT_TRUE(manager->gameFinished);
}

TEST_F(LevelTest, ADoorWithoutAGameManagerStaysShut) {
    eng::LogCapture log;
    // Loads its own text because BrokenScene always includes a GameManager. The assertion stops
    // the test on a failed load, since the door is dereferenced without a check below.
    ASSERT_TRUE(engine.Scenes().LoadFromText(
        R"({"name": "NoManager", "objects": [{"name": "DoorNormal", "components": [{"type": "DoorNormal"}]}]})",
        "no-manager.json"));
    Frames(1);
    auto* door = eng::GameObject::Find("DoorNormal")->GetComponent<DoorNormal>();
    // Calls the door directly, not through Press, so the refusal must come from the door itself.
    door->OpenDoor();
    EXPECT_FALSE(door->IsOpen());
    EXPECT_NE(Warnings(log).find("no game manager"), std::string::npos) << Warnings(log);
}

}  // namespace
}  // namespace level_test
