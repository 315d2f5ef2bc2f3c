/*
 * Runs the real ray together with the interact button, where the other level tests arm props by
 * hand. The view slides sideways from lane to lane, a few frames let the ray arm what it meets,
 * and CheckInteraction then acts on it. One test walks through a key pickup, a refused lock, the
 * lock's key and the lock again, checking the prompt along the way.
 */
#include "engine/core/Transform.h"
#include "game/world/RaycastDetect.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

// The view looks along +z at props standing 1.5 m ahead, one per lane.
std::string RayScene() {
    // The lanes are at x 0, 3 and 6, with targets at the view's height of 1.6 so a level ray meets
    // them.
    std::string objects = R"(
  {"name": "Managers", "components": [{"type": "Tavrin::GameManager"}, {"type": "LevelTestInterface"}]},
  {"name": "Player", "layer": 8, "components": [{"type": "Tavrin::Player"}],
   "children": [{"name": "View", "position": [0, 1.6, 0], "components": [{"type": "RaycastDetect"}]}]},
  {"name": "EscapeDoor", "components": [{"type": "ExitDoorSetup", "lockObj": {"ref": "/lock"}}]},
  {"name": "DoorKey", "position": [0, 1.6, 1.5], "components": [{"type": "eng::BoxCollider", "size": [0.2, 0.2, 0.2]}]},
  {"name": "lock", "position": [3, 1.6, 1.5], "components": [{"type": "eng::BoxCollider", "size": [0.2, 0.2, 0.2]}]},
  {"name": "KeyHolder", "position": [6, 1.6, 1.5],
   "children": [{"name": "MainDoorKey", "components": [{"type": "eng::BoxCollider", "size": [0.2, 0.2, 0.2]}]}]})";
    return R"({"name": "Ray", "objects": [)" + objects + "]}";
}

class LevelRayTest : public LevelTest {
public:
    // Moves the view without turning it, then steps three frames so the ray can pick up the new
    // lane.
    void Face(float x) {
        Object("/Player/View")->transform().SetPosition({x, 1.6f, 0});
        Frames(3);
    }
};

TEST_F(LevelRayTest, WhatTheRayArmsTheButtonCarriesOutOnce) {
    Load(RayScene());
    Face(0);
    EXPECT_EQ(manager->interactionItemName, "DoorKey");
    EXPECT_EQ(ui->prompts.back(), "Door Key");
    manager->CheckInteraction();
    EXPECT_EQ(manager->doorKeyCount, 1);
    Frames(3);  // nothing in reach now: the ray keeps what was armed, which the pickup cleared
    manager->CheckInteraction();
    EXPECT_EQ(manager->doorKeyCount, 1);

    Face(3);
    EXPECT_EQ(ui->prompts.back(), "Locked");
    // Without its key the lock refuses, so the flag stays false.
    manager->CheckInteraction();
    EXPECT_FALSE(Escape()->keyUsed);
    Face(6);
    manager->CheckInteraction();
    EXPECT_TRUE(Escape()->mainDoorKeyCollected);
    Face(3);
    EXPECT_EQ(ui->prompts.back(), "Use Lock") << "the prompt follows the flag on the next step";
    manager->CheckInteraction();
    EXPECT_TRUE(Escape()->keyUsed);
    Frames(3);
    EXPECT_EQ(ui->prompts.back(), "") << "the used lock is renamed out of the ray's table";
}

}  // namespace
}  // namespace level_test
