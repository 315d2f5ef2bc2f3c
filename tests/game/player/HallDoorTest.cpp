#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/game/player/BodyTestRoom.h"

namespace Tavrin::body_test {
namespace {

class HallDoorTest : public BodyTestRoom {
protected:
    // A ray at chest height along the hall's axis through the doorway; the name of what it meets.
    static std::string ThroughTheDoorway() {
        eng::RayHit hit;
        if (!eng::Physics::Raycast(eng::Vector3(-1.5f, 1.2f, 0), eng::Vector3(1, 0, 0), &hit, 3)) return "";
        return hit.collider->gameObject().Name();
    }
};

// The test room's door is the model's Leaf turned by the animator on the model's root; the leaf's
// collider goes with it, so shut it stops a ray and the body, and opened again it lets both through.
TEST_F(HallDoorTest, TheModelDoorsLeafShutsAndFreesTheDoorway) {
    eng::GameObject* door = eng::GameObject::Find("HallDoor");
    ASSERT_NE(door, nullptr);
    eng::GameObject* root = door->FindPath("Door");
    eng::GameObject* leaf = door->FindPath("Door/Leaf");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(leaf->GetComponent<eng::BoxCollider>(), nullptr);
    auto* anim = root->GetComponent<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->controller);

    EXPECT_TRUE(anim->IsInState("Opened"));
    EXPECT_EQ(ThroughTheDoorway(), "") << "the door stands open";

    anim->SetTrigger("close");
    Seconds(1.5f);
    ASSERT_TRUE(anim->IsInState("Closed"));
    EXPECT_EQ(ThroughTheDoorway(), "Leaf") << "shut";
    Place({-2, 0, 0}, 90);
    player->MoveInput.Set(eng::Vector2(0, 1));
    Seconds(2);
    player->MoveInput.Set(eng::Vector2(0));
    EXPECT_LT(Feet().x, -0.2f) << "the body stays in the west hall";

    anim->SetTrigger("open");
    Seconds(1.5f);
    ASSERT_TRUE(anim->IsInState("Opened"));
    Place({-2, 0, 0}, 90);
    EXPECT_EQ(ThroughTheDoorway(), "") << "opened again";
    player->MoveInput.Set(eng::Vector2(0, 1));
    Seconds(2);
    player->MoveInput.Set(eng::Vector2(0));
    EXPECT_GT(Feet().x, 1) << "through the doorway";
}

}  // namespace
}  // namespace Tavrin::body_test
