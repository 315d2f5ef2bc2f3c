/*
 * Tests how living entities, players and the components below them work together inside a running
 * engine. Components look up their owner through the object hierarchy and cache it, and an entity
 * announces its start to the entity components beneath it on the first engine step. Other tests
 * cover a player's initial state, copying it with Instantiate, loading it from scene text and the
 * lazy Singleton lookup. Setup done before the first Step matters, because entity start and hitbox
 * collection happen there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/LivingEntity.h"
#include "game/core/LivingEntityComponent.h"
#include "game/core/Player.h"
#include "game/core/PlayerComponent.h"
#include "game/core/Singleton.h"

#include "game/world/Hitbox.h"

namespace Tavrin {
namespace {

// Names of the objects whose Limb was told about the entity start, in call order. It is global
// because the engine, not the test, makes the calls, and SetUp clears it so that names from one
// test don't leak into the next.
std::vector<std::string> g_EntityStarts;

class Limb : public LivingEntityComponent {
public:
    void OnEntityStart() override { g_EntityStarts.push_back(gameObject().Name()); }
};

class Gadget : public PlayerComponent {};

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override { g_EntityStarts.clear(); }
    // The fixture is built anew for each test, so each one runs with its own engine.
    eng::Engine engine;
};

TEST_F(EntityTest, ANewPlayerHasItsInitialValues) {
    auto& o = eng::CreateObject("Player");
    Player& p = o.AddComponent<Player>();

    struct FloatCase {
        const char* name;
        // Refers to the player's own value instead of copying it, so the table reads live state
        // and is valid only while the player exists.
        const Value<float>& value;
        float initial;
    };
    const FloatCase floats[] = {{"Health", p.Health, 100},
                                {"Stamina", p.Stamina, 100},
                                {"MovementSpeedFactor", p.MovementSpeedFactor, 1},
                                {"MoveCycle", p.MoveCycle, 0},
                                {"ScrollValue", p.ScrollValue, 0}};
    for (const auto& c : floats) {
        EXPECT_EQ(c.value.Get(), c.initial) << c.name;
        // The previous value must start equal to the current one, so that a fresh player doesn't
        // look as if something had just changed.
        EXPECT_EQ(c.value.GetPreviousValue(), c.initial) << c.name;
    }
    struct BoolCase {
        const char* name;
        const Value<bool>& value;
        bool initial;
    };
    const BoolCase bools[] = {{"IsGrounded", p.IsGrounded, true},
                              {"WantsToInteract", p.WantsToInteract, false},
                              {"ObjectInProximity", p.ObjectInProximity, false},
                              {"ViewLocked", p.ViewLocked, false}};
    for (const auto& c : bools) {
        EXPECT_EQ(c.value.Get(), c.initial) << c.name;
        EXPECT_EQ(c.value.GetPreviousValue(), c.initial) << c.name;
    }
    EXPECT_EQ(p.Velocity.Get(), eng::Vector3(0));
    EXPECT_EQ(p.LookDirection.Get(), eng::Vector3(0));
    EXPECT_EQ(p.MoveInput.Get(), eng::Vector2(0));
    EXPECT_EQ(p.LookInput.Get(), eng::Vector2(0));
    EXPECT_EQ(p.EquippedItem.Get(), nullptr);
    EXPECT_FALSE(p.ActiveEquipmentItem.Get());
    EXPECT_EQ(p.RaycastData.Get(), nullptr);

    // Without tryers an activity carries no conditions yet; whoever needs some adds them to the
    // player later.
    const Activity* activities[] = {&p.Pause, &p.Walk,   &p.Run,     &p.Crouch,   &p.Jump,
                                    &p.Aim,   &p.Reload, &p.Healing, &p.Swimming, &p.OnLadder};
    for (const Activity* a : activities) {
        EXPECT_FALSE(a->Active());
        EXPECT_FALSE(a->HasStartTryer());
        EXPECT_FALSE(a->HasStopTryer());
    }
    // Requests with arguments have no answerer and are refused; argument-less ones are approved.
    EXPECT_FALSE(p.DestroyEquippedItem.Try(1));
    EXPECT_FALSE(p.SwapItems.Try(nullptr));
    EXPECT_FALSE(p.EquipItem.Try(nullptr, true));
    EXPECT_TRUE(p.UseOnce.Try());
    EXPECT_EQ(p.Death.LastCallTime(), 0);
}

TEST_F(EntityTest, ComponentsFindTheirOwnerAboveThemAndCacheIt) {
    auto& root = eng::CreateObject("Player");
    Player& player = root.AddComponent<Player>();
    auto& arm = eng::CreateObject("Arm", &root);
    auto& hand = eng::CreateObject("Hand", &arm);
    Gadget& g = hand.AddComponent<Gadget>();
    // The search climbs from Hand over Arm to the root. This first call also fills the cache that
    // the next step relies on.
    EXPECT_EQ(g.Player(), &player);
    EXPECT_EQ(g.Entity(), &player) << "a player is a living entity";

    // Cached: moving the component under another player does not change the answer.
    auto& other = eng::CreateObject("Other");
    other.AddComponent<Player>();
    // Moving the hand away also keeps it alive when the old root is destroyed below, since
    // destroying an object takes its children along.
    hand.SetParent(&other);
    EXPECT_EQ(g.Player(), &player);

    // Once the cached owner is destroyed the next access looks again.
    eng::Destroy(&root);
    // The cached owner is gone, so the search runs again from the hand's present place and finds
    // the player on Other.
    EXPECT_EQ(g.Player(), other.GetComponent<Player>());
}

TEST_F(EntityTest, OwnOwnerComesBeforeAncestorsAndNoOwnerIsSearchedAgain) {
    auto& root = eng::CreateObject("Root");
    root.AddComponent<LivingEntity>();
    auto& child = eng::CreateObject("Child", &root);
    LivingEntity& own = child.AddComponent<LivingEntity>();
    Limb& limb = child.AddComponent<Limb>();
    // Both Child and Root carry a living entity, so a search that began at the parent would return
    // the wrong one.
    EXPECT_EQ(limb.Entity(), &own);

    auto& lone = eng::CreateObject("Lone");
    Gadget& g = lone.AddComponent<Gadget>();
    // The failed lookup has to come before the player is added: it shows that a null result leaves
    // the cache open and the next access searches again.
    EXPECT_EQ(g.Player(), nullptr);
    EXPECT_EQ(g.Entity(), nullptr);
    Player& later = lone.AddComponent<Player>();
    EXPECT_EQ(g.Player(), &later) << "nothing found is not cached for ever";

    // An inactive parent still owns its components.
    auto& sleeping = eng::CreateObject("Sleeping");
    LivingEntity& e = sleeping.AddComponent<LivingEntity>();
    auto& part = eng::CreateObject("Part", &sleeping);
    Limb& l = part.AddComponent<Limb>();
    // Switched off before the first call to Entity, so the search itself has to pass through an
    // inactive object and not just return a cached owner.
    sleeping.SetActive(false);
    EXPECT_EQ(l.Entity(), &e);
}

TEST_F(EntityTest, StartTellsEveryEntityComponentInHierarchyOrder) {
    auto& root = eng::CreateObject("Root");
    // Added before the living entity on the same object, yet still told.
    root.AddComponent<Limb>();
    root.AddComponent<LivingEntity>();
    auto& a = eng::CreateObject("A", &root);
    auto& a1 = eng::CreateObject("A1", &a);
    // A1 gets its limb before its parent A does. Order of creation would give A1 then A, so the
    // expected A then A1 comes from walking the hierarchy.
    a1.AddComponent<Limb>();
    a.AddComponent<Limb>();
    auto& b = eng::CreateObject("B", &root);
    b.AddComponent<Limb>().SetEnabled(false);
    b.SetActive(false);  // inactive ones are told too
    // The first step runs the start phase, in which the living entity tells its components.
    engine.Step(0.02f);
    EXPECT_EQ(g_EntityStarts, (std::vector<std::string>{"Root", "A", "A1", "B"}));
}

TEST_F(EntityTest, OnlyHitboxesActiveAtStartAreCollected) {
    auto& root = eng::CreateObject("Ghost");
    LivingEntity& e = root.AddComponent<LivingEntity>();
    auto& head = eng::CreateObject("Head", &root);
    Hitbox& h1 = head.AddComponent<Hitbox>();
    auto& arm = eng::CreateObject("Arm", &root);
    arm.AddComponent<Hitbox>();
    // Has to happen before the step, because the hitboxes are gathered at start and an inactive
    // one is left out.
    arm.SetActive(false);
    engine.Step(0.02f);
    ASSERT_EQ(e.Hitboxes.size(), 1u);
    EXPECT_EQ(e.Hitboxes[0].get(), &h1);
}

TEST_F(EntityTest, ACopyKeepsValuesButNoListenersOrAnswerers) {
    auto& o = eng::CreateObject("Player");
    Player& p = o.AddComponent<Player>();
    int heard = 0;
    // Counts changes on the original alone. Set(40) raises it to 1, and if the copy had taken the
    // listener along, Set(10) on the copy would raise it to 2.
    p.Health.AddChangeListener(Value<float>::Listener([&](float) { ++heard; }));
    p.Run.AddStartTryer([] { return true; });
    p.Health.Set(40);
    p.Stamina.Set(15);
    p.MoveInput.Set({0, 1});
    // Puts the activity in its active state without asking a tryer, so there is a running activity
    // for the copy to carry over.
    p.Crouch.ForceStart();

    eng::GameObject* copy = eng::Instantiate(o);
    ASSERT_NE(copy, nullptr);
    Player* q = copy->GetComponent<Player>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Health.Get(), 40);
    // The history is copied too: 100 was the original's value before it was set to 40.
    EXPECT_EQ(q->Health.GetPreviousValue(), 100);
    EXPECT_EQ(q->Stamina.Get(), 15);
    EXPECT_EQ(q->MoveInput.Get(), eng::Vector2(0, 1));
    EXPECT_TRUE(q->Crouch.Active());
    EXPECT_FALSE(q->Run.HasStartTryer());
    q->Health.Set(10);
    EXPECT_EQ(heard, 1);
}

TEST_F(EntityTest, ScenesAuthorAndTheConsoleReadsThePlayersValues) {
    // Values and activities are written as a plain number and a plain bool; true for Crouch means
    // the activity is already active after loading.
    const char* scene = R"({ "name": "Hub", "objects": [
        { "name": "Player", "components": [ { "type": "Tavrin::Player", "Stamina": 40, "Crouch": true } ] } ] })";
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "hub.json"));
    Player* p = eng::GameObject::Find("Player")->GetComponent<Player>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Stamina.Get(), 40);
    EXPECT_TRUE(p->Crouch.Active());
    const eng::TypeInfo* info = eng::TypeRegistry::Find("Tavrin::Player");
    ASSERT_NE(info, nullptr);
    const eng::FieldInfo* health = info->FindField("Health");
    ASSERT_NE(health, nullptr) << "inherited from the living entity";
    // The scene leaves Health out, so reading it through the type information gives the initial
    // 100. The field is reached from a plain component pointer, without the caller knowing the
    // player type.
    EXPECT_EQ(health->write(static_cast<const eng::Component*>(p)), 100);
}

class Manager : public Singleton<Manager> {};

TEST_F(EntityTest, SingletonFindsTheFirstActiveInstanceLazily) {
    // Asking before any instance exists must not fix the answer at null, as the later calls on the
    // same class expect to find one.
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto& sleeping = eng::CreateObject("Sleeping");
    sleeping.AddComponent<Manager>();
    sleeping.SetActive(false);
    EXPECT_EQ(Manager::Instance(), nullptr) << "inactive objects don't count";

    auto& first = eng::CreateObject("First");
    Manager& m1 = first.AddComponent<Manager>();
    auto& second = eng::CreateObject("Second");
    Manager& m2 = second.AddComponent<Manager>();
    // With two active instances the earlier one wins, and this call caches it. Destroying it makes
    // the next call search again.
    EXPECT_EQ(Manager::Instance(), &m1);
    eng::Destroy(&first);
    EXPECT_EQ(Manager::Instance(), &m2) << "a destroyed instance is replaced";
}

}  // namespace
}  // namespace Tavrin
