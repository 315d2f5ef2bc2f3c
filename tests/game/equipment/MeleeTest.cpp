/*
 * Puts a box or a ghost in front of the eye, swings the axe or the fists at it, and checks what
 * arrived and when. A press that is accepted leaves a pending hit, which is cast only after the
 * swing's delay, so the tests step time past that delay before counting blows and past the
 * cooldown before pressing again. Dummy keeps the damage it receives and RecordingSurfaces the
 * impact effects. Targets are placed from the camera's current position and direction, so they
 * have to be created after the fixture has set up the player.
 */
#include <vector>

#include "EquipmentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/equipment/MeleeWeapon.h"
#include "game/equipment/Unarmed.h"
#include "game/items/ObjectTemplate.h"
#include "game/player/FirstPersonCamera.h"
#include "game/player/HealthEventData.h"
#include "game/player/IDamageable.h"
#include "game/world/GhostController.h"
#include "game/world/SurfaceManager.h"

namespace Tavrin::equipment_test {
namespace {

// A target that remembers every blow it took.
class Dummy : public eng::Component, public IDamageable {
public:
    void TakeDamage(const HealthEventData& data) override { hits.push_back(data); }
    LivingEntity* GetEntity() override { return nullptr; }
    std::vector<HealthEventData> hits;
};

// Records the impact effects asked for.
class RecordingSurfaces : public SurfaceManager {
public:
    std::vector<SurfaceEffects> effects;

protected:
    // Takes the place of the real spawning: the kind of effect is noted in call order and nothing
    // appears in the scene.
    void Internal_SpawnEffect(const eng::RayHit&, SurfaceEffects effect, float) override {
        effects.push_back(effect);
    }
};

// Adds targets and a ready axe to the equipment fixture. Both pointers are borrowed from
// components in the scene and stay null until Target makes a damageable box or HoldAxe succeeds.
class MeleeTest : public EquipmentTest {
protected:
    // A box in front of the eye, `distance` metres ahead; loose unless `fixed`.
    eng::GameObject& Target(float distance, bool fixed, bool damageable) {
        const eng::Vector3 eye = player->Camera()->Camera()->transform().Position();
        const eng::Vector3 ahead = player->Camera()->Camera()->transform().Forward();
        eng::GameObject& box = eng::CreateObject("Target");
        // The distance is measured to the near face. The box is 0.5 m deep, so its centre goes
        // 0.25 m further: a distance of 0.6 puts the centre at 0.85.
        box.transform().SetPosition(eye + ahead * (distance + 0.25f));
        box.AddComponent<eng::BoxCollider>().size = eng::Vector3(0.5f);
        if (!fixed) {
            auto& body = box.AddComponent<eng::RigidBody>();
            body.mass = 8;
            // Without gravity a loose box stays level with the eye until a blow moves it.
            body.useGravity = false;
        }
        // Points at the latest damageable box; making a box that cannot be hurt leaves the pointer
        // as it was.
        if (damageable) dummy = &box.AddComponent<Dummy>();
        return box;
    }
    void HoldAxe() {
        ASSERT_TRUE(inventory->AddItem(Make("Axe"), ItemContainerFlags::Hotbar));
        // Leaves time for the bare hands to go away and the axe to come out, so a test's first
        // press is not refused for that.
        Seconds(1.5f);
        ASSERT_EQ(Held(), "FP Axe");
        axe = dynamic_cast<MeleeWeapon*>(handler->CurrentItem());
        ASSERT_NE(axe, nullptr);
    }
    float SwingIndex() const { return handler->AnimController()->GetFloat("Swing Index"); }

    Dummy* dummy = nullptr;
    MeleeWeapon* axe = nullptr;
};

// The axe's default swing lands 0.4 s after the press, pushes a loose body and hurts what can be
// hurt, and can be used again after its cooldown.
TEST_F(MeleeTest, TheAxeHitsOnceAfterItsDelay) {
    HoldAxe();
    eng::GameObject& box = Target(0.6f, false, true);
    auto* body = box.GetComponent<eng::RigidBody>();
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_TRUE(axe->PendingHit().Pending);
    // Stops just short of the 0.4 s delay. The 0.1 s step further down brings the total to 0.46 s,
    // past the blow.
    Seconds(0.36f);
    EXPECT_TRUE(dummy->hits.empty()) << "not before the cast delay";
    EXPECT_EQ(glm::length(body->velocity), 0);
    EXPECT_FALSE(player->UseOnce.Try()) << "cooling down";
    Seconds(0.1f);
    ASSERT_EQ(dummy->hits.size(), 1u);
    const HealthEventData& hit = dummy->hits[0];
    // Damage travels as a negative change of health, so a blow worth 15 arrives as -15.
    EXPECT_FLOAT_EQ(hit.Delta, -15);
    EXPECT_EQ(hit.DamageType, DamageType::Hit);
    EXPECT_FLOAT_EQ(hit.HitImpulse, 30);
    EXPECT_EQ(hit.HitNormal, eng::Vector3(0));
    EXPECT_EQ(hit.Source.get(), player);
    EXPECT_GT(glm::dot(body->velocity, player->Camera()->Camera()->transform().Forward()), 0.5f)
        << "pushed along the view";
    // The first blow set the box moving. It is stopped and put back with its centre at 0.85 m,
    // where Target first placed it, or the second swing could miss.
    body->velocity = eng::Vector3(0);
    box.transform().SetPosition(player->Camera()->Camera()->transform().Position() +
                                player->Camera()->Camera()->transform().Forward() * 0.85f);
    // Brings the time since the first press to 0.36 + 0.1 + 0.6 = 1.06 s.
    Seconds(0.6f);
    EXPECT_TRUE(player->UseOnce.Try()) << "a second later it swings again";
    Seconds(0.5f);
    EXPECT_EQ(dummy->hits.size(), 2u);
}

TEST_F(MeleeTest, ASweepReachesOnlyItsDistanceAndStillKicksOnAWall) {
    struct Case {
        const char* what;
        float distance;
        bool damageable;
        bool struck;
    };
    const Case cases[] = {
        {"a wall within reach", 0.8f, false, true},
        {"a target beyond reach", 2.2f, true, false},
    };
    HoldAxe();
    auto& surfaces = eng::CreateObject("Surfaces").AddComponent<RecordingSurfaces>();
    for (const Case& c : cases) {
        surfaces.effects.clear();
        eng::GameObject& box = Target(c.distance, true, c.damageable);
        Seconds(1.1f);
        Frames(1);
        // Drops kicks queued earlier, so the count below belongs to this one cast.
        handler->ClearDelayedCamForces();
        IDamageable* hit = axe->SphereCast(player->Camera()->Camera(), axe->m_Swings[0]);
        // The cast returns just what can be hurt. A wall within reach therefore gives null, yet
        // still queues one kick and asks for one slash effect.
        EXPECT_EQ(hit != nullptr, c.struck && c.damageable) << c.what;
        EXPECT_EQ(handler->QueuedCamForceCount(), c.struck ? 1 : 0) << c.what << ": impact kick";
        EXPECT_EQ(surfaces.effects, c.struck ? std::vector<SurfaceEffects>{SurfaceEffects::Slash}
                                             : std::vector<SurfaceEffects>{})
            << c.what << ": impact effect";
        // The near wall has to be gone before the next case, since it would stand between the eye
        // and the target at 2.2 m.
        eng::Destroy(&box);
        Frames(1);
    }
}

// With swings reset after a pause, a press after the pause always takes the first swing; within it
// the swings follow their selection.
TEST_F(MeleeTest, SwingsStartOverAfterAPause) {
    HoldAxe();
    ASSERT_EQ(axe->m_Swings.size(), 2u);
    axe->m_SwingSelection = ItemSelection::Method::Sequence;
    axe->m_MeleeWeaponSettings.ResetSwingsIfNotUsed = true;
    axe->m_MeleeWeaponSettings.ResetSwingsDelay = 1.5f;
    // Waits before a press, paired with the swing expected. Two swings in sequence give 0, 1, 0.
    // The fourth press would be 1 by sequence, but its 2 s wait exceeds the 1.5 s reset delay, so
    // it starts over at 0 and the fifth takes 1.
    const std::pair<float, float> presses[] = {{0, 0}, {1.1f, 1}, {1.1f, 0}, {2, 0}, {1.1f, 1}};
    for (auto [wait, swing] : presses) {
        Seconds(wait);
        ASSERT_TRUE(player->UseOnce.Try()) << wait;
        EXPECT_EQ(SwingIndex(), swing) << "after " << wait << " s";
    }
    axe->m_Swings.clear();
    // Waits out the last swing's cooldown, so the refusal comes from the empty list.
    Seconds(1.1f);
    EXPECT_FALSE(player->UseOnce.Try()) << "no swings, no swing";
}

TEST_F(MeleeTest, TheFistsRaiseFirstThenPunchInTurn) {
    auto* hands = dynamic_cast<Unarmed*>(handler->CurrentItem());
    ASSERT_NE(hands, nullptr);
    // Fixed in place, so that four punches in a row all find it at the same distance.
    Target(0.5f, true, true);
    const float cooldown = hands->m_PunchingSettings.Cooldown;
    Seconds(cooldown + 0.1f);
    EXPECT_FALSE(player->UseOnce.Try()) << "the first press raises the fists";
    EXPECT_TRUE(hands->ArmsAreVisible());
    // The raising press is reported as refused and queues no blow, which is why four punches later
    // make exactly four hits.
    EXPECT_FALSE(hands->PendingHit().Pending);
    std::vector<int> variants;
    for (int i = 0; i < 4; ++i) {
        Seconds(cooldown + 0.05f);
        ASSERT_TRUE(player->UseOnce.Try()) << "punch " << i;
        variants.push_back(hands->LastPunchIndex());
    }
    EXPECT_EQ(variants, (std::vector<int>{1, 0, 1, 0}));
    Seconds(1);
    EXPECT_EQ(dummy->hits.size(), 4u);
    EXPECT_FLOAT_EQ(dummy->hits[0].Delta, -5);
    player->IsGrounded.Set(false);
    Seconds(cooldown + 0.05f);
    // Set again right before the press, so that a write to it during the wait cannot decide the
    // result.
    player->IsGrounded.Set(false);
    EXPECT_FALSE(player->UseOnce.Try()) << "no punch in the air";
}

}  // namespace
}  // namespace Tavrin::equipment_test

namespace Tavrin::equipment_test {
namespace {

// The ghost takes the axe through its hit boxes: each blow costs it the struck part's multiplier.
TEST_F(MeleeTest, TheAxeHurtsTheGhostThroughItsHitBoxes) {
    HoldAxe();
    ObjectTemplate ghostTemplate("templates/ghost.json");
    ASSERT_NE(ghostTemplate.Get(), nullptr);
    const eng::Vector3 eye = player->Camera()->Camera()->transform().Position();
    const eng::Vector3 ahead = player->Camera()->Camera()->transform().Forward();
    // Starts from floor height below the eye, 1.1 m along the view, and is turned half round about
    // the vertical axis.
    eng::GameObject* ghost =
        eng::Instantiate(*ghostTemplate.Get(), eng::Vector3(eye.x, 0, eye.z) + ahead * 1.1f,
                         eng::Quat::Euler(eng::Vector3(0, 180, 0)));
    ASSERT_NE(ghost, nullptr);
    auto* controller = ghost->GetComponent<::GhostController>();
    ASSERT_NE(controller, nullptr);
    Frames(2);
    const float before = controller->health;
    ASSERT_TRUE(player->UseOnce.Try());
    Seconds(0.5f);
    // Checks just that health fell, because the amount depends on which part the swing meets.
    EXPECT_LT(controller->health, before) << "a hit box took the blow";
}

}  // namespace
}  // namespace Tavrin::equipment_test

namespace Tavrin::equipment_test {
namespace {

// A swing whose cooldown is shorter than its cast delay never loses the blow before it.
TEST_F(MeleeTest, QuickSwingsLoseNoBlow) {
    HoldAxe();
    Target(0.5f, true, true);
    // Every swing gets the short cooldown, so it does not matter which one a press selects.
    for (SwingData& swing : axe->m_Swings) swing.Cooldown = 0.1f;
    ASSERT_TRUE(player->UseOnce.Try());
    // Past the 0.1 s cooldown but well before the first blow is due at 0.4 s, so the second press
    // arrives while that blow is still pending.
    Seconds(0.16f);
    ASSERT_TRUE(player->UseOnce.Try());
    Seconds(0.6f);
    EXPECT_EQ(dummy->hits.size(), 2u);
}

}  // namespace
}  // namespace Tavrin::equipment_test
