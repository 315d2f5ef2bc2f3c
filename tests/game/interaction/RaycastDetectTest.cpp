/*
 * Checks which prompt and which armed prop come out of RaycastDetect when its view stands before a
 * named prop. SetUp loads a scene built from text, with one box per name in kPropNames, and then
 * adds fake managers that record what they are told. Face and FaceNothing move the view and run
 * one fixed step, and that step is what makes the detection happen. The tests then compare the
 * fakes' recorded values with LastPrompt. State such as flags and key counts must therefore be set
 * before the step that is meant to see it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/world/InteractionHooks.h"
#include "game/world/RaycastDetect.h"

namespace {

using Tavrin::InteractionHooks;

// Stand-ins for the level's managers, as they will implement the hooks.
class FakeGameManager : public eng::Component, public InteractionHooks::Arming {
public:
    void SetInteractionItemName(const std::string& itemName) override { interactionItemName = itemName; }
    void SetCurrentItem(eng::GameObject* target) override { currentItem.Reset(target); }
    int SpecialKeyCount() const override { return specialKeyCount; }

    std::string interactionItemName;
    eng::Ref<eng::GameObject> currentItem;
    int specialKeyCount = 0;
};

class FakeInterface : public eng::Component, public InteractionHooks::Prompt {
public:
    // Every call is kept, not just the latest text, so a test can tell one prompt per step from a
    // repeated or missing one.
    void SetInteractionText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class FakeEscapeDoor : public eng::Component, public InteractionHooks::EscapePuzzle {
public:
    bool MainDoorKeyCollected() const override { return mainDoorKeyCollected; }
    bool AxeCollected() const override { return axeCollected; }
    bool DoorLockCodeCollected() const override { return doorLockCodeCollected; }
    bool GeneratorKeyCollected() const override { return generatorKeyCollected; }

    // False by default, so a test that sets no flag sees a puzzle with nothing collected.
    bool mainDoorKeyCollected = false, axeCollected = false, doorLockCodeCollected = false,
         generatorKeyCollected = false;
};

// Every recognised prop name, plus props the ray must not recognise.
const char* const kPropNames[] = {
    "Drawer1",
    "Drawer2",
    "Drawer3",
    "Door_Slider",
    "DoorNormal",
    "AccessCard",
    "Chest_Main",
    "Chest_Gold",
    "MainDoor",
    "SpecialKey",
    "DoorKey",
    "DrawerRandom",
    "axe",
    "electricity",
    "lock",
    "plank",
    "doorLock",
    "DoorLockCode",
    "generatorSwitch",
    "MainDoorKey",
    "GeneratorDoorKey",
    "GeneratorDoor",
    "MainDoorRight",
    "MainDoorLeft",
    "Sofa",
    "DoorNormalOpened",
    "lockObj",
    "axeCollected",
    "drawer1",
};

// The boxes are 0.5 wide, so neighbours 3 apart leave a gap of 2.5 and a view centred on one prop
// cannot strike the next.
constexpr float kSpacing = 3;       // props stand side by side along x
constexpr float kPropDepth = 1.5f;  // in front of the view, well inside 2.5 m

// Builds the JSON for one prop, a 0.5 cube at eye height 1.6. With its centre at depth 1.5, the
// front face is 1.25 from the view. `extra` is pasted in verbatim ahead of "components", so it has
// to be complete members ending in a comma.
std::string Box(const std::string& name, float x, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 1.6, " +
           std::to_string(kPropDepth) + R"(], )" + extra +
           R"("components": [{"type": "eng::BoxCollider", "size": [0.5, 0.5, 0.5]}]})";
}

// gtest makes a new fixture for each test, so a test may move, detach or destroy props without
// affecting the next one.
class RaycastDetectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player's capsule reaches from the floor to 1.8, so a view at x 0 and height 1.6
        // starts inside it. Layer 8 is the layer the ray has to ignore; otherwise the player could
        // be struck before the prop.
        std::string objects = R"(
          {"name": "Player", "layer": 8,
           "components": [{"type": "eng::CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}],
           "children": [{"name": "View", "position": [0, 1.6, 0], "components": [{"type": "RaycastDetect"}]}]},
          {"name": "Sentinel"})";
        int i = 0;
        // Each entry brings its own leading comma, because the text so far ends without one.
        // Positions follow the order of the names: "Drawer1" at x 0, "Drawer2" at x 3, "Drawer3"
        // at x 6.
        for (const char* name : kPropNames) objects += ",\n" + Box(name, kSpacing * static_cast<float>(i++));
        // The number sits in its chest; the ray strikes the number.
        objects += R"(,
          {"name": "NumberChest", "position": [-6, 1.6, 1.5],
           "children": [{"name": "chestBoxNumber",
                         "components": [{"type": "eng::BoxCollider", "size": [0.3, 0.3, 0.3]}]}]})";
        const std::string text = R"({"name": "RaycastFixture", "objects": [)" + objects + "]}";
        // A fatal failure here ends SetUp and gtest skips the test body, so the null pointers of
        // the fixture are not followed.
        ASSERT_TRUE(engine.Scenes().LoadFromText(text, "raycast-fixture.json"));
        view = &eng::GameObject::Find("View")->transform();
        detect = eng::GameObject::Find("View")->GetComponent<RaycastDetect>();
        sentinel = eng::GameObject::Find("Sentinel");
        // The fakes are added after the load, as they belong to the scene that is now current.
        manager = &eng::CreateObject("GameManager").AddComponent<FakeGameManager>();
        ui = &eng::CreateObject("UIManager").AddComponent<FakeInterface>();
        door = &eng::CreateObject("ExitDoorSetup").AddComponent<FakeEscapeDoor>();
        // The scene text leaves the view right in front of "Drawer1". Moving it away before the
        // first step keeps that prop from being armed before a test begins.
        FaceNothing();
    }

    // One physics step with the view in front of `name` (or of nothing).
    void Face(const std::string& name) {
        // A failed ASSERT returns from this helper only, so the calling test goes on with the view
        // where it was.
        const eng::GameObject* prop = eng::GameObject::Find(name);
        ASSERT_NE(prop, nullptr) << name;
        const eng::Vector3 p = prop->transform().Position();
        // Only x follows the prop. Height and depth stay fixed, so a prop moved in height or depth
        // can be missed.
        view->SetPosition({p.x, 1.6f, 0});
        engine.Step(eng::Time::FixedDelta());
    }
    void FaceNothing() {
        // The nearest object, "NumberChest", is at x -6, which leaves 24 units of empty space
        // around this spot.
        view->SetPosition({-30, 1.6f, 0});
        engine.Step(eng::Time::FixedDelta());
    }
    // Plants recognisable values so that a row can tell a name that was cleared from one that was
    // left alone, and a target that was replaced from one that was kept.
    void ArmPrevious() {
        manager->interactionItemName = "previous";
        manager->currentItem.Reset(sentinel);
        ui->texts.clear();
    }

    eng::Engine engine;
    // These raw pointers refer to objects of the loaded scene, which the engine keeps. They are of
    // no use once the object is destroyed or another scene is loaded.
    eng::Transform* view = nullptr;
    RaycastDetect* detect = nullptr;
    eng::GameObject* sentinel = nullptr;
    FakeGameManager* manager = nullptr;
    FakeInterface* ui = nullptr;
    FakeEscapeDoor* door = nullptr;
};

TEST_F(RaycastDetectTest, RecognisesEveryPropByName) {
    // Which object should end up as the current item: the one struck, its parent, or the sentinel
    // planted by ArmPrevious because the step set no new target.
    enum class Target { Struck, Parent, Previous };
    struct Row {
        const char* name;
        int specialKeys;
        bool flags;  // every escape-puzzle flag set
        const char* prompt;
        // The armed name can differ from the object's own: "DrawerRandom" arms "Drawer", and both
        // halves of the main door arm "MainDoorEscape".
        const char* armed;
        Target target;
    };
    const Row rows[] = {
        {"Drawer1", 0, false, "Drawer1", "Drawer1", Target::Struck},
        {"Drawer2", 0, false, "Drawer2", "Drawer2", Target::Struck},
        {"Drawer3", 0, false, "Drawer3", "Drawer3", Target::Struck},
        {"Door_Slider", 0, false, "Use Access Card To Open Door", "Door_Slider", Target::Struck},
        {"DoorNormal", 0, false, "Use Key To Open", "DoorNormal", Target::Struck},
        {"AccessCard", 0, false, "Access Card", "AccessCard", Target::Struck},
        {"Chest_Main", 1, false, "Open Chest", "Chest_Main", Target::Struck},
        // Without a special key nothing is armed, so the press cannot reach an earlier prop.
        {"Chest_Main", 0, false, "Collect Diamond Box Key", "", Target::Previous},
        {"Chest_Gold", 0, false, "Open Chest", "Chest_Gold", Target::Struck},
        {"chestBoxNumber", 0, false, "Collect Number", "chestBoxNumber", Target::Parent},
        {"MainDoor", 0, false, "Collect 3 Digits To Open", "MainDoor", Target::Struck},
        {"SpecialKey", 0, false, "Diamond Box Key", "SpecialKey", Target::Struck},
        {"DoorKey", 0, false, "Door Key", "DoorKey", Target::Struck},
        {"DrawerRandom", 0, false, "Open Drawer", "Drawer", Target::Struck},
        {"axe", 0, false, "Collect Axe", "axe", Target::Struck},
        {"electricity", 0, false, "Generator Is On", "electricity", Target::Struck},
        {"lock", 0, true, "Use Lock", "lock", Target::Struck},
        {"lock", 0, false, "Locked", "lock", Target::Struck},
        {"plank", 0, true, "Use Axe", "plank", Target::Struck},
        {"plank", 0, false, "Plank", "plank", Target::Struck},
        {"doorLock", 0, true, "Code Accepted", "doorLock", Target::Struck},
        {"doorLock", 0, false, "Door Locked With Code", "doorLock", Target::Struck},
        {"DoorLockCode", 0, false, "Door Lock Code", "DoorLockCode", Target::Struck},
        {"generatorSwitch", 0, false, "Generator Switch", "generatorSwitch", Target::Struck},
        {"MainDoorKey", 0, false, "Door Key", "MainDoorKey", Target::Struck},
        {"GeneratorDoorKey", 0, false, "Generator Door Key", "GeneratorDoorKey", Target::Struck},
        {"GeneratorDoor", 0, true, "Open Door", "GeneratorDoor", Target::Struck},
        {"GeneratorDoor", 0, false, "Locked", "GeneratorDoor", Target::Struck},
        {"MainDoorRight", 0, false, "Escape Door", "MainDoorEscape", Target::Struck},
        {"MainDoorLeft", 0, false, "Escape Door", "MainDoorEscape", Target::Struck},
        // Not in the table (used props rename themselves; names are case-sensitive).
        {"Sofa", 0, false, "", "", Target::Previous},
        {"DoorNormalOpened", 0, false, "", "", Target::Previous},
        {"lockObj", 0, false, "", "", Target::Previous},
        {"axeCollected", 0, false, "", "", Target::Previous},
        {"drawer1", 0, false, "", "", Target::Previous},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " keys " + std::to_string(r.specialKeys) +
                     (r.flags ? " flags" : ""));
        manager->specialKeyCount = r.specialKeys;
        door->mainDoorKeyCollected = door->axeCollected = door->doorLockCodeCollected =
            door->generatorKeyCollected = r.flags;
        // Must come after the previous row's step and before this row's, so that the texts hold
        // only what this row produces.
        ArmPrevious();
        Face(r.name);
        // Exactly one text per step is expected. An unrecognised prop also sends one, an empty
        // string, which wipes the prompt, while its target stays the sentinel.
        EXPECT_EQ(ui->texts, std::vector<std::string>{r.prompt});
        EXPECT_EQ(manager->interactionItemName, r.armed);
        EXPECT_EQ(detect->LastPrompt(), r.prompt);
        eng::GameObject* struck = eng::GameObject::Find(r.name);
        const eng::GameObject* want = r.target == Target::Previous ? sentinel
                                      : r.target == Target::Parent ? struck->Parent()
                                                                   : struck;
        EXPECT_EQ(manager->currentItem.get(), want);
    }
}

TEST_F(RaycastDetectTest, AMissKeepsThePromptAndTheArmedProp) {
    Face("Drawer2");
    // Drops the text from "Drawer2", so anything found below was sent during a miss.
    ui->texts.clear();
    FaceNothing();
    EXPECT_TRUE(ui->texts.empty());
    EXPECT_EQ(manager->interactionItemName, "Drawer2");
    EXPECT_EQ(manager->currentItem.get(), eng::GameObject::Find("Drawer2"));

    // Just out of reach is a miss too: the front face 2.55 m away.
    eng::GameObject::Find("Drawer1")->transform().SetPosition({0, 1.6f, 2.8f});
    view->SetPosition({0, 1.6f, 0});
    engine.Step(eng::Time::FixedDelta());
    EXPECT_TRUE(ui->texts.empty());
    // Had the ray reached "Drawer1", whose front face is at 2.8 - 0.25 = 2.55, its name would
    // stand here instead.
    EXPECT_EQ(manager->interactionItemName, "Drawer2");
}

TEST_F(RaycastDetectTest, SeesPastThePlayerLayerButNotPastTriggers) {
    const float x = eng::GameObject::Find("DoorKey")->transform().Position().x;
    auto& body = eng::CreateObject("PlayerHand");
    body.SetLayer(8);
    body.transform().SetPosition({x, 1.6f, 0.6f});  // between the view and "DoorKey"
    // Spans depths 0.45 to 0.75, ahead of the door key's face at 1.25, so only the layer keeps it
    // from being struck first.
    body.AddComponent<eng::BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    Face("DoorKey");
    EXPECT_EQ(manager->interactionItemName, "DoorKey");

    // Trigger volumes are struck like any collider, and an unknown one clears the arm.
    auto& zone = eng::CreateObject("PickupZone");
    zone.transform().SetPosition({x, 1.6f, 0.6f});
    auto& sphere = zone.AddComponent<eng::SphereCollider>();
    // Reaches from depth 0.4 to 0.8 on the same line. It is not on layer 8, so it is struck before
    // the key, and its name is not a recognised one.
    sphere.radius = 0.2f;
    sphere.isTrigger = true;
    Face("DoorKey");
    EXPECT_EQ(manager->interactionItemName, "");
}

TEST_F(RaycastDetectTest, APromptFollowsAFlagOnTheNextStep) {
    Face("lock");
    EXPECT_EQ(detect->LastPrompt(), "Locked");
    door->mainDoorKeyCollected = true;
    // The view has not moved since Face, so the new text shows that the prompt is worked out again
    // on a step with the same prop in front.
    engine.Step(eng::Time::FixedDelta());
    EXPECT_EQ(detect->LastPrompt(), "Use Lock");
    EXPECT_EQ(ui->texts.back(), "Use Lock");
}

TEST_F(RaycastDetectTest, ANumberWithoutChestIsItsOwnTarget) {
    eng::GameObject* number = eng::GameObject::Find("chestBoxNumber");
    number->SetParent(nullptr);
    eng::LogCapture log;
    Face("chestBoxNumber");
    // A second step on the same number: the message about the missing chest is still expected
    // once, not once per step.
    engine.Step(eng::Time::FixedDelta());
    EXPECT_EQ(manager->interactionItemName, "chestBoxNumber");
    EXPECT_EQ(manager->currentItem.get(), number);
    EXPECT_EQ(log.Count("has no parent chest"), 1);
}

TEST_F(RaycastDetectTest, WorksWithoutManagersAndFindsThemWhenTheyAppear) {
    // The fixture's pointers to the three fakes must not be used after this; the test goes by what
    // the detector itself remembers until new managers exist.
    eng::Destroy(manager->gameObject());
    eng::Destroy(ui->gameObject());
    eng::Destroy(door->gameObject());
    eng::LogCapture log;
    Face("GeneratorDoor");  // no controller: nothing collected
    EXPECT_EQ(detect->LastPrompt(), "Locked");
    EXPECT_EQ(detect->LastArmedItemName(), "GeneratorDoor");
    Face("Chest_Main");  // no game manager: no special key
    EXPECT_EQ(detect->LastPrompt(), "Collect Diamond Box Key");
    // The prompt reaches the log once per change.
    engine.Step(eng::Time::FixedDelta());
    EXPECT_EQ(log.Count("Interaction prompt: \"Collect Diamond Box Key\""), 1);

    auto* later = &eng::CreateObject("GameManager").AddComponent<FakeGameManager>();
    auto* laterUi = &eng::CreateObject("UIManager").AddComponent<FakeInterface>();
    Face("AccessCard");
    EXPECT_EQ(later->interactionItemName, "AccessCard");
    // The new interface hears only the prompt of the step after it appeared, not the earlier one
    // about the chest key.
    EXPECT_EQ(laterUi->texts, std::vector<std::string>{"Access Card"});
}

TEST_F(RaycastDetectTest, MissingManagersAtStartAreReported) {
    // Capturing starts before the load so that messages from either the load or the first step are
    // counted. The new scene holds none of the fakes.
    eng::LogCapture log;
    ASSERT_TRUE(engine.Scenes().LoadFromText(
        R"({"name": "Bare", "objects": [{"name": "View", "components": [{"type": "RaycastDetect"}]}]})",
        "bare.json"));
    engine.Step(eng::Time::FixedDelta());
    EXPECT_EQ(log.Count("no game manager"), 1);
    EXPECT_EQ(log.Count("no interface manager"), 1);
}

}  // namespace
