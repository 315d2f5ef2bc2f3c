/*
 * Loads the test room once for each listed item, puts that item on the hotbar and counts heap
 * allocations while the engine and console run frame by frame. A first warm-up lets the item reach
 * the hands, a use follows, and a second warm-up lets its effects pass before counting starts. A
 * failed ASSERT ends the whole test, so the items after it are not tried.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentItem.h"
#include "game/items/Inventory.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"
#include "support/CountingAllocator.h"

namespace Tavrin {
namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kCountedFrames = 300;

// Holding an item in the test room, its delayed sounds and camera forces played and its use ended,
// must not touch the heap in a steady frame. The flashlight's beam stays lit and flickers meanwhile.
TEST(HeldItemAllocationTest, ASteadyFrameWithAHeldItemMakesNoHeapAllocations) {
    const char* items[] = {"Flashlight", "Pistol"};
    for (const char* name : items) {
        // The same seed and a new engine for each item keep one item's run from shaping the next
        // one's.
        eng::Random::Seed(3);
        eng::Engine engine;
        eng::Console console(engine);
        eng::Screen::SetSize(1280, 720);
        eng::Audio::UseDevice(false);
        ASSERT_TRUE(engine.Scenes().Load("TestRoom"));
        Player* player = eng::GameObject::Find("Player")->GetComponent<Player>();
        ASSERT_NE(player, nullptr);
        const ItemData* data = ItemDatabase::Default()->GetItemData(name);
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(player->Inventory()->AddItem(std::make_shared<SaveableItem>(*data, 1),
                                                 ItemContainerFlags::Hotbar));
        auto frame = [&] {
            engine.Step(eng::Console::kFrameDelta);
            console.FrameDone();
        };
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
        EquipmentItem* held = player->ActiveEquipmentItem.Get().get();
        ASSERT_NE(held, nullptr);
        ASSERT_EQ(held->gameObject().Name(), std::string("FP ") + name);
        player->UseOnce.Try();
        // These 120 frames are not counted: whatever the use allocates falls here, before the
        // steady stretch.
        for (int i = 0; i < kWarmUpFrames; ++i) frame();

        std::size_t total = 0;
        int frames = 0;
        test::AllocationCounter::TraceStacks(std::getenv("GLOAMWICK_ALLOC_TRACE") != nullptr);
        for (int i = 0; i < kCountedFrames; ++i) {
            // A new counter for each frame covers the frame call alone and lets the failure
            // message tell how many frames allocated, not just the sum.
            test::AllocationCounter counter;
            frame();
            if (counter.Count() > 0) ++frames;
            total += counter.Count();
        }
        test::AllocationCounter::TraceStacks(false);
        EXPECT_EQ(total, 0u) << name << ": " << frames << " of " << kCountedFrames << " frames allocated";
    }
}

}  // namespace
}  // namespace Tavrin
