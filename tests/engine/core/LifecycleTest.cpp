/*
 * Pins down when the engine calls the hooks of components, frame hooks and subsystems, and when
 * deferred work such as destruction takes effect. Recorder and the two subsystems append to one
 * shared list, which a test compares with the expected order after stepping the engine. The list
 * is cleared before each test, and again within a test where only the later calls matter. Step
 * lengths are chosen against a fixed step of 0.02 s. A few tests at the end of the first group
 * cover child search and rotation angles instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {

// Global because the hooks have no way to reach the fixture. Calls made while one test's engine is
// torn down may land here too, which is why SetUp clears it.
std::vector<std::string> g_Calls;

class Recorder : public eng::Component {
public:
    std::string tag = "r";
    void OnCreate() override { g_Calls.push_back(tag + ":create"); }
    void OnEnable() override { g_Calls.push_back(tag + ":enable"); }
    void OnStart() override { g_Calls.push_back(tag + ":start"); }
    void OnFixedUpdate() override { g_Calls.push_back(tag + ":fixed"); }
    void OnUpdate() override { g_Calls.push_back(tag + ":update"); }
    void OnLateUpdate() override { g_Calls.push_back(tag + ":late"); }
    void OnDisable() override { g_Calls.push_back(tag + ":disable"); }
    void OnDestroy() override { g_Calls.push_back(tag + ":destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_Calls.clear(); }
    eng::Engine engine;
};

TEST_F(LifecycleTest, FrameOrderOfOneComponent) {
    auto& o = eng::CreateObject("A");
    o.AddComponent<Recorder>();
    // Exactly one fixed step long, so one "fixed" call is due, and it comes before the update.
    engine.Step(0.02f);
    const std::vector<std::string> want = {"r:create", "r:enable", "r:start",
                                           "r:fixed",  "r:update", "r:late"};
    EXPECT_EQ(g_Calls, want);
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilActivated) {
    auto& o = eng::CreateObject("A");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    engine.Step(0.02f);
    EXPECT_TRUE(g_Calls.empty());
    o.SetActive(true);
    // No step was taken: create and enable run inside SetActive, while start waits for a frame.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r:create", "r:enable"}));
    g_Calls.clear();
    o.SetActive(false);
    // A component that was enabled but never started still gets its disable.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r:disable"}));
    (void)r;
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStarted) {
    auto& o = eng::CreateObject("A");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    // Done while the object is inactive, so that activating it finds the component already
    // disabled and runs create alone.
    r.SetEnabled(false);
    o.SetActive(true);
    engine.Step(0.02f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r:create"}));
    r.SetEnabled(true);
    engine.Step(0.02f);
    // The list was not cleared, so it also shows that create did not run a second time.
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"r:create", "r:enable", "r:start", "r:fixed", "r:update", "r:late"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsEmpty) {
    auto& o = eng::CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    eng::Ref<Recorder> ref(&r);
    engine.Step(0.02f);
    g_Calls.clear();
    eng::Destroy(&o);
    EXPECT_TRUE(ref);  // still there until the flush
    // Searching by name skips the object as soon as it is marked, though the reference still holds
    // it.
    EXPECT_EQ(eng::GameObject::Find("A"), nullptr);
    // The flush at the end of this step destroys both, so o and r must not be used after it; ref
    // is the way to ask.
    engine.Step(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r:disable", "r:destroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyRunsOnGameTime) {
    auto& o = eng::CreateObject("A");
    eng::Ref<eng::GameObject> ref(&o);
    // Checked at about 0.4 s and 0.6 s, a tenth on either side, so rounding in the summed steps
    // does not matter.
    eng::Destroy(&o, 0.5f);
    engine.Run(0.4f, 0.02f);
    EXPECT_TRUE(ref);
    engine.Run(0.2f, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsAndGameTime) {
    auto& o = eng::CreateObject("A");
    o.AddComponent<Recorder>();
    engine.Step(0.02f);
    eng::Time::SetScale(0);
    g_Calls.clear();
    const float t = eng::Time::Now();
    engine.Step(0.02f);
    EXPECT_EQ(eng::Time::Now(), t);
    // The update hooks go on running while game time stands still; only the fixed steps stop.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r:update", "r:late"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
    auto& o = eng::CreateObject("A");
    o.AddComponent<Recorder>();
    // 0.05 holds two steps of 0.02. The 0.01 left over and the 0.01 of the next frame make up the
    // third.
    engine.Step(0.05f);  // two steps, 0.01 s left over
    int fixed = 0;
    for (auto& c : g_Calls) fixed += c == "r:fixed";
    EXPECT_EQ(fixed, 2);
    g_Calls.clear();
    engine.Step(0.01f);  // the left-over makes one more
    fixed = 0;
    for (auto& c : g_Calls) fixed += c == "r:fixed";
    EXPECT_EQ(fixed, 1);
}

TEST_F(LifecycleTest, FindDeepChildSearchesDirectChildrenFirst) {
    auto& root = eng::CreateObject("Root");
    auto& a = eng::CreateObject("A", &root);
    auto& deep = eng::CreateObject("Target", &a);
    auto& b = eng::CreateObject("B", &root);
    auto& underB = eng::CreateObject("Target", &b);
    EXPECT_EQ(root.FindDeepChild("Target"), &deep);  // A's subtree comes before B's
    auto& direct = eng::CreateObject("Target", &root);
    // Created last and still found first: the direct children are all looked at before the search
    // goes into A.
    EXPECT_EQ(root.FindDeepChild("Target"), &direct);
    EXPECT_EQ(b.FindDeepChild("Target"), &underB);
    EXPECT_EQ(root.FindDeepChild("Missing"), nullptr);
}

TEST_F(LifecycleTest, EulerReadBackIsStable) {
    auto& o = eng::CreateObject("A");
    for (eng::Vector3 e : {eng::Vector3(10, 20, 30), eng::Vector3(350, 90, 0), eng::Vector3(0, 270, 5),
                           eng::Vector3(45, 180, 359), eng::Vector3(89, 10, 0)}) {
        o.transform().SetLocalEulerAngles(e);
        // Many angle triples describe one rotation, so the first reading may differ from e. What
        // must hold is that writing a reading back gives the same reading again.
        const eng::Vector3 back = o.transform().LocalEulerAngles();
        o.transform().SetLocalEulerAngles(back);
        const eng::Vector3 again = o.transform().LocalEulerAngles();
        EXPECT_NEAR(back.x, again.x, 1e-3f);
        EXPECT_NEAR(back.y, again.y, 1e-3f);
        EXPECT_NEAR(back.z, again.z, 1e-3f);
        const eng::Quaternion q1 = eng::Quat::Euler(e), q2 = eng::Quat::Euler(back);
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1.0f, 1e-4f);
    }
}

// Yaw must take forward to +X and pitch must take it to -Y; a flipped sign in either shows up
// here.
TEST_F(LifecycleTest, LeftHandedYawTurnsForwardToTheRight) {
    auto& o = eng::CreateObject("A");
    o.transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(o.transform().Forward().x, 1.0f, 1e-5f);
    o.transform().SetEulerAngles({90, 0, 0});
    EXPECT_NEAR(o.transform().Forward().y, -1.0f, 1e-5f);  // positive pitch looks down
}

}  // namespace

namespace {

struct LateSubsystem : eng::Subsystem {
    void Render() override { g_Calls.push_back("late:render"); }
};
// Makes the other subsystem while the subsystems render.
struct MakerSubsystem : eng::Subsystem {
    void Render() override {
        g_Calls.push_back("maker:render");
        // The first call creates the subsystem, in the middle of the loop that renders them; calls
        // in later frames find it there.
        eng::Engine::Get().GetSubsystem<LateSubsystem>();
    }
    // Places it after LateSubsystem, which keeps the default order, so "late:render" comes first
    // once both take part.
    int Order() const override { return 5; }
};

}  // namespace

// Hooks and subsystems added while the frame runs them join from the next frame; the running hook is
// not disturbed by the hooks it adds.
TEST_F(LifecycleTest, WhatTheFrameAddsWhileItRunsJoinsFromTheNextFrame) {
    const std::string name = "hook";
    engine.AddFrameStartHook([this, name] {
        // The list is empty only on the very first run, so the hundred hooks are added once. That
        // many are likely to make the hook list grow while this hook is still running.
        if (g_Calls.empty())
            for (int i = 0; i < 100; ++i)
                engine.AddFrameStartHook([i] {
                    // One of the hundred reports, which keeps the expected list short.
                    if (i == 0) g_Calls.push_back("added");
                });
        // Reads the captured string after the additions; had they moved or freed the running hook,
        // this name would be gone.
        g_Calls.push_back(name);
    });
    engine.GetSubsystem<MakerSubsystem>();
    engine.Step(0.001f);
    engine.Step(0.001f);
    // First frame: "hook", "maker:render". The other four are the second frame, where the added
    // hook and the new subsystem join in.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"hook", "maker:render", "hook", "added", "late:render",
                                                 "maker:render"}));
}
