#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Screen.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/world/GhostController.h"
#include "support/CountingAllocator.h"

namespace Tavrin {
namespace {

// What the player does while the frames are counted, and what shows that it happened.
struct Activity {
    const char* name;
    const char* scene;
    std::optional<eng::Vector3> place;  // feet put here before the warm-up
    float forward = 0;                  // the Vertical axis held
    float lookPerFrame = 0;             // mouse pixels to the right each frame
    const char* expect = nullptr;       // a console expect line that holds afterwards
    float minPath = 0;                  // metres the feet travel over the counted frames
    bool ghostChases = false;           // the level's ghost runs at the player all along
};

void PrintTo(const Activity& a, std::ostream* os) {
    *os << a.name;
}

const Activity kActivities[] = {
    {"standing at the spawn point", "TestRoom", std::nullopt},
    // The door key's prompt shows: the interaction search and the level ray find something.
    {"facing the door key", "TestRoom", eng::Vector3(-1.2f, 0, -4.5f), 0, 0,
     "expect /Player/ViewRoot/CameraRig/Camera.RaycastDetect.LastArmedItemName \"DoorKey\""},
    // Walking in a tight circle in the middle of the west hall: controller sweeps against the floor.
    {"walking in a circle", "TestRoom", eng::Vector3(-6, 0, 0), 1, 12, nullptr, 10},
    // The level: the ghost chases the player, who waits behind the shut office door.
    {"the level with the ghost chasing", "InGame_Gloamwick2", eng::Vector3(14.0f, 0, 3.2f), 0, 0, nullptr, 0,
     true},
    // The engine's sandbox: an interface canvas with texts and images, no player.
    {"the sandbox as it stands", "Sandbox", std::nullopt},
};

constexpr int kWarmUpFrames = 180;
constexpr int kCountedFrames = 600;

class SteadyFrameAllocationTest : public ::testing::TestWithParam<Activity> {};

// The headless game's frame (what the app's loop runs) must not touch the heap once the scene has
// settled: every frame that does is listed with its count.
TEST_P(SteadyFrameAllocationTest, MakesNoHeapAllocations) {
    const Activity& activity = GetParam();
    eng::Random::Seed(3);
    eng::Engine engine;
    eng::Console console(engine);
    eng::Screen::SetSize(1280, 720);
    eng::Audio::UseDevice(false);
    ASSERT_TRUE(engine.Scenes().Load(activity.scene));
    eng::GameObject* player = eng::GameObject::Find("Player");
    if (activity.place || activity.minPath > 0) ASSERT_NE(player, nullptr);
    if (activity.place) player->transform().SetPosition(*activity.place);
    auto feet = [&] { return player ? player->transform().Position() : eng::Vector3(0); };
    if (activity.forward != 0) eng::Input::Feed().SetAxis("Vertical", activity.forward);

    auto frame = [&] {
        if (activity.lookPerFrame != 0) eng::Input::Feed().AddLook(activity.lookPerFrame, 0);
        engine.Step(eng::Console::kFrameDelta);
        console.FrameDone();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();

    std::vector<std::size_t> counts(kCountedFrames, 0);
    // GLOAMWICK_ALLOC_TRACE=1 writes the stack of each allocation counted below to stderr.
    const bool trace = std::getenv("GLOAMWICK_ALLOC_TRACE") != nullptr;
    test::AllocationCounter::TraceStacks(trace);
    float path = 0;
    for (int i = 0; i < kCountedFrames; ++i) {
        const eng::Vector3 before = feet();
        {
            test::AllocationCounter counter;
            frame();
            counts[static_cast<size_t>(i)] = counter.Count();
        }
        path += glm::length(feet() - before);
    }

    test::AllocationCounter::TraceStacks(false);

    std::size_t total = 0, worst = 0;
    int frames = 0;
    std::string listed;
    for (int i = 0; i < kCountedFrames; ++i) {
        const std::size_t n = counts[static_cast<size_t>(i)];
        if (n == 0) continue;
        total += n;
        worst = std::max(worst, n);
        if (++frames <= 12) listed += " frame " + std::to_string(i) + ": " + std::to_string(n) + ";";
    }
    EXPECT_EQ(total, 0u) << activity.name << ": " << frames << " of " << kCountedFrames
                         << " frames allocated, " << total << " allocations in all, at most " << worst
                         << " in one frame ("
                         << (test::AllocationCounter::CountsMalloc() ? "malloc and new" : "new only")
                         << " counted);" << listed << " GLOAMWICK_ALLOC_TRACE=1 shows where";
    ASSERT_EQ(eng::GameObject::Find("Player"), player) << activity.name << ": the scene changed";
    EXPECT_GE(path, activity.minPath) << activity.name;
    if (activity.expect) EXPECT_TRUE(console.Execute(activity.expect)) << activity.name;
    if (activity.ghostChases) {
        auto* ghost = eng::FindFirst<GhostController>();
        ASSERT_NE(ghost, nullptr);
        ASSERT_NE(ghost->Animator(), nullptr);
        EXPECT_EQ(ghost->Animator()->GetCurrentStateName(0), "run") << activity.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrameAllocationTest, ::testing::ValuesIn(kActivities),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace Tavrin
