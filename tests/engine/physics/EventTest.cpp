/*
 * Tests what rigid bodies and colliders report and how they move: trigger and collision callbacks,
 * forces, explosions, bodies added or removed at run time, ignored pairs and copies. Listener
 * records the callbacks its object receives, and Slider moves a kinematic object and counts the
 * fixed steps used to stamp those records. Tests load a JSON scene or create objects directly,
 * advance the engine by whole fixed steps, then check the records, velocities and positions
 * against hand-worked physics. The step counter is static and shared by all listeners, so the
 * fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using eng::Vector3;

// Writes down every physics callback its object receives.
class Listener : public eng::Component {
public:
    struct Event {
        std::string kind, other;
        // Value of s_Step when the callback came. It stays 0 in scenes without a Slider.
        long step;
    };
    std::vector<Event> events;
    // Full copies, so that tests can look at contacts and velocities after the callback has
    // returned.
    std::vector<eng::Collision> collisions;
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : events) n += e.kind == kind;
        return n;
    }
    void OnTriggerEnter(eng::Collider& c) override { Add("enter", c); }
    void OnTriggerStay(eng::Collider& c) override { Add("stay", c); }
    void OnTriggerExit(eng::Collider& c) override { Add("exit", c); }
    void OnCollisionEnter(const eng::Collision& c) override {
        Add("collision", *c.collider);
        collisions.push_back(c);
    }

private:
    // Reads the other object's name at once, so that object must still exist when an exit is
    // raised. The name is that of the collider's own object, which may be a child of the one with
    // the body.
    void Add(const char* kind, eng::Collider& c) { events.push_back({kind, c.gameObject().Name(), s_Step}); }

public:
    // Advanced by Slider alone, once per fixed update. A second Slider in a scene would make it
    // count double.
    static inline long s_Step = 0;
};
ENG_REGISTER_TYPE(Listener, "test::Listener");

// Moves its object along x by `speed` every fixed step (a kinematic mover).
class Slider : public eng::Component {
public:
    float speed = 0;
    void OnFixedUpdate() override {
        ++Listener::s_Step;
        // Sets the transform rather than a velocity, so the object moves by exactly speed times
        // the fixed step: 0.04 m at 2 m/s and 0.02 s.
        transform().SetPosition(transform().Position() + Vector3(speed * eng::Time::FixedDelta(), 0, 0));
    }
    // Makes speed settable from the scene's JSON.
    static void Describe(eng::TypeBuilder<Slider>& d) { d.Field("speed", &Slider::speed); }
};
ENG_REGISTER_TYPE(Slider, "test::Slider");

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { Listener::s_Step = 0; }
    void Steps(int n) {
        // Stepping by the fixed delta makes one engine step stand for one physics step, so the
        // counts in the tests are physics steps.
        for (int i = 0; i < n; ++i) engine.Step(eng::Time::FixedDelta());
    }
    eng::Engine engine;
};

TEST_F(EventTest, TriggerEnterStayExitOncePerPairAndStep) {
    // A kinematic ball crosses a trigger volume: 4 m at 2 m/s, 0.02 s steps.
    physics_test::LoadObjects(engine, R"(
      { "name": "Volume", "components": [ { "type": "eng::BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
                                          { "type": "test::Listener" } ] },
      { "name": "Ball", "position": [-2, 0, 0], "components": [
          { "type": "eng::RigidBody", "isKinematic": true }, { "type": "eng::SphereCollider", "radius": 0.25 },
          { "type": "test::Listener" }, { "type": "test::Slider", "speed": 2 } ] })");
    // At 0.04 m a step this carries the ball from x = -2 to 6, well past the point where it leaves
    // the volume.
    Steps(200);
    auto* volume = physics_test::Find<Listener>("Volume");
    auto* ball = physics_test::Find<Listener>("Ball");
    for (Listener* l : {volume, ball}) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Count("enter"), 1);
        EXPECT_EQ(l->Count("exit"), 1);
        // Inside while the centre is within 1.25 m of the middle: 2.5 m at 0.04 m a step.
        EXPECT_NEAR(l->Count("stay"), 62, 2);
        ASSERT_GE(l->events.size(), 3u);
        EXPECT_EQ(l->events.front().kind, "enter");
        EXPECT_EQ(l->events.back().kind, "exit");
        // Strictly rising step numbers mean a listener gets at most one event per step for the
        // pair: no stay beside the enter, and none beside the exit.
        for (size_t i = 1; i < l->events.size(); ++i) EXPECT_GT(l->events[i].step, l->events[i - 1].step);
    }
    // Each side is told about the other, not about itself.
    EXPECT_EQ(volume->events.front().other, "Ball");
    EXPECT_EQ(ball->events.front().other, "Volume");
}

TEST_F(EventTest, TwoStaticCollidersRaiseNoTriggerEvents) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Volume", "components": [ { "type": "eng::BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
                                          { "type": "test::Listener" } ] },
      { "name": "Rock", "components": [ { "type": "eng::SphereCollider", "radius": 0.25 } ] })");
    // The rock sits in the middle of the volume from the start, so only the lack of a rigid body
    // on either side keeps the list empty.
    Steps(10);
    EXPECT_TRUE(physics_test::Find<Listener>("Volume")->events.empty());
}

TEST_F(EventTest, ColliderDisabledOrDestroyedInsideTriggerExits) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Volume", "components": [ { "type": "eng::BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
                                          { "type": "test::Listener" } ] },
      { "name": "A", "position": [1, 0, 0], "components": [ { "type": "eng::RigidBody", "isKinematic": true },
                                                            { "type": "eng::SphereCollider", "radius": 0.25 } ] },
      { "name": "B", "position": [-1, 0, 0], "components": [ { "type": "eng::RigidBody", "isKinematic": true },
                                                             { "type": "eng::SphereCollider", "radius": 0.25 } ] })");
    Steps(3);
    auto* volume = physics_test::Find<Listener>("Volume");
    // Both balls start inside, which counts as entering.
    EXPECT_EQ(volume->Count("enter"), 2);
    volume->events.clear();
    physics_test::Find<eng::SphereCollider>("A")->SetEnabled(false);
    // No step lies between the disabling and this check: the exit is raised from within
    // SetEnabled.
    ASSERT_EQ(volume->events.size(), 1u);
    EXPECT_EQ(volume->events[0].kind, "exit");
    EXPECT_EQ(volume->events[0].other, "A");
    eng::Destroy(eng::GameObject::Find("B"));
    // Destroy does its work later, so B's exit is looked for only after a step.
    Steps(1);
    EXPECT_EQ(volume->Count("exit"), 2);
    EXPECT_EQ(volume->events.back().other, "B");
    Steps(5);
    // A pair that has ended must not report its exit again in later steps.
    EXPECT_EQ(volume->Count("exit"), 2);
    // Back on: a new enter.
    physics_test::Find<eng::SphereCollider>("A")->SetEnabled(true);
    Steps(1);
    // The list was cleared after the first two enters, so this counts only A's return.
    EXPECT_EQ(volume->Count("enter"), 1);
}

TEST_F(EventTest, CallbacksReachTheBodysObjectAndFollowTriggerChanges) {
    // The body is on the parent, its collider on a child; it falls through a volume onto the floor.
    physics_test::LoadObjects(engine, R"(
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [10, 1, 10] } ] },
      { "name": "Volume", "position": [0, 2, 0], "components": [ { "type": "eng::BoxCollider", "isTrigger": true, "size": [2, 1, 2] },
                                                                  { "type": "test::Listener" } ] },
      { "name": "Crate", "position": [0, 4, 0], "components": [ { "type": "eng::RigidBody" }, { "type": "test::Listener" } ],
        "children": [ { "name": "Shell", "components": [ { "type": "eng::BoxCollider", "size": [0.5, 0.5, 0.5] } ] } ] })");
    // Three seconds; the fall of 3.75 m to the floor takes under one.
    Steps(150);
    auto* crate = physics_test::Find<Listener>("Crate");
    EXPECT_EQ(crate->Count("enter"), 1);
    EXPECT_EQ(crate->Count("exit"), 1);
    // Only the floor counts as a collision, since the trigger volume lets the crate through.
    EXPECT_EQ(crate->Count("collision"), 1);
    // The volume is told of the child that holds the collider, while the crate's listener, on the
    // parent with the body, received the matching events.
    EXPECT_EQ(physics_test::Find<Listener>("Volume")->events.front().other, "Shell");
    EXPECT_NEAR(eng::GameObject::Find("Crate")->transform().Position().y, 0.25f, 0.03f);

    // A volume that stops being a trigger ends its pairs with an exit.
    auto* volume = physics_test::Find<eng::BoxCollider>("Volume");
    volume->transform().SetPosition({0, 0.25f, 0});
    // The volume is moved onto the crate, which rests at y = 0.25, so the overlap begins without
    // the crate moving.
    Steps(2);
    EXPECT_EQ(crate->Count("enter"), 2);
    volume->isTrigger = false;
    // isTrigger is a plain field, so the change is picked up by the next step rather than by the
    // assignment.
    Steps(1);
    EXPECT_EQ(crate->Count("exit"), 2);
    EXPECT_EQ(crate->events.back().other, "Volume");
}

TEST_F(EventTest, DroppedBoxLandsWithOneCollisionEnter) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [10, 1, 10] },
                                                                  { "type": "test::Listener" } ] },
      { "name": "Crate", "position": [0, 3, 0], "components": [ { "type": "eng::RigidBody", "mass": 2 },
          { "type": "eng::BoxCollider", "size": [1, 1, 1] }, { "type": "test::Listener" } ] })");
    Steps(150);
    auto* crate = physics_test::Find<Listener>("Crate");
    auto* floor = physics_test::Find<Listener>("Floor");
    // Bouncing or settling contacts after the landing must not raise a second event.
    EXPECT_EQ(crate->Count("collision"), 1);
    EXPECT_EQ(floor->Count("collision"), 1);
    const Vector3 pos = eng::GameObject::Find("Crate")->transform().Position();
    EXPECT_NEAR(pos.y, 0.5f, 0.03f);
    EXPECT_NEAR(pos.x, 0, 0.01f);
    auto* body = physics_test::Find<eng::RigidBody>("Crate");
    EXPECT_LT(glm::length(body->velocity), 0.05f);
    ASSERT_EQ(crate->collisions.size(), 1u);
    const eng::Collision& c = crate->collisions[0];
    // Each side's record describes the other party. The floor has no body, hence the null
    // rigidbody, while the floor's own record names the crate's body.
    EXPECT_EQ(c.gameObject->Name(), "Floor");
    EXPECT_EQ(c.rigidbody, nullptr);
    // Fell 2.5 m: about 7 m/s, the floor coming up at it.
    EXPECT_NEAR(c.relativeVelocity.y, 7.0f, 0.4f);
    ASSERT_FALSE(c.contacts.empty());
    for (const auto& p : c.contacts) {
        EXPECT_GT(p.normal.y, 0.9f);  // towards the crate
        EXPECT_NEAR(p.point.y, 0, 0.1f);
    }
    const eng::Collision& f = floor->collisions[0];
    EXPECT_EQ(f.rigidbody, body);
    EXPECT_NEAR(f.relativeVelocity.y, -7.0f, 0.4f);
    // The same contact seen from the floor, so the normal is turned round.
    EXPECT_LT(f.contacts[0].normal.y, -0.9f);
}

TEST_F(EventTest, ForcesOfEachKind) {
    struct Case {
        eng::ForceKind kind;
        Vector3 amount;
        // An impulse is divided by the mass, 2 / 2 = 1. A force is also multiplied by the step,
        // 100 / 2 * 0.02 = 1. An acceleration ignores the mass, 50 * 0.02 = 1, and a velocity
        // change is taken as it is.
        float expectedVx;
    };
    // Mass 2, one 0.02 s step.
    const Case cases[] = {
        {eng::ForceKind::Impulse, {2, 0, 0}, 1},
        {eng::ForceKind::VelocityChange, {2, 0, 0}, 2},
        {eng::ForceKind::Force, {100, 0, 0}, 1},
        {eng::ForceKind::Acceleration, {50, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto& o = eng::CreateObject("Body");
        o.AddComponent<eng::SphereCollider>();
        auto& rb = o.AddComponent<eng::RigidBody>();
        rb.mass = 2;
        rb.useGravity = false;
        rb.AddForce(c.amount, c.kind);
        // The velocity is read only after a step, in which the force takes effect.
        Steps(1);
        EXPECT_NEAR(rb.velocity.x, c.expectedVx, 1e-3f);
        // The position moves by the new velocity times the step, so the body travels its full 0.02
        // s share in the very step that pushed it.
        EXPECT_NEAR(o.transform().Position().x, c.expectedVx * 0.02f, 1e-4f);
        // Removed at once, because the next case puts its body at the same spot and the two would
        // collide.
        eng::DestroyImmediate(&o);
    }
    // A kinematic body ignores forces; setting the velocity field is obeyed.
    auto& o = eng::CreateObject("Kinematic");
    o.AddComponent<eng::SphereCollider>();
    auto& rb = o.AddComponent<eng::RigidBody>();
    rb.isKinematic = true;
    rb.AddForce({100, 0, 0}, eng::ForceKind::Impulse);
    Steps(2);
    // Compared exactly: even a tiny drift would mean that the impulse had got through.
    EXPECT_EQ(o.transform().Position(), Vector3(0));
    rb.isKinematic = false;
    rb.useGravity = false;
    rb.velocity = {0, 0, 3};
    Steps(1);
    // 3 m/s for one step of 0.02 s.
    EXPECT_NEAR(o.transform().Position().z, 0.06f, 1e-4f);
    // Falling with gravity: v = g t.
    rb.useGravity = true;
    rb.velocity = Vector3(0);
    // Fifty steps make one second, so the speed equals g.
    Steps(50);
    EXPECT_NEAR(rb.velocity.y, -9.81f, 0.05f);
}

TEST_F(EventTest, ForceAtPositionSpinsAndExplosionFallsOff) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Near", "position": [1, 0, 0], "components": [ { "type": "eng::RigidBody", "useGravity": false },
                                                               { "type": "eng::SphereCollider", "radius": 0.5 } ] },
      { "name": "Mid", "position": [0, 0, 1.5], "components": [ { "type": "eng::RigidBody", "useGravity": false },
                                                                 { "type": "eng::SphereCollider", "radius": 0.5 } ] },
      { "name": "Far", "position": [0, 0, -3], "components": [ { "type": "eng::RigidBody", "useGravity": false },
                                                               { "type": "eng::SphereCollider", "radius": 0.5 } ] },
      { "name": "Wheel", "position": [10, 0, 0], "components": [ { "type": "eng::RigidBody", "useGravity": false },
                                                                 { "type": "eng::BoxCollider" } ] })");
    auto* nearBody = physics_test::Find<eng::RigidBody>("Near");
    auto* midBody = physics_test::Find<eng::RigidBody>("Mid");
    auto* farBody = physics_test::Find<eng::RigidBody>("Far");
    // Centre at the origin, 2 m radius and no upward modifier.
    for (auto* b : {nearBody, midBody, farBody})
        b->AddExplosionForce(10, Vector3(0), 2, 0, eng::ForceKind::Impulse);
    auto* wheel = physics_test::Find<eng::RigidBody>("Wheel");
    wheel->AddForceAtPosition({0, 1, 0}, {10.5f, 0, 0}, eng::ForceKind::Impulse);
    Steps(1);
    // Closest points 0.5 m and 1 m from the centre of a 2 m explosion: 75 % and 50 % of the impulse.
    EXPECT_NEAR(nearBody->velocity.x, 7.5f, 1e-2f);
    EXPECT_NEAR(glm::length(midBody->velocity), 5.0f, 1e-2f);
    EXPECT_GT(midBody->velocity.z, 4.9f);
    // The nearest point of the far ball is 2.5 m away, outside the radius, so it must not move at
    // all.
    EXPECT_EQ(farBody->velocity, Vector3(0));
    EXPECT_NEAR(wheel->velocity.y, 1, 1e-3f);
    // The push acts 0.5 m out along +x, and x cross y gives a turn about +z.
    EXPECT_GT(wheel->angularVelocity.z, 0.5f);  // pushed up on its +x side: spins about +z

    // The upward modifier lifts what it throws.
    nearBody->velocity = Vector3(0);
    Steps(1);
    // The ball drifted about 0.15 m outwards in the first step, so this blast is a little weaker
    // and the checks below use loose bounds.
    nearBody->AddExplosionForce(10, Vector3(0), 2, 1, eng::ForceKind::Impulse);
    Steps(1);
    EXPECT_GT(nearBody->velocity.y, 1);
    EXPECT_GT(nearBody->velocity.x, 1);
}

TEST_F(EventTest, SecondRigidBodyOnAnObjectIsRefused) {
    eng::LogCapture log;
    auto& o = eng::CreateObject("Barrel");
    o.AddComponent<eng::BoxCollider>();
    auto& first = eng::AddRigidBody(o);
    // A refused request hands back the existing body, so the caller still gets a usable reference.
    EXPECT_EQ(&eng::AddRigidBody(o), &first);
    EXPECT_TRUE(log.Contains("already has a rigid body"));
    // Cleared so that the next check cannot be met by the message already logged.
    log.Clear();
    o.AddComponent<eng::RigidBody>();  // the plain way: the newcomer removes itself
    EXPECT_TRUE(log.Contains("already has a rigid body"));
    // Gives the surplus component a step to go away before the components are counted.
    Steps(1);
    EXPECT_EQ(o.GetComponents<eng::RigidBody>().size(), 1u);
    EXPECT_EQ(eng::PhysicsWorld::Get().BodyCount(), 1);
    // The collider must still belong to the first body after the newcomer has gone.
    EXPECT_EQ(o.GetComponent<eng::BoxCollider>()->AttachedBody(), &first);
}

TEST_F(EventTest, BodyAddedAtRunTimeTakesItsColliderAlong) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [10, 1, 10] } ] },
      { "name": "Plank", "position": [0, 2, 0], "children": [
          { "name": "Board", "components": [ { "type": "eng::BoxCollider", "size": [2, 0.2, 0.5] } ] } ] })");
    auto* board = physics_test::Find<eng::BoxCollider>("Board");
    // Neither the board nor its parent has a body yet.
    EXPECT_TRUE(board->IsStatic());
    Steps(5);
    // An exact comparison, because nothing may move a static object.
    EXPECT_EQ(eng::GameObject::Find("Plank")->transform().Position().y, 2);
    auto& rb = eng::AddRigidBody(*eng::GameObject::Find("Plank"));
    // Holds at once, before any step: adding a body to the parent takes over the collider on the
    // child.
    EXPECT_EQ(board->AttachedBody(), &rb);
    EXPECT_FALSE(board->IsStatic());
    Steps(100);
    // The board is 0.2 m thick, so its centre rests at half of that.
    EXPECT_NEAR(eng::GameObject::Find("Plank")->transform().Position().y, 0.1f, 0.03f);
    // Without its body the board stays where it fell, static again.
    rb.SetEnabled(false);
    EXPECT_EQ(board->AttachedBody(), nullptr);
    eng::RayHit hit;
    // The ray ends at y = 0.1, above the floor but below the board's top at 0.2, so only the board
    // can be hit.
    ASSERT_TRUE(eng::Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit, 4.9f));
    EXPECT_EQ(hit.collider, board);
}

TEST_F(EventTest, IgnoredPairsPassThrough) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [10, 1, 10] } ] },
      { "name": "Item", "position": [0, 1, 0], "components": [ { "type": "eng::RigidBody" },
          { "type": "eng::SphereCollider", "radius": 0.25 }, { "type": "test::Listener" } ] })");
    auto* floor = physics_test::Find<eng::BoxCollider>("Floor");
    auto* item = physics_test::Find<eng::SphereCollider>("Item");
    Steps(60);
    // First lets the item land and rest, which gives the one collision counted at the end.
    EXPECT_NEAR(item->transform().Position().y, 0.25f, 0.02f);
    eng::Physics::IgnoreCollision(*floor, *item);
    // The arguments are swapped on purpose: the setting belongs to the pair, whichever collider
    // comes first.
    EXPECT_TRUE(eng::Physics::GetIgnoreCollision(*item, *floor));
    Steps(30);
    // The item was at rest and nothing pushes it, so it has to start falling by itself once the
    // pair is ignored. In 0.6 s it drops about 1.8 m, far beyond this bound.
    EXPECT_LT(item->transform().Position().y, -0.5f);
    EXPECT_EQ(physics_test::Find<Listener>("Item")->Count("collision"), 1);
}

TEST_F(EventTest, CopiesOfBodiesSimulateOnTheirOwn) {
    physics_test::LoadObjects(engine, R"(
      { "name": "Ball", "position": [0, 10, 0], "components": [ { "type": "eng::RigidBody", "mass": 3, "drag": 0.5 },
          { "type": "eng::SphereCollider", "radius": 0.25 } ] })");
    // The given position replaces the original's and sets the copy 5 m to the side, so the two
    // balls never touch.
    eng::GameObject* copy =
        eng::Instantiate(*eng::GameObject::Find("Ball"), Vector3(5, 10, 0), eng::Quat::Identity());
    ASSERT_NE(copy, nullptr);
    auto* rb = copy->GetComponent<eng::RigidBody>();
    EXPECT_EQ(rb->mass, 3);
    // The copy's body is counted straight away, before any step.
    EXPECT_EQ(eng::PhysicsWorld::Get().BodyCount(), 2);
    Steps(25);
    // Half a second with drag covers about 1.1 m, against 1.2 m in free fall.
    EXPECT_LT(copy->transform().Position().y, 9.0f);
    EXPECT_NEAR(copy->transform().Position().x, 5, 1e-3f);
    // Drag slows the fall below the free-fall speed.
    EXPECT_GT(rb->velocity.y, -9.81f * 0.5f);
    // With a drag of 0.5 the speed is about 4.3 m/s instead of 4.9, so this bound shows that the
    // copy really falls and the one above that drag was copied too.
    EXPECT_LT(rb->velocity.y, -3.0f);
}

}  // namespace
