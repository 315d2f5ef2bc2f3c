/*
 * Checks how the player's view picks an object, and how looking at it and pressing the interact
 * button turn into callbacks. A test loads a small JSON scene built from props placed by angle and
 * distance around the eye, then turns the view or sets WantsToInteract and steps the engine. The
 * recording props append their callbacks to one shared list, which tests read through TakeEvents.
 * That list has to be emptied between actions, or earlier callbacks would show up in the next
 * comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/world/InteractiveObject.h"
#include "game/world/PlayerInteraction.h"
#include "game/world/RaycastData.h"

namespace {

using Tavrin::InteractiveObject;
using Tavrin::Player;
using Tavrin::PlayerInteraction;

// One list for all recorders, since the scene loader creates them and a test has no chance to hand
// them a list of its own.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Records every callback as "Name.Callback" and keeps the base behaviour.
class RecordingInteractive : public InteractiveObject {
public:
    // The inherited description is what lets a prop's JSON set m_InteractionEnabled on this type.
    static void Describe(eng::TypeBuilder<RecordingInteractive>& d) { d.Inherit<InteractiveObject>(); }

    void OnRaycastStart(Player* p) override { Record("RaycastStart", p); }
    void OnRaycastUpdate(Player* p) override { Record("RaycastUpdate", p); }
    void OnRaycastEnd(Player* p) override { Record("RaycastEnd", p); }
    void OnInteractionStart(Player* p) override {
        Record("InteractionStart", p);
        // This override does not raise m_InteractEvent itself, so a test that counts that event
        // relies on the base call.
        InteractiveObject::OnInteractionStart(p);
    }
    void OnInteractionUpdate(Player* p) override { Record("InteractionUpdate", p); }
    void OnInteractionEnd(Player* p) override { Record("InteractionEnd", p); }

private:
    void Record(const char* what, Player* p) {
        // Whatever the callback, it must be told which player caused it.
        EXPECT_NE(p, nullptr);
        Events().push_back(gameObject().Name() + "." + what);
    }
};
// PropJson refers to the type by this string, so the two must match.
ENG_REGISTER_TYPE(RecordingInteractive, "interactiontest::RecordingInteractive");

// Matches the height of the View child in Load. Props stand at the same height, so their angle
// from the view is their yaw alone.
constexpr float kEyeHeight = 1.6f;

// Disabled carries the recorder with its interaction switched off; Wall is a bare collider without
// any interactive component.
enum class Kind { Interactive, Disabled, Trigger, Wall, OnPlayerLayer };

struct Prop {
    const char* name;
    float yaw;       // degrees from the view's forward, about y
    float distance;  // metres from the eye
    Kind kind = Kind::Interactive;
};

// Turns the polar placement into a position for the object's centre, with forward as +z and
// positive yaw towards +x. Yaw 20 at 1.5 m gives x = 1.5 * sin 20 = 0.51 and z = 1.5 * cos 20 =
// 1.41.
std::string PropJson(const Prop& p) {
    const float r = p.yaw * 3.14159265f / 180;
    const std::string pos = "[" + std::to_string(p.distance * std::sin(r)) + ", " +
                            std::to_string(kEyeHeight) + ", " + std::to_string(p.distance * std::cos(r)) +
                            "]";
    std::string collider = R"({"type": "eng::BoxCollider", "size": [0.2, 0.2, 0.2]})";
    std::string extra;
    switch (p.kind) {
        case Kind::Interactive:
            extra = R"(, {"type": "interactiontest::RecordingInteractive"})";
            break;
        case Kind::Disabled:
            extra = R"(, {"type": "interactiontest::RecordingInteractive", "m_InteractionEnabled": false})";
            break;
        case Kind::Trigger:
            collider = R"({"type": "eng::SphereCollider", "radius": 0.2, "isTrigger": true})";
            extra = R"(, {"type": "interactiontest::RecordingInteractive"})";
            break;
        case Kind::Wall:
            // Faces the eye, wide enough to cover what stands right behind it.
            collider = R"({"type": "eng::BoxCollider", "size": [0.4, 1, 0.05]})";
            break;
        case Kind::OnPlayerLayer:
            extra = R"(, {"type": "interactiontest::RecordingInteractive"})";
            // Returns its own text because the layer belongs to the object, beside the name, not
            // among the components. Layer 8 is the one Load's mask leaves out.
            return R"({"name": ")" + std::string(p.name) + R"(", "layer": 8, "position": )" + pos +
                   R"(, "components": [)" + collider + extra + "]}";
    }
    return R"({"name": ")" + std::string(p.name) + R"(", "position": )" + pos + R"(, "components": [)" +
           collider + extra + "]}";
}

class PlayerInteractionTest : public ::testing::Test {
protected:
    // The list outlives each fixture, so a test would otherwise begin with the callbacks of the
    // one before.
    void SetUp() override { Events().clear(); }

    // Builds the player at the origin with the view at eye height, then the props in the order
    // given. The mask -257 is every bit except bit 8 (256), which keeps the player's own capsule
    // on layer 8 out of the search. The engine is not stepped, so a test can still change settings
    // before the first look.
    void Load(const std::vector<Prop>& props) {
        std::string objects = R"(
          {"name": "Player", "layer": 8,
           "components": [
             {"type": "eng::CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
             {"type": "Tavrin::Player"},
             {"type": "Tavrin::PlayerInteraction", "m_LayerMask": -257,
              "m_WorldCamera": {"ref": "/Player/View", "component": "eng::Camera"}}],
           "children": [{"name": "View", "position": [0, 1.6, 0], "components": [{"type": "eng::Camera"}]}]})";
        for (const Prop& p : props) objects += ",\n" + PropJson(p);
        const std::string text = R"({"name": "InteractionFixture", "objects": [)" + objects + "]}";
        ASSERT_TRUE(engine.Scenes().LoadFromText(text, "interaction-fixture.json"));
        // Fetched again on every load, since a test may load several scenes and pointers into the
        // previous one must not be used.
        player = eng::GameObject::Find("Player")->GetComponent<Player>();
        interaction = eng::GameObject::Find("Player")->GetComponent<PlayerInteraction>();
        view = &eng::GameObject::Find("View")->transform();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(interaction, nullptr);
    }

    // Only the view turns, never the player's body, so this yaw is measured from the same forward
    // as a prop's yaw.
    void Look(float yaw) {
        view->SetLocalEulerAngles({0, yaw, 0});
        engine.Step(1.0f / 60);
    }

    // Name of the object the player's view rests on, or "" for none.
    std::string Seen() const {
        const auto data = player->RaycastData.Get();
        // A record whose collider is gone counts as nothing seen, just like no record at all.
        if (!data || !data->Collider()) return "";
        return data->Collider()->gameObject().Name();
    }

    std::vector<std::string> TakeEvents() {
        std::vector<std::string> out;
        // Swapping hands over the callbacks and leaves the shared list empty for the next action.
        out.swap(Events());
        return out;
    }

    eng::Engine engine;
    Player* player = nullptr;
    PlayerInteraction* interaction = nullptr;
    eng::Transform* view = nullptr;
};

TEST_F(PlayerInteractionTest, PicksTheVisibleObjectClosestToTheViewDirection) {
    struct Case {
        const char* what;
        std::vector<Prop> props;
        const char* seen;  // "" for none
        bool interactive;
    };
    // The sign of the angle does not matter: -10 beats 20. The wall, 0.4 m wide at 1 m, covers
    // about 11 degrees to each side, so it hides A at 0 but not B at 20. When A is hidden and
    // alone the wall itself is not picked either, as it has no interactive component.
    const Case cases[] = {
        {"smallest angle wins", {{"A", 20, 1.5f}, {"B", -10, 1.5f}}, "B", true},
        {"outside the search sphere", {{"A", 0, 2.6f}}, "", false},
        {"outside the maximum angle", {{"A", 35, 1.5f}}, "", false},
        {"hidden behind a wall", {{"A", 0, 1.8f}, {"Wall", 0, 1.0f, Kind::Wall}, {"B", 20, 1.5f}}, "B", true},
        {"hidden and alone", {{"A", 0, 1.8f}, {"Wall", 0, 1.0f, Kind::Wall}}, "", false},
        {"a trigger volume counts", {{"T", 5, 1.5f, Kind::Trigger}}, "T", true},
        {"disabled interaction is seen but not interactive", {{"D", 0, 1.5f, Kind::Disabled}}, "D", false},
        {"outside the layer mask", {{"P", 0, 1.5f, Kind::OnPlayerLayer}}, "", false},
        {"an equal angle keeps the first", {{"L", -10, 1.5f}, {"R", 10, 1.5f}}, "L", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.props);
        engine.Step(1.0f / 60);
        EXPECT_EQ(Seen(), c.seen);
        const auto data = player->RaycastData.Get();
        EXPECT_EQ(data != nullptr, std::string(c.seen) != "");
        if (data) EXPECT_EQ(data->IsInteractive(), c.interactive);
    }
}

TEST_F(PlayerInteractionTest, AnAngleExactlyAtTheMaximumChangesNothing) {
    Load({{"A", 20, 1.5f}});
    const eng::Vector3 eye = view->Position();
    // Measured from the transforms instead of written as 20, because the boundary is only hit if
    // the limit equals the computed float exactly.
    const float exact =
        eng::Vec::Angle(view->Forward(), eng::GameObject::Find("A")->transform().Position() - eye);

    // Nothing current: the object does not become current.
    interaction->m_MaxInteractionAngle = exact;
    engine.Step(1.0f / 60);
    EXPECT_EQ(Seen(), "");

    // Current: it stays current, without callbacks.
    interaction->m_MaxInteractionAngle = 30;
    engine.Step(1.0f / 60);
    ASSERT_EQ(Seen(), "A");
    // Drops the callback from picking A up, so that the next check sees only what the boundary
    // causes.
    TakeEvents();
    interaction->m_MaxInteractionAngle = exact;
    engine.Step(1.0f / 60);
    EXPECT_EQ(Seen(), "A");
    EXPECT_TRUE(TakeEvents().empty());

    // Just under it clears.
    interaction->m_MaxInteractionAngle = exact - 0.01f;
    engine.Step(1.0f / 60);
    EXPECT_EQ(Seen(), "");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"A.RaycastEnd"});
}

TEST_F(PlayerInteractionTest, LookCallbacksFollowWhatWasSeenBefore) {
    Load({{"A", 0, 1.5f}, {"B", 60, 1.5f}, {"D", -60, 1.5f, Kind::Disabled}});
    using V = std::vector<std::string>;
    struct Step {
        float yaw;
        const char* seen;
        V events;
    };
    // The rows are one continuous run: the callbacks of each depend on what the row before left
    // current, so they cannot be reordered. The props stand 60 degrees or more apart, which leaves
    // at most one within the maximum angle.
    const Step steps[] = {
        {180, "", {}},
        {0, "A", {"A.RaycastUpdate"}},  // from nothing: an update, not a start
        {0, "A", {}},                   // the same collider again
        {60, "B", {"B.RaycastStart"}},  // switching: the new one starts, the old one gets no end
        {180, "", {"B.RaycastEnd"}},
        {60, "B", {"B.RaycastUpdate"}},
        {-60, "D", {"B.RaycastEnd"}},  // not interactive: the previous one ends
        {180, "", {}},                 // D was not interactive: no end
        {-60, "D", {}},
        {0, "A", {"A.RaycastStart"}},  // D's record existed and had an object
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("yaw " + std::to_string(s.yaw));
        Look(s.yaw);
        EXPECT_EQ(Seen(), s.seen);
        EXPECT_EQ(TakeEvents(), s.events);
    }
}

TEST_F(PlayerInteractionTest, InteractionStartsOnPressAndEndsOnRelease) {
    Load({{"A", 0, 1.5f}, {"D", -60, 1.5f, Kind::Disabled}});
    auto* a = eng::GameObject::Find("A")->GetComponent<InteractiveObject>();
    int interactEvents = 0;
    a->m_InteractEvent.AddListener([&] { ++interactEvents; });
    using V = std::vector<std::string>;

    Look(0);
    TakeEvents();
    // The callback is expected without a step in between: setting the value starts the interaction
    // at once.
    player->WantsToInteract.Set(true);
    EXPECT_EQ(TakeEvents(), V{"A.InteractionStart"});
    EXPECT_EQ(interactEvents, 1);
    EXPECT_EQ(interaction->InteractedObject(), a);

    // Held: one update per frame, also while looking away; a repeated true starts nothing.
    engine.Step(1.0f / 60);
    // Forces a change notice although the value is already true. The single update expected next
    // comes from the step above.
    player->WantsToInteract.SetAndForceUpdate(true);
    EXPECT_EQ(TakeEvents(), V{"A.InteractionUpdate"});
    Look(180);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(TakeEvents(), (V{"A.RaycastEnd", "A.InteractionUpdate"}));

    // The view has already left A, yet A gets the end: the release goes to the object the press
    // began on, not to the one in sight.
    player->WantsToInteract.Set(false);
    EXPECT_EQ(TakeEvents(), V{"A.InteractionEnd"});
    EXPECT_EQ(interaction->InteractedObject(), nullptr);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(TakeEvents().empty());

    // Nothing seen, or nothing interactive: a press does nothing.
    player->WantsToInteract.Set(true);
    // The view still points at 180 degrees here, so this first press meets nothing; the second,
    // after the turn to -60, meets the disabled D.
    player->WantsToInteract.Set(false);
    Look(-60);
    player->WantsToInteract.Set(true);
    player->WantsToInteract.Set(false);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(interactEvents, 1);
}

TEST_F(PlayerInteractionTest, ADestroyedObjectCountsAsNothingSeen) {
    Load({{"A", 0, 1.5f}, {"B", 60, 1.5f}});
    Look(0);
    player->WantsToInteract.Set(true);
    TakeEvents();

    // A is both looked at and held when it goes, so the view record and the interaction each have
    // to let go of it.
    eng::Destroy(eng::GameObject::Find("A"));
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(Seen(), "");
    EXPECT_EQ(interaction->InteractedObject(), nullptr);
    player->WantsToInteract.Set(false);
    // No callback reached the destroyed object, and the next object is picked up normally.
    EXPECT_TRUE(TakeEvents().empty());
    Look(60);
    EXPECT_EQ(Seen(), "B");
    // An update rather than a start, as when coming from an empty view: the destroyed A does not
    // count as a previous object.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"B.RaycastUpdate"});
}

TEST_F(PlayerInteractionTest, NewPromptIsLogged) {
    Load({{"A", 0, 1.5f}});
    eng::GameObject::Find("A")->GetComponent<InteractiveObject>()->m_InteractionText = "Pick up Lamp";
    // Capturing starts before the first step, so the first prompt is included. The second look
    // rests on the same object and must not log it again.
    eng::LogCapture log;
    Look(0);
    Look(0);
    EXPECT_EQ(log.Count("Interaction prompt: \"Pick up Lamp\""), 1);
}

TEST_F(PlayerInteractionTest, WithoutCameraNothingIsSeenAndOneWarningIsLogged) {
    Load({{"A", 0, 1.5f}});
    interaction->m_WorldCamera.Reset();
    // Clearing the reference alone would leave a camera in the scene; with the component gone too
    // there is none to use. It is removed immediately so that the first step already runs without
    // it.
    eng::DestroyImmediate(eng::GameObject::Find("View")->GetComponent<eng::Camera>());
    eng::LogCapture log;
    engine.Step(1.0f / 60);
    // The second frame shows that the warning is not repeated while the camera stays missing.
    engine.Step(1.0f / 60);
    EXPECT_EQ(Seen(), "");
    EXPECT_EQ(log.Count("no world camera"), 1);
}

}  // namespace
