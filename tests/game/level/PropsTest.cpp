/*
 * Checks what each kind of prop does when interact is pressed: pickups, doors, drawers, digit
 * chests, the generator switch and the escape door. Tests arm a prop through the fixture, press
 * once or repeatedly, and then read the manager's counts, the escape door's flags, the objects
 * themselves and the recorded interface calls. Many of them press a second time, because a prop
 * may still be armed after it has done its work and must not act or charge the player twice. Where
 * movement matters, the test steps simulated time and compares positions, angles or animation
 * states.
 */
#include <algorithm>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextMesh.h"
#include "game/world/ChestBox.h"
#include "game/world/ChestOfDrwers.h"
#include "game/world/DoorNormal.h"
#include "game/world/DoorSlider.h"
#include "game/world/DrawerRandom.h"
#include "tests/game/level/LevelFixture.h"

// The string is the type name used in the scene text of both LevelScene and RayScene, so changing
// it means changing those as well.
ENG_REGISTER_TYPE(level_test::RecordingInterface, "LevelTestInterface");

namespace level_test {
namespace {

// Each row is loaded separately and pressed three times: once to take the item, once with whatever
// is left armed, and once with the same name and target armed again by hand. The last press shows
// that the pickup itself refuses, not just that the name was cleared.
TEST_F(LevelTest, CollectablesAreTakenOnceOnly) {
    // The armed name outlives the collectable unless the pickup disarms it: each press after the
    // first must change nothing.
    struct Case {
        const char* itemName;
        const char* target;
        const char* hidden;  // what disappears
        // Counts and flags are both read as an int, so one pair of checks, 0 before and 1 after,
        // serves every row.
        std::function<int(LevelTest&)> taken;
    };
    const Case cases[] = {
        {"DoorKey", "/Chest/Drawer1/DoorKey", "/Chest/Drawer1/DoorKey",
         [](LevelTest& t) { return t.manager->doorKeyCount; }},
        {"AccessCard", "/Chest/Drawer2/AccessCard", "/Chest/Drawer2/AccessCard",
         [](LevelTest& t) { return t.manager->sliderDoorAccessCardCount; }},
        {"SpecialKey", "/Chest/Drawer3/SpecialKey", "/Chest/Drawer3/SpecialKey",
         [](LevelTest& t) { return t.manager->specialKeyCount; }},
        {"MainDoorKey", "/MainDoorKeyHolder/MainDoorKey", "/MainDoorKeyHolder",
         [](LevelTest& t) { return int(t.Escape()->mainDoorKeyCollected); }},
        {"GeneratorDoorKey", "/GeneratorKeyHolder/GeneratorDoorKey", "/GeneratorKeyHolder",
         [](LevelTest& t) { return int(t.Escape()->generatorKeyCollected); }},
        {"axe", "/DrawerRandom/Tray/axe", "/DrawerRandom/Tray/axe",
         [](LevelTest& t) { return int(t.Escape()->axeCollected); }},
        {"DoorLockCode", "/Chest_Main/DoorLockCode", "/Chest_Main/DoorLockCode",
         [](LevelTest& t) { return t.manager->collectedNumberCount; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemName);
        Load();
        // For the two holder keys this is the parent, since the pickup hides the holder and not
        // the key inside it.
        eng::GameObject* hidden = Object(c.hidden);
        ASSERT_NE(hidden, nullptr);
        EXPECT_EQ(c.taken(*this), 0);
        Press(c.itemName, c.target);
        EXPECT_EQ(c.taken(*this), 1);
        EXPECT_FALSE(hidden->ActiveSelf());
        EXPECT_EQ(manager->interactionItemName, "") << "a taken collectable stays armed";
        EXPECT_EQ(ui->prompts.back(), "");
        PressAgain();
        // The ray cannot see it any more, but its target may still be armed by an old prompt.
        Press(c.itemName, c.target);
        EXPECT_EQ(c.taken(*this), 1);
    }
    // The icons follow the keys: one reveal for one special key.
    Load();
    Press("SpecialKey", "/Chest/Drawer3/SpecialKey");
    Press("SpecialKey", "/Chest/Drawer3/SpecialKey");
    EXPECT_EQ(ui->Calls("SetKey"), std::vector<std::string>{"SetKey 0"});
}

// Follows one door through refusal, opening and closing, then does the same for the card door up
// to its opening animation.
TEST_F(LevelTest, KeyAndCardDoorsSpendOneEachAndOpenOnce) {
    Load();
    auto* door = Object("/DoorNormal")->GetComponent<DoorNormal>();
    auto* doorAnim = Object("/DoorNormal")->GetComponent<eng::Animator>();
    Press("DoorNormal", "/DoorNormal");
    EXPECT_FALSE(door->IsOpen()) << "no key, no door";
    EXPECT_FALSE(doorAnim->IsTriggerSet("open"));
    // A refusal leaves the door armed, so the player can press again once the key is found.
    EXPECT_EQ(manager->interactionItemName, "DoorNormal");

    // Two keys are given so that spending one leaves 1; with a single key, a second charge could
    // not be told from a refusal.
    manager->UpdateDoorKeyCount(2);
    Press("DoorNormal", "/DoorNormal");
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(manager->doorKeyCount, 1);
    EXPECT_EQ(ui->Calls("ShowDoorKeyCount"),
              (std::vector<std::string>{"ShowDoorKeyCount 2", "ShowDoorKeyCount 1"}));
    EXPECT_EQ(door->gameObject().Name(), "DoorNormalOpened");
    EXPECT_FALSE(door->gameObject().GetComponent<eng::BoxCollider>()->Enabled());
    EXPECT_EQ(manager->interactionItemName, "");
    EXPECT_EQ(ui->prompts.back(), "");
    // Opening renamed the door, so the path uses the new name while the old item name is armed on
    // purpose.
    Press("DoorNormal", "/DoorNormalOpened");
    EXPECT_EQ(manager->doorKeyCount, 1) << "an open door takes no second key";

    // The ghost's path stays blocked for a second, the follow-up animation plays after playTime.
    auto* scare = Object("/Scare")->GetComponent<eng::Animator>();
    // Time adds up from the opening press: 0.3 s is before playTime of 0.5, 0.7 s is past it, and
    // 1.2 s is past the one second for which the obstacle stays.
    Seconds(0.3f);
    EXPECT_NE(door->gameObject().GetComponent<eng::NavObstacle>(), nullptr);
    EXPECT_FALSE(scare->IsTriggerSet("play"));
    Seconds(0.4f);
    EXPECT_TRUE(scare->IsTriggerSet("play"));
    Seconds(0.5f);
    EXPECT_EQ(door->gameObject().GetComponent<eng::NavObstacle>(), nullptr);
    // Either state will do, as this check is about the door having started to move and not about
    // the clip's length.
    EXPECT_TRUE(doorAnim->IsInState("Opening") || doorAnim->IsInState("Opened"));

    // Closing has to bring the collider back, otherwise the shut door could be neither hit nor
    // blocked against.
    door->Close();
    EXPECT_TRUE(door->gameObject().GetComponent<eng::BoxCollider>()->Enabled());

    auto* slider = Object("/Door_Slider")->GetComponent<DoorSlider>();
    Press("Door_Slider", "/Door_Slider");
    EXPECT_FALSE(slider->IsOpen()) << "no card, no door";
    EXPECT_EQ(ui->prompts.back(), "Door_Slider");
    Press("AccessCard", "/Chest/Drawer2/AccessCard");
    Press("Door_Slider", "/Door_Slider");
    EXPECT_TRUE(slider->IsOpen());
    EXPECT_EQ(manager->sliderDoorAccessCardCount, 0);
    EXPECT_FALSE(slider->gameObject().GetComponent<eng::BoxCollider>()->Enabled());
    EXPECT_EQ(ui->prompts.back(), "") << "the door clears the name the dispatch then shows";
    Frames(2);
    EXPECT_TRUE(slider->gameObject().GetComponent<eng::Animator>()->IsInState("Opening"));
}

// Covers two separate props: the chest, where one drawer moves while the others stay, and the
// single drawer that is placed at one of two markers on start.
TEST_F(LevelTest, DrawersToggleAndTheRandomDrawerGoesToAMarker) {
    Load();
    auto* chest = Object("/Chest")->GetComponent<ChestOfDrwers>();
    auto* anim = Object("/Chest")->GetComponent<eng::Animator>();
    Press("Drawer2", "/Chest/Drawer2");
    EXPECT_TRUE(chest->door2Open);
    EXPECT_FALSE(chest->door1Open);
    EXPECT_EQ(ui->prompts.back(), "Drawer2");
    // 0.6 s is 36 frames, enough for the drawer to finish its slide to 0.35.
    Seconds(0.6f);
    EXPECT_NEAR(Object("/Chest/Drawer2")->transform().LocalPosition().z, 0.35f, 1e-3f);
    EXPECT_NEAR(Object("/Chest/Drawer1")->transform().LocalPosition().z, 0, 1e-3f);
    // Works without arming again because a drawer, unlike a pickup, stays armed and toggles.
    PressAgain();
    EXPECT_FALSE(chest->door2Open);
    EXPECT_TRUE(anim->IsTriggerSet("door2Close"));
    Seconds(0.6f);
    EXPECT_NEAR(Object("/Chest/Drawer2")->transform().LocalPosition().z, 0, 1e-3f);

    auto* drawer = Object("/DrawerRandom")->GetComponent<DrawerRandom>();
    // The index chooses the marker path below, so a value other than 0 or 1 stops the test here.
    ASSERT_GE(drawer->possibleRandomNum, 0);
    ASSERT_LT(drawer->possibleRandomNum, 2);
    const eng::Vector3 marker =
        Object(drawer->possibleRandomNum == 0 ? "/Markers/M0" : "/Markers/M1")->transform().Position();
    // Compared exactly: the drawer is expected at the marker's own position, either z 5 or z 3,
    // and no longer at its authored z 0.
    EXPECT_EQ(drawer->transform().Position(), marker);
    Press("Drawer", "/DrawerRandom");
    Seconds(0.7f);
    EXPECT_NEAR(Object("/DrawerRandom/Tray")->transform().LocalPosition().z, 0.4f, 1e-3f);
}

// Collects 4, 7, 2 and 9 in that order. The first three fill the slots, while the fourth only
// raises the count.
TEST_F(LevelTest, DigitsFillThreeSlotsAndAFourthIsStoredNowhere) {
    Load();
    auto* code = Object("/Chest_Main")->GetComponent<ChestBox>();
    EXPECT_GE(code->randomCode, ChestBox::kMinCode);
    EXPECT_LE(code->randomCode, ChestBox::kMaxCode);
    EXPECT_EQ(Object("/NumberChest1/chestBoxNumber")->GetComponent<eng::TextMesh>()->text, "4");
    // This chest has no authored digit, so the test checks the range and that the text shows the
    // same number.
    const int drawn = Object("/DrawnChest")->GetComponent<ChestBox>()->randomNumber;
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 9);
    EXPECT_EQ(Object("/DrawnChest/chestBoxNumber")->GetComponent<eng::TextMesh>()->text,
              std::to_string(drawn));

    auto* mainDoor = Object("/MainDoor")->GetComponent<eng::Animator>();
    Press("chestBoxNumber", "/NumberChest1");
    Press("chestBoxNumber", "/NumberChest1");
    EXPECT_EQ(manager->collectedNumberCount, 1) << "a chest yields its digit once";
    EXPECT_FALSE(Object("/NumberChest1/chestBoxNumber")->ActiveSelf());
    Press("chestBoxNumber", "/NumberChest2");
    Press("MainDoor", "/MainDoor");
    EXPECT_FALSE(mainDoor->IsTriggerSet("open")) << "two digits do not open the main door";
    // The lock code acts as the third digit: it brings Chest_Main's 2 and also reveals the chest's
    // code on its lid.
    Press("DoorLockCode", "/Chest_Main/DoorLockCode");
    EXPECT_EQ(Object("/Chest_Main/Lid/CodeText")->GetComponent<eng::TextMesh>()->text,
              std::to_string(code->randomCode));
    Press("chestBoxNumber", "/NumberChest3");
    EXPECT_EQ(manager->collectedNumberCount, 4);
    EXPECT_EQ(manager->firstNumber, 4);
    EXPECT_EQ(manager->secondNumber, 7);
    EXPECT_EQ(manager->thirdNumber, 2) << "the fourth digit overwrote the third";
    // Three calls for four pickups, so the fourth digit is not shown either.
    EXPECT_EQ(ui->Calls("ShowNumber"),
              (std::vector<std::string>{"ShowNumber 1 4", "ShowNumber 2 7", "ShowNumber 3 2"}));
    // The count is 4 here and 3 in the dispatch table, and the door opens for both, so extra
    // digits must not lock it.
    Press("MainDoor", "/MainDoor");
    EXPECT_TRUE(mainDoor->IsTriggerSet("open"));
}

TEST_F(LevelTest, PropsSoundWhenTheyMoveAndNotWhenTheyRefuse) {
    Load();
    // Turns the recorded plays into "source clip" strings, so one comparison covers who made a
    // sound, which one it was and the order.
    auto clips = [] {
        std::vector<std::string> out;
        for (const auto& play : eng::Audio::Recorded()) out.push_back(play.source + " " + play.clip);
        return out;
    };
    // Drops anything recorded while the scene loaded, leaving only sounds caused by the presses.
    eng::Audio::ClearRecorded();
    Press("DoorNormal", "/DoorNormal");
    EXPECT_EQ(clips(), std::vector<std::string>{}) << "a locked door makes no opening sound";
    Press("Drawer1", "/Chest/Drawer1");
    PressAgain();
    // The count is set directly, which gives the door its key without a pickup in between.
    manager->doorKeyCount = 1;
    Press("DoorNormal", "/DoorNormal");
    // The door's source is its old name even though the press renames it to DoorNormalOpened.
    EXPECT_EQ(clips(),
              (std::vector<std::string>{"/Chest sounds/drawer_open.wav", "/Chest sounds/drawer_close.wav",
                                        "/DoorNormal sounds/door_open.wav"}));
}

TEST_F(LevelTest, TheDoorCodeStaysWithinItsRange) {
    Load();
    auto* chest = Object("/Chest_Main")->GetComponent<ChestBox>();
    // Low starts high and high starts low, so that the draws pull both towards the real extremes.
    int low = 10000, high = 0;
    for (int i = 0; i < 40000; ++i) {
        // Calling OnStart again draws a new code on the same chest, which is much quicker than
        // reloading the scene.
        chest->OnStart();
        low = std::min(low, chest->randomCode);
        high = std::max(high, chest->randomCode);
    }
    // Equality with both limits is stricter than a range check: it also fails if a limit can never
    // be drawn.
    EXPECT_EQ(low, ChestBox::kMinCode);
    EXPECT_EQ(high, ChestBox::kMaxCode);
    EXPECT_EQ(chest->randomNumber, 2) << "an authored digit is kept";
}

TEST_F(LevelTest, MainChestTakesOneSpecialKeyOnce) {
    Load();
    auto* chest = Object("/Chest_Main")->GetComponent<ChestBox>();
    Press("Chest_Main", "/Chest_Main");
    EXPECT_FALSE(chest->IsOpen());
    // The second key is there to expose a double charge. With only one key, a repeated press would
    // be refused for lack of keys and hide the mistake.
    manager->specialKeyCount = 2;
    Press("Chest_Main", "/Chest_Main");
    EXPECT_TRUE(chest->IsOpen());
    EXPECT_EQ(manager->specialKeyCount, 1);
    EXPECT_EQ(ui->Calls("HideKey"), std::vector<std::string>{"HideKey 1"});
    EXPECT_FALSE(chest->gameObject().GetComponent<eng::BoxCollider>()->Enabled());
    PressAgain();
    EXPECT_EQ(manager->specialKeyCount, 1) << "the armed chest must not eat the second key";
}

TEST_F(LevelTest, LockAndPlankNeedTheirToolFirstAndGoOnce) {
    Load();
    // The pointers are taken first because using the tool renames both objects, after which the
    // old paths find nothing.
    eng::GameObject* lock = Object("/EscapeDoor/lock");
    eng::GameObject* plank = Object("/EscapeDoor/plank");
    Press("lock", "/EscapeDoor/lock");
    Press("plank", "/EscapeDoor/plank");
    // A RigidBody is what lets the object fall, so its absence means the lock is still fastened.
    EXPECT_EQ(lock->GetComponent<eng::RigidBody>(), nullptr) << "a lock before its key stays";
    EXPECT_EQ(plank->GetComponent<eng::RigidBody>(), nullptr);
    EXPECT_EQ(lock->Name(), "lock");
    EXPECT_FALSE(Escape()->keyUsed);
    EXPECT_FALSE(Escape()->axeUsed);

    Press("MainDoorKey", "/MainDoorKeyHolder/MainDoorKey");
    Press("axe", "/DrawerRandom/Tray/axe");
    Press("lock", "/EscapeDoor/lock");
    PressAgain();
    Press("plank", "/EscapeDoor/plank");
    PressAgain();
    // Counts the bodies instead of asking for one, since a second press that added another would
    // otherwise go unnoticed.
    EXPECT_EQ(lock->GetComponents<eng::RigidBody>().size(), 1u);
    EXPECT_EQ(plank->GetComponents<eng::RigidBody>().size(), 1u);
    EXPECT_EQ(lock->Name(), "lockObj");
    EXPECT_EQ(plank->Name(), "axeCollected");
    EXPECT_TRUE(Escape()->keyUsed);
    EXPECT_TRUE(Escape()->axeUsed);
    const float before = lock->transform().Position().y;
    Seconds(0.5f);
    // Half a second of free fall is over a metre, so 0.3 leaves room for the way the engine steps
    // it.
    EXPECT_LT(lock->transform().Position().y, before - 0.3f) << "the freed lock drops";
}

// The lever turns gradually to 30 degrees. It is sampled at 0.3 s, where it must be between the
// ends, and at 0.7 s, where it must have arrived.
TEST_F(LevelTest, TheGeneratorSwitchedTwiceTurnsOnce) {
    Load();
    eng::GameObject* lever = Object("/generatorSwitch");
    Press("generatorSwitch", "/generatorSwitch");
    EXPECT_TRUE(Escape()->generatedSwitchedOff);
    EXPECT_FALSE(Object("/EscapeDoor/electricity")->ActiveSelf());
    Seconds(0.3f);
    const float halfway = lever->transform().EulerAngles().z;
    EXPECT_GT(halfway, 5);
    EXPECT_LT(halfway, 25);
    Seconds(0.4f);
    EXPECT_NEAR(lever->transform().EulerAngles().z, 30, 0.01f);

    // Put back by hand: a second switch-off must not turn it again.
    lever->transform().SetEulerAngles({0, 0, 0});
    PressAgain();
    // As long as the whole first turn was given, so a second turn would have reached 30 by now.
    Seconds(0.7f);
    EXPECT_NEAR(lever->transform().EulerAngles().z, 0, 0.01f);
}

// Presses the door before each of the six steps and expects a refusal each time, then once more
// after the last step. The steps are ordered so that each tool comes before its use: key before
// lock, axe before plank.
TEST_F(LevelTest, TheEscapeDoorOpensOnTheFirstPressAfterTheSixthStep) {
    Load();
    auto* door = Object("/EscapeDoor")->GetComponent<eng::Animator>();
    const std::function<void()> steps[] = {
        [&] { Press("MainDoorKey", "/MainDoorKeyHolder/MainDoorKey"); },
        [&] { Press("lock", "/EscapeDoor/lock"); },
        [&] { Press("axe", "/DrawerRandom/Tray/axe"); },
        [&] { Press("plank", "/EscapeDoor/plank"); },
        [&] { Press("DoorLockCode", "/Chest_Main/DoorLockCode"); },
        [&] { Press("generatorSwitch", "/generatorSwitch"); },
    };
    int done = 0;
    for (const auto& step : steps) {
        Press("MainDoorEscape", "/EscapeDoor/LeftHinge/MainDoorLeft");
        EXPECT_FALSE(Escape()->EscapeDoorOpen()) << "after " << done << " steps";
        EXPECT_FALSE(door->IsTriggerSet("open"));
        EXPECT_TRUE(Object("/EscapeDoor/ChainBig")->ActiveSelf());
        step();
        ++done;
    }
    EXPECT_FALSE(Escape()->generatorKeyCollected) << "the generator key is not one of the six";
    // The refused presses used the left leaf; this one uses the right, so either leaf must open
    // the door.
    Press("MainDoorEscape", "/EscapeDoor/RightHinge/MainDoorRight");
    EXPECT_TRUE(Escape()->EscapeDoorOpen());
    EXPECT_FALSE(Object("/EscapeDoor/ChainBig")->ActiveSelf());
    EXPECT_FALSE(Object("/EscapeDoor/ChainSmall")->ActiveSelf());
    // 102 frames, enough for the hinge to complete its swing to 100 degrees.
    Seconds(1.7f);
    EXPECT_NEAR(Object("/EscapeDoor/RightHinge")->transform().LocalEulerAngles().y, 100, 0.1f);
}

TEST_F(LevelTest, TheGeneratorDoorNeedsItsKey) {
    Load();
    auto* anim = Object("/GeneratorDoor")->GetComponent<eng::Animator>();
    Press("GeneratorDoor", "/GeneratorDoor");
    EXPECT_FALSE(anim->IsTriggerSet("open"));
    Press("GeneratorDoorKey", "/GeneratorKeyHolder/GeneratorDoorKey");
    Press("GeneratorDoor", "/GeneratorDoor");
    // Waits for the opening clip to end, because the state must be Opened and not merely Opening.
    Seconds(1.3f);
    EXPECT_TRUE(anim->IsInState("Opened"));
}

}  // namespace
}  // namespace level_test
