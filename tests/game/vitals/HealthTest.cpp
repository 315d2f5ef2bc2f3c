/*
 * Checks how a living entity's health reacts to damage, healing, regeneration, falls and the start
 * or removal of its vitals. Changes are attempted on the entity and answered by the vitals
 * component, which applies resistance and keeps the result between 0 and 100. Landing messages and
 * regeneration end in the same health value, so the tests drive them by message or by simulated
 * time and then read it back. The player, its vitals and the helpers for time and sound come from
 * the shared fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/player/EntityVitals.h"
#include "game/player/GenericVitals.h"
#include "game/player/HealthEventData.h"
#include "tests/game/vitals/VitalsFixture.h"

namespace Tavrin::vitals_test {
namespace {

TEST_F(VitalsTest, HealthChangesFollowResistanceAndTheFixedLimits) {
    struct Case {
        const char* what;
        float start;
        HealthEventData change;
        bool accepted;
        float end;
    };
    // The damage cases show a resistance of 0.1 by default: 50 becomes 45 and leaves 55, 10
    // becomes 9 and leaves 91, 20 becomes 18 and leaves 82. Healing is added unreduced.
    const Case cases[] = {
        {"bullet damage with the default resistance", 100, {-50, DamageType::Bullet, nullptr}, true, 55},
        {"generic damage is resisted too", 100, {-10, nullptr}, true, 91},
        {"each type has its own resistance", 100, {-20, DamageType::Cut, nullptr}, true, 82},
        {"healing at full health is refused", 100, {10, nullptr}, false, 100},
        {"healing stops at 100, not m_MaxHealth", 99.5f, {10, nullptr}, true, 100},
        {"healing is not resisted", 50, {10, nullptr}, true, 60},
        {"damage stops at 0", 20, {-1000, nullptr}, true, 0},
        {"the dead are not hurt", 0, {-1000, nullptr}, false, 0},
        {"the dead are not healed", 0, {10, nullptr}, false, 0},
    };
    for (const Case& c : cases) {
        player->Health.SetAndDontUpdate(c.start);
        EXPECT_EQ(player->ChangeHealth.Try(c.change), c.accepted) << c.what;
        EXPECT_NEAR(player->Health.Get(), c.end, 1e-4f) << c.what;
    }
}

TEST_F(VitalsTest, ResistanceNeverTurnsDamageIntoHealingAndBrokenRecordsAreRefused) {
    // Taken literally, 1.5 would multiply damage by 1 - 1.5 = -0.5 and turn a hit of 20 into 10
    // points of healing. The hit is accepted but changes nothing.
    vitals->m_DamageResistance.m_HitResistance = 1.5f;
    player->Health.Set(50);
    EXPECT_TRUE(player->ChangeHealth.Try(HealthEventData(-20, DamageType::Hit, nullptr)));
    EXPECT_EQ(player->Health.Get(), 50) << "fully absorbed";

    eng::LogCapture log;
    // Comparisons with NaN are false, so it could slip past ordinary limit checks and then spoil
    // each later sum; it has to be refused outright.
    EXPECT_FALSE(player->ChangeHealth.Try(HealthEventData(std::nanf(""), nullptr)));
    EXPECT_EQ(player->Health.Get(), 50);
    EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(VitalsTest, RegenerationWaitsAfterDamageAndStaysBetweenTheLimits) {
    vitals->m_HealthRegeneration.m_Pause = 2;
    vitals->m_HealthRegeneration.m_Speed = 10;
    int accepted = 0;
    player->ChangeHealth.AddListener(
        Attempt<HealthEventData>::Listener::Keyed(this, [&](const HealthEventData&) { ++accepted; }));

    ASSERT_TRUE(player->ChangeHealth.Try(HealthEventData(-50, DamageType::Bullet, nullptr)));  // 55 left
    Seconds(1.9f);
    EXPECT_FLOAT_EQ(player->Health.Get(), 55) << "still paused";
    // Now 2.9 s after the hit, about 0.9 s of regeneration at 10 per second has added roughly 9
    // points, which lies between 55 and 65.
    Seconds(1.0f);
    EXPECT_GT(player->Health.Get(), 55);
    EXPECT_LT(player->Health.Get(), 65);
    // The hit itself accounts for one accepted change, so a count above 2 needs several made by
    // regeneration.
    EXPECT_GT(accepted, 2) << "regeneration goes through ChangeHealth";
    Seconds(10);
    EXPECT_EQ(player->Health.Get(), 100) << "and stops at full health";

    player->Health.Set(0);
    Seconds(3);
    EXPECT_EQ(player->Health.Get(), 0) << "the dead do not regenerate";

    vitals->m_HealthRegeneration.m_Enabled = false;
    player->Health.Set(40);
    Seconds(3);
    EXPECT_EQ(player->Health.Get(), 40);
}

TEST_F(VitalsTest, FallDamageScalesWithTheLandingSpeed) {
    GiveClip(vitals->m_FallDamageAudio, "fall");
    struct Case {
        float genericResistance, speed, start, end;
    };
    // With the default generic resistance a fall is resisted like any other damage; the player's
    // template sets it to 0, where a landing at m_MaxFallSpeed kills.
    const Case cases[] = {
        {0.1f, 3.9f, 100, 100}, {0.1f, 4, 100, 76}, {0.1f, 15, 100, 10}, {0, 4, 100, 100 - 26.6667f},
        {0, 15, 100, 0},        {0, 30, 100, 0},    {0, 20, 0, 0},
    };
    for (const Case& c : cases) {
        vitals->m_DamageResistance.m_GenericResistance = c.genericResistance;
        player->Health.Set(c.start);
        player->FallImpact.Send(c.speed);
        EXPECT_NEAR(player->Health.Get(), c.end, 1e-3f)
            << c.speed << " m/s, resistance " << c.genericResistance;
    }
    // Seven landings less the harmless one at 3.9 m/s make six sounds, including the one with
    // health already at 0.
    EXPECT_EQ(Plays("fall"), 6) << "every harmful landing sounds, also when the dead can take no more";

    // A maximum of 0 cannot be used as a divisor, so the landing counts as full damage.
    vitals->m_MaxFallSpeed = 0;
    vitals->m_DamageResistance.m_GenericResistance = 0;
    player->Health.Set(100);
    player->FallImpact.Send(5);
    EXPECT_EQ(player->Health.Get(), 0) << "no maximum: every harmful landing is a full one";
}

TEST_F(VitalsTest, HurtReactionAnimatesAndScreamsAtMostOncePerInterval) {
    auto& animator = root->AddComponent<eng::Animator>();
    vitals->m_Animator.Reset(&animator);
    GiveClip(vitals->m_HurtAudio, "ouch");
    vitals->m_TimeBetweenScreams = 1;

    ASSERT_TRUE(player->ChangeHealth.Try(HealthEventData(-15, DamageType::Bullet, nullptr)));  // -13.5
    // The animator gets the damage left after resistance as a share of the maximum: 15 becomes
    // 13.5, and 13.5 / 30 is 0.45.
    EXPECT_NEAR(animator.GetFloat("Get Hit Amount"), 13.5f / 30, 1e-4f);
    player->ChangeHealth.Try(HealthEventData(-5, nullptr));
    EXPECT_EQ(Plays("ouch"), 1) << "within the interval";
    Seconds(1.1f);
    player->ChangeHealth.Try(HealthEventData(-5, nullptr));
    EXPECT_EQ(Plays("ouch"), 2);
    player->Health.Set(100);
    EXPECT_EQ(Plays("ouch"), 2) << "healing does not hurt";

    vitals->m_GetHitMax = 0;
    player->ChangeHealth.Try(HealthEventData(-5, nullptr));
    EXPECT_EQ(animator.GetFloat("Get Hit Amount"), 1) << "no maximum: every hit is a full one";
}

TEST_F(VitalsTest, OnlyVitalsOtherThanThePlayersResetHealthWhenTheyStart) {
    // Regeneration is switched off so that it cannot raise the 70 and hide whether the start left
    // health alone.
    vitals->m_HealthRegeneration.m_Enabled = false;
    player->Health.Set(70);
    Frames(2);
    EXPECT_EQ(player->Health.Get(), 70) << "the player's vitals keep health as it is";

    auto& creature = eng::CreateObject("Creature");
    auto& entity = creature.AddComponent<LivingEntity>();
    entity.Health.Set(10);
    auto& creatureVitals = creature.AddComponent<EntityVitals>();
    creatureVitals.m_MaxHealth = 250;
    Frames(1);
    EXPECT_EQ(entity.Health.Get(), 250) << "m_MaxHealth may exceed the limit of changes";
    EXPECT_TRUE(entity.ChangeHealth.Try(HealthEventData(-10, nullptr)));
    // The change works out to 250 - 9 = 241, which the upper limit for changes then cuts to 100.
    EXPECT_EQ(entity.Health.Get(), 100) << "the first change clamps to 100";
}

TEST_F(VitalsTest, DestroyedVitalsLeaveNoAnswererBehind) {
    eng::Destroy(vitals);
    Frames(1);
    EXPECT_FALSE(player->ChangeHealth.HasTryer());
    // Living vitals would turn this landing into damage, so unchanged health shows that the fall
    // listener is gone too.
    player->FallImpact.Send(20);
    EXPECT_FALSE(player->ChangeHealth.Try(HealthEventData(-10, nullptr)));
    EXPECT_EQ(player->Health.Get(), 100);
}

}  // namespace
}  // namespace Tavrin::vitals_test
