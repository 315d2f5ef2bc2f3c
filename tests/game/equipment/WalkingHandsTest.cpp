#include "EquipmentFixture.h"
#include "engine/core/Transform.h"
#include "game/equipment/EquipmentPhysicsHandler.h"

namespace Tavrin::equipment_test {
namespace {

// The real player walking with the flashlight: the movement's state and steps reach the hands,
// which take the walk pose and bob; standing again they come back to the idle pose.
TEST_F(EquipmentTest, WalkingMovesTheHands) {
    ASSERT_TRUE(inventory->AddItem(Make("Flashlight"), ItemContainerFlags::Hotbar));
    Seconds(1);
    EquipmentPhysicsHandler* motion = handler->PhysicsHandler();
    ASSERT_NE(motion, nullptr);
    ASSERT_NE(motion->Profile(), nullptr) << "the flashlight carries a motion profile";
    EXPECT_EQ(motion->CurrentState(), EquipmentPhysicsHandler::State::Idle);
    int steps = 0;
    player->MoveCycleEnded.AddListener(Delegate<void()>([&steps] { ++steps; }));
    float lowest = 0, highest = 0;
    for (int i = 0; i < 100; ++i) {
        player->MoveInput.Set(eng::Vector2(0, 1));
        Frames(1);
        const float y = motion->Pivot()->LocalPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_EQ(motion->CurrentState(), EquipmentPhysicsHandler::State::Walk);
    EXPECT_GT(steps, 1);
    EXPECT_GT(highest - lowest, 1e-4f) << "the hands bob with the steps";
    for (int i = 0; i < 100; ++i) {
        player->MoveInput.Set(eng::Vector2(0));
        Frames(1);
    }
    EXPECT_EQ(motion->CurrentState(), EquipmentPhysicsHandler::State::Idle);
}

}  // namespace
}  // namespace Tavrin::equipment_test
