/*
 * Supplies the scene, the recording interface and the test base class that the level tests share.
 * Load puts a JSON scene into the engine, finds the game manager and the interface in it and steps
 * one frame; after that a test arms props with Press and lets time pass with Frames or Seconds.
 * The manager's calls to its interface end up in two lists on RecordingInterface, which tests
 * compare with expected text. Load has to come first, because the pointers the other helpers use
 * are null until then and refer to the latest scene afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/flow/GameInterface.h"
#include "game/flow/GameManager.h"
#include "game/world/ExitDoorSetup.h"

namespace level_test {

// The level's interface as the game manager and the props see it, writing down every call.
class RecordingInterface : public eng::Component, public Tavrin::GameInterface {
public:
    // Prompts go to their own list, so tests can read the latest one with back() without skipping
    // over other interface calls.
    void SetInteractionText(const std::string& text) override { prompts.push_back(text); }
    void AttachToPlayer(Tavrin::Player* player) override {
        // A null player is written as "none", so a detached call can be told from one that passes
        // a player.
        calls.push_back(player ? "AttachToPlayer " + player->gameObject().Name() : "AttachToPlayer none");
    }
    void ShowDoorKeyCount(int count) override { calls.push_back(fmt::format("ShowDoorKeyCount {}", count)); }
    // Key icons are numbered from zero: the tests expect "SetKey 0" for the first special key and
    // "HideKey 1" when two keys become one.
    void SetKey(int keyNum) override { calls.push_back(fmt::format("SetKey {}", keyNum)); }
    void HideKey(int keyNum) override { calls.push_back(fmt::format("HideKey {}", keyNum)); }
    // Slots are numbered from one, so digit 4 in the first slot is recorded as "ShowNumber 1 4".
    void ShowNumber(int slot, int digit) override {
        calls.push_back(fmt::format("ShowNumber {} {}", slot, digit));
    }
    // fmt prints the bool as a word, giving "SkipIntroButton true" or "SkipIntroButton false"; the
    // panel calls below follow the same form.
    void SetSkipIntroButtonActive(bool active) override {
        calls.push_back(fmt::format("SkipIntroButton {}", active));
    }
    void ShowDay(const std::string& text) override { calls.push_back("ShowDay " + text); }
    void HideDay() override { calls.push_back("HideDay"); }
    void SetAddDayPanelActive(bool active) override {
        calls.push_back(fmt::format("AddDayPanel {}", active));
    }
    void SetGameOverPanelActive(bool active) override {
        calls.push_back(fmt::format("GameOverPanel {}", active));
    }
    void SetGameWinPanelActive(bool active) override {
        calls.push_back(fmt::format("GameWinPanel {}", active));
    }
    void FadeOutScreen() override { calls.push_back("FadeOutScreen"); }
    void FadeInScreen() override { calls.push_back("FadeInScreen"); }

    // The calls starting with `prefix`, in order.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 can only match at the start, so this is a prefix test.
        // "ShowNumber" picks out "ShowNumber 1 4", while a shorter "Show" would also gather the
        // door key counts and the days.
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // In call order. Nothing here clears the list; a test gets an empty one by loading a scene,
    // which brings a new interface component.
    std::vector<std::string> calls;
    // Read back() only after a prompt has been shown, as calling it on an empty vector is
    // undefined.
    std::vector<std::string> prompts;
};

// A building's worth of props in one room, each linked the way the level links them. Positions do not
// matter here: the tests arm props as the level ray would and press interact.
inline std::string LevelScene() {
    // Object names matter here: tests address props by path, and names such as Drawer1 or
    // chestBoxNumber are also what the dispatch is given. "LevelTestInterface" must match the name
    // under which RecordingInterface is registered. The number chests hold 4, 7 and 9 and
    // Chest_Main holds 2, all different, so a test can tell which prop filled a slot. DrawnChest
    // has no randomNumber and therefore draws one. DrawerRandom starts at z 0, away from both
    // markers at z 3 and 5, so its move can be seen. Renaming an object means changing the refs
    // and the test paths with it.
    return R"({"name": "LevelFixture", "objects": [
  {"name": "Managers", "components": [{"type": "Tavrin::GameManager",
      "hudCanvas": {"ref": "/Hud", "component": "eng::Canvas"},
      "joySktickCanvas": {"ref": "/Joystick", "component": "eng::Canvas"},
      "hudMain": {"ref": "/Hud/Main"},
      "mainCamera": {"ref": "/Player/View", "component": "eng::Camera"},
      "scene1": {"ref": "/Story/Scene1"}, "scene2": {"ref": "/Story/Scene2"},
      "Scene1Text": {"ref": "/Story/Scene1Text"}, "Scene2Text": {"ref": "/Story/Scene2Text"},
      "gameOverScene": {"ref": "/Story/GameOverScene"}},
    {"type": "LevelTestInterface"}]},
  {"name": "Hud", "components": [{"type": "eng::Canvas"}], "children": [{"name": "Main"}]},
  {"name": "Joystick", "components": [{"type": "eng::Canvas"}]},
  {"name": "Story", "children": [{"name": "Scene1"}, {"name": "Scene2"}, {"name": "Scene1Text"},
      {"name": "Scene2Text"}, {"name": "GameOverScene", "active": false}]},
  {"name": "Player", "tag": "Player", "layer": 8, "position": [0, 0, 0],
   "components": [{"type": "Tavrin::Player"}],
   "children": [{"name": "View", "position": [0, 1.6, 0], "components": [{"type": "eng::Camera"}]}]},
  {"name": "SpawnPoints", "position": [20, 0, 20], "components": [{"type": "Tavrin::PlayerSpawnPoints"}]},

  {"name": "Chest", "position": [2, 0, 0],
   "components": [{"type": "eng::Animator", "controller": {"asset": "animations/chest_of_drawers.controller.json"}},
                  {"type": "ChestOfDrwers"}, {"type": "eng::AudioSource"},
                  {"type": "PropSound", "openSound": {"asset": "sounds/drawer_open.wav"},
                   "closeSound": {"asset": "sounds/drawer_close.wav"}}],
   "children": [
     {"name": "Drawer1", "position": [0, 0.3, 0], "components": [{"type": "eng::BoxCollider", "size": [0.8, 0.2, 0.5]}],
      "children": [{"name": "DoorKey", "components": [{"type": "eng::BoxCollider", "size": [0.1, 0.1, 0.1]}]}]},
     {"name": "Drawer2", "position": [0, 0.6, 0], "components": [{"type": "eng::BoxCollider", "size": [0.8, 0.2, 0.5]}],
      "children": [{"name": "AccessCard", "components": [{"type": "eng::BoxCollider", "size": [0.1, 0.1, 0.1]}]}]},
     {"name": "Drawer3", "position": [0, 0.9, 0], "components": [{"type": "eng::BoxCollider", "size": [0.8, 0.2, 0.5]}],
      "children": [{"name": "SpecialKey", "components": [{"type": "eng::BoxCollider", "size": [0.1, 0.1, 0.1]}]}]}]},

  {"name": "DoorNormal", "position": [4, 0, 0],
   "components": [{"type": "eng::BoxCollider", "size": [1, 2, 0.1]},
                  {"type": "eng::NavObstacle", "size": [1, 2, 0.2]},
                  {"type": "eng::Animator", "controller": {"asset": "animations/door.controller.json"}},
                  {"type": "DoorNormal", "playTime": 0.5, "animationObject": {"ref": "/Scare"}},
                  {"type": "eng::AudioSource"}, {"type": "PropSound", "openSound": {"asset": "sounds/door_open.wav"}}],
   "children": [{"name": "Hinge"}]},
  {"name": "Scare", "components": [{"type": "eng::Animator"}]},
  {"name": "Door_Slider", "position": [6, 0, 0],
   "components": [{"type": "eng::BoxCollider", "size": [1, 2, 0.1]},
                  {"type": "eng::Animator", "controller": {"asset": "animations/slider_door.controller.json"}},
                  {"type": "DoorSlider"}],
   "children": [{"name": "Panel"}]},

  {"name": "Markers", "children": [{"name": "M0", "position": [8, 0, 3]}, {"name": "M1", "position": [8, 0, 5]}]},
  {"name": "DrawerRandom", "position": [8, 0, 0],
   "components": [{"type": "eng::BoxCollider", "size": [0.6, 0.2, 0.05]},
                  {"type": "eng::Animator", "controller": {"asset": "animations/drawer.controller.json"}},
                  {"type": "DrawerRandom",
                   "possibleRandomPositions": [{"ref": "/Markers/M0", "component": "eng::Transform"},
                                               {"ref": "/Markers/M1", "component": "eng::Transform"}],
                   "drawer": {"ref": "/DrawerRandom", "component": "eng::Animator"},
                   "axe": {"ref": "/DrawerRandom/Tray/axe"}}],
   "children": [{"name": "Tray", "children": [
       {"name": "axe", "components": [{"type": "eng::BoxCollider", "size": [0.4, 0.05, 0.1]}]}]}]},

  {"name": "Chest_Main", "position": [10, 0, 0],
   "components": [{"type": "eng::BoxCollider", "size": [0.8, 0.5, 0.5]},
                  {"type": "eng::Animator", "controller": {"asset": "animations/chest.controller.json"}},
                  {"type": "ChestBox", "randomNumber": 2, "setCode": true,
                   "codeNumberText": {"ref": "/Chest_Main/Lid/CodeText", "component": "eng::TextMesh"}}],
   "children": [{"name": "Lid", "children": [{"name": "CodeText", "components": [{"type": "eng::TextMesh"}]}]},
                {"name": "DoorLockCode", "components": [{"type": "eng::BoxCollider", "size": [0.2, 0.05, 0.2]}]}]},
  {"name": "Chest_Gold", "position": [12, 0, 0],
   "components": [{"type": "eng::BoxCollider", "size": [0.8, 0.5, 0.5]},
                  {"type": "eng::Animator", "controller": {"asset": "animations/chest.controller.json"}},
                  {"type": "ChestBoxNormal"}],
   "children": [{"name": "Lid"}]},
  {"name": "NumberChest1", "position": [14, 0, 0],
   "components": [{"type": "ChestBox", "randomNumber": 4,
                   "numberTxt": {"ref": "/NumberChest1/chestBoxNumber", "component": "eng::TextMesh"}}],
   "children": [{"name": "chestBoxNumber", "components": [{"type": "eng::TextMesh"},
                                                          {"type": "eng::BoxCollider", "size": [0.2, 0.2, 0.05]}]}]},
  {"name": "NumberChest2", "position": [15, 0, 0],
   "components": [{"type": "ChestBox", "randomNumber": 7,
                   "numberTxt": {"ref": "/NumberChest2/chestBoxNumber", "component": "eng::TextMesh"}}],
   "children": [{"name": "chestBoxNumber", "components": [{"type": "eng::TextMesh"},
                                                          {"type": "eng::BoxCollider", "size": [0.2, 0.2, 0.05]}]}]},
  {"name": "NumberChest3", "position": [16, 0, 0],
   "components": [{"type": "ChestBox", "randomNumber": 9,
                   "numberTxt": {"ref": "/NumberChest3/chestBoxNumber", "component": "eng::TextMesh"}}],
   "children": [{"name": "chestBoxNumber", "components": [{"type": "eng::TextMesh"},
                                                          {"type": "eng::BoxCollider", "size": [0.2, 0.2, 0.05]}]}]},
  {"name": "DrawnChest", "position": [17, 0, 0],
   "components": [{"type": "ChestBox", "numberTxt": {"ref": "/DrawnChest/chestBoxNumber", "component": "eng::TextMesh"}}],
   "children": [{"name": "chestBoxNumber", "components": [{"type": "eng::TextMesh"}]}]},
  {"name": "MainDoor", "position": [18, 0, 0],
   "components": [{"type": "eng::BoxCollider", "size": [1, 2, 0.1]},
                  {"type": "eng::Animator", "controller": {"asset": "animations/door.controller.json"}},
                  {"type": "MainDoor"}],
   "children": [{"name": "Hinge"}]},

  {"name": "GeneratorKeyHolder", "children": [{"name": "GeneratorDoorKey", "components": [{"type": "eng::BoxCollider", "size": [0.1, 0.1, 0.1]}]}]},
  {"name": "MainDoorKeyHolder", "children": [{"name": "MainDoorKey", "components": [{"type": "eng::BoxCollider", "size": [0.1, 0.1, 0.1]}]}]},
  {"name": "GeneratorDoor", "position": [22, 0, 0],
   "components": [{"type": "eng::BoxCollider", "size": [1, 2, 0.1]},
                  {"type": "eng::Animator", "controller": {"asset": "animations/door.controller.json"}}],
   "children": [{"name": "Hinge"}]},
  {"name": "generatorSwitch", "position": [24, 1, 0], "components": [{"type": "eng::BoxCollider", "size": [0.1, 0.3, 0.1]}]},
  {"name": "EscapeDoor", "position": [30, 0, 0],
   "components": [{"type": "eng::Animator", "controller": {"asset": "animations/escape_door.controller.json"}},
                  {"type": "ExitDoorSetup",
                   "generatorSwitch": {"ref": "/generatorSwitch"},
                   "generatorDoor": {"ref": "/GeneratorDoor"},
                   "mainDoorAnimator": {"ref": "/EscapeDoor", "component": "eng::Animator"},
                   "electricityDoor": {"ref": "/EscapeDoor/electricity"},
                   "plankObject": {"ref": "/EscapeDoor/plank"},
                   "lockObj": {"ref": "/EscapeDoor/lock"},
                   "chainBig": {"ref": "/EscapeDoor/ChainBig"},
                   "chainSmall": {"ref": "/EscapeDoor/ChainSmall"}}],
   "children": [
     {"name": "LeftHinge", "position": [-0.8, 0, 0], "children": [{"name": "MainDoorLeft", "components": [{"type": "eng::BoxCollider", "size": [0.8, 2, 0.1]}]}]},
     {"name": "RightHinge", "position": [0.8, 0, 0], "children": [{"name": "MainDoorRight", "components": [{"type": "eng::BoxCollider", "size": [0.8, 2, 0.1]}]}]},
     {"name": "electricity", "position": [0, 1, -0.5], "components": [{"type": "eng::BoxCollider", "size": [1.6, 2, 0.05]}]},
     {"name": "lock", "position": [0, 1, -0.1], "components": [{"type": "eng::BoxCollider", "size": [0.1, 0.15, 0.05]}]},
     {"name": "plank", "position": [0, 1.3, -0.1], "components": [{"type": "eng::BoxCollider", "size": [1.6, 0.15, 0.05]}]},
     {"name": "doorLock", "position": [0.3, 1.1, -0.1], "components": [{"type": "eng::BoxCollider", "size": [0.1, 0.1, 0.05]}]},
     {"name": "ChainBig"}, {"name": "ChainSmall"}]}
]})";
}

// The warnings a capture holds, one per line.
inline std::string Warnings(const eng::LogCapture& log) {
    // An empty result means nothing but Info lines were logged. Tests compare it with "" so that a
    // failure prints the offending messages.
    std::string out;
    // Every level other than Info is kept, so errors are reported together with warnings.
    for (const auto& line : log.Lines())
        if (line.level != eng::LogLevel::Info) out += line.text + "\n";
    return out;
}

// Base for the level tests. GoogleTest builds a new instance for each test, so the engine starts
// fresh each time, and a test may call Load again to start over within its own body. Objects and
// components belong to the loaded scene, so pointers taken from Object, manager or ui should be
// fetched again after another Load.
class LevelTest : public ::testing::Test {
public:
    // Loads a scene and makes it ready for presses. The ASSERT only leaves this function when
    // loading fails, so the caller carries on; Press checks manager for that reason.
    void Load(const std::string& scene = LevelScene()) {
        // Seeding comes before loading so that values drawn while the scene starts, such as
        // DrawnChest's digit or the random drawer's marker, are the same in each run.
        eng::Random::Seed(12);
        ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "level-fixture.json"));
        // Both lookups need the loaded scene, because the manager and the interface are components
        // in it.
        manager = Tavrin::GameManager::Instance();
        ui = eng::FindFirst<RecordingInterface>();
        // One frame lets the components start. Tests rely on this when they read drawn digits,
        // text and positions straight after Load.
        Frames(1);
    }
    void Frames(int n) {
        // A fixed step of a sixtieth of a second keeps timing independent of how fast the test
        // machine runs.
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    // Adds one half before the cast cuts off the fraction, which rounds to the nearest frame. 0.3
    // s becomes 18 frames and 1.7 s becomes 102, even if the float product lands slightly below
    // the whole number.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // Finds an object by its path from a scene root, or returns null. "/Chest/Drawer1/DoorKey"
    // matches the root Chest and leaves "Drawer1/DoorKey" for FindPath. Names are compared as they
    // are now, so a renamed prop must be asked for by its new name.
    eng::GameObject* Object(const std::string& path) {
        eng::Scene* scene = engine.Scenes().Active();
        for (auto& root : scene->Roots()) {
            const std::string name = "/" + root->Name();
            if (path == name) return root.get();
            // The added slash stops one root's name from matching the beginning of another:
            // "/Chest_Main/Lid" does not start with "/Chest/". If the child is not found, the
            // search goes on, in case a later root has the same name.
            if (path.rfind(name + "/", 0) == 0)
                if (eng::GameObject* found = root->FindPath(path.substr(name.size() + 1))) return found;
        }
        return nullptr;
    }
    // Arms the prop as the level ray does and presses interact.
    void Press(const std::string& itemName, const std::string& targetPath = "") {
        // Stops here if Load did not find a manager, instead of dereferencing null below.
        ASSERT_NE(manager, nullptr);
        manager->interactionItemName = itemName;
        // An empty path arms the name with no target at all, while a path that finds nothing fails
        // the next assertion and prints the path.
        manager->currentItem.Reset(targetPath.empty() ? nullptr : Object(targetPath));
        if (!targetPath.empty()) ASSERT_NE(manager->currentItem.get(), nullptr) << targetPath;
        // Name and target must both be in place before this call, as the dispatch works from the
        // pair.
        manager->CheckInteraction();
    }
    // Presses interact again with whatever is still armed.
    void PressAgain() { manager->CheckInteraction(); }

    // Asks for the instance on each call and does not store it, so the result follows a reload.
    ExitDoorSetup* Escape() { return ExitDoorSetup::Instance(); }

    // Holds the scenes that manager and ui point into.
    eng::Engine engine;
    // Not owned. Null until Load, and replaced by each later Load.
    Tavrin::GameManager* manager = nullptr;
    // Not owned. Found by type, so a scene used with these tests has to contain a
    // LevelTestInterface component if they read calls or prompts.
    RecordingInterface* ui = nullptr;
};

}  // namespace level_test
