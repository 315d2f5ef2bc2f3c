#include "EquipmentFixture.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/FirstPersonCamera.h"

namespace Tavrin::equipment_test {
namespace {

constexpr int kFirstPersonLayer = 10;

// Everything drawn of the hands, the arms and each held item is on the first-person layer, which the
// view camera alone draws over the world; the item hangs in the right hand.
TEST_F(EquipmentTest, TheHandsAreDrawnByTheViewCameraAlone) {
    eng::Camera* world = player->Camera()->Camera();
    eng::Camera* view = manager->ViewCamera();
    ASSERT_TRUE(world && view);
    EXPECT_FALSE(eng::LayerInMask(kFirstPersonLayer, world->cullingMask));
    EXPECT_EQ(view->cullingMask, 1 << kFirstPersonLayer);
    EXPECT_GT(view->depth, world->depth);
    EXPECT_EQ(view->clearFlags, eng::CameraClearFlags::DepthOnly)
        << "drawn over the world, never into its walls";
    for (const char* name : {"Pistol", "Flashlight", "Axe"}) {
        ASSERT_TRUE(player->EquipItem.Try(Make(name), true)) << name;
        Frames(2);
        EquipmentItem* item = handler->CurrentItem();
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->gameObject().Parent()->Name(), "Socket_R") << name;
        EXPECT_FLOAT_EQ(view->fieldOfView, item->FieldOfView()) << name;
        int drawn = 0;
        for (eng::MeshRenderer* r : handler->gameObject().GetComponentsInChildren<eng::MeshRenderer>(true)) {
            ++drawn;
            EXPECT_EQ(r->gameObject().Layer(), kFirstPersonLayer) << name << ": " << r->gameObject().Path();
        }
        EXPECT_GT(drawn, 1) << name << ": the arms and the item";
    }
}

}  // namespace
}  // namespace Tavrin::equipment_test
