/*
 * Feeds simulated axes, buttons and keys to the desktop input component and checks what it asks of
 * the player. Requests pass through tryers that the tests register, so a test can count them,
 * accept them or refuse them. Fed input takes effect when a frame is stepped, while the public
 * flags and methods stand in for the on-screen interface. The counters separate a request that was
 * made from a run that really started.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/player/HealthEventData.h"
#include "game/player/PlayerInput_PC.h"
#include "game/player/PlayerVitals.h"

namespace Tavrin {
namespace {

constexpr float kFrame = 1.0f / 50.0f;

// A player with its input and vitals; every activity it may ask for says yes and counts.
class PlayerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& root = eng::CreateObject("Player");
        player = &root.AddComponent<Player>();
        root.AddComponent<PlayerVitals>();
        input = &root.AddComponent<PlayerInput_PC>();
        // This frame runs before the tryers are registered, so nothing asked during it is counted.
        Frame();
        for (Activity* a :
             {&player->Jump, &player->Crouch, &player->Aim, &player->Reload, &player->Healing}) {
            // The comma expression counts the request and then returns true. The five activities
            // share one counter, so zero means that none of them was asked to start.
            a->AddStartTryer(TryerDelegate::Keyed(a, [this] { return ++asked, true; }));
            a->AddStopTryer(TryerDelegate::Keyed(a, [] { return true; }));
        }
        // Run has a counter of its own, and the listener below counts actual starts apart from
        // requests.
        player->Run.AddStartTryer(TryerDelegate::Keyed(&player->Run, [this] { return ++runAsked, true; }));
        player->Run.AddStartListener(Activity::Listener::Keyed(this, [this] { ++runStarts; }));
    }
    void Frame() { engine.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    eng::InputFeed& Feed() { return eng::Input::Feed(); }

    eng::Engine engine;
    Player* player = nullptr;
    PlayerInput_PC* input = nullptr;
    int asked = 0, runAsked = 0, runStarts = 0;
};

TEST_F(PlayerInputTest, MovementKeysAndSticksDriveTheMoveInput) {
    Feed().SetAxis("Vertical", 1);
    Feed().SetAxis("Horizontal", -0.5f);
    // Horizontal becomes x and Vertical becomes y, and a half deflection is passed on as a half.
    Frame();
    EXPECT_EQ(player->MoveInput.Get(), eng::Vector2(-0.5f, 1));
    EXPECT_EQ(input->moveInput, eng::Vector2(-0.5f, 1));
    Feed().ClearAxes();
    Frame();
    EXPECT_EQ(player->MoveInput.Get(), eng::Vector2(0));
}

TEST_F(PlayerInputTest, PausedOrWithTheViewLockedOnlyTheMoveInputIsClearedAndNothingIsAsked) {
    // The first pass blocks the input by pausing, the second by locking the view.
    for (int way = 0; way < 2; ++way) {
        Feed().SetAxis("Vertical", 1);
        // The player has to be moving first, or the zero expected below would not show that the
        // move input was cleared. The axis is still held while the input is blocked.
        Frame();
        if (way == 0)
            player->Pause.ForceStart();
        else
            player->ViewLocked.Set(true);
        Feed().Press("Jump");
        Feed().Press("Crouch");
        // K takes all health when it is read, so a health of 100 below shows that it was ignored.
        Feed().PressKey(eng::KeyCode::K);
        Frames(2);
        EXPECT_EQ(player->MoveInput.Get(), eng::Vector2(0)) << way;
        EXPECT_EQ(asked, 0) << way;
        EXPECT_EQ(player->Health.Get(), 100) << way;
        // Both blocks are lifted whichever was used, so the second pass tests the view lock alone.
        player->Pause.ForceStop();
        player->ViewLocked.Set(false);
        Feed().ReleaseAll();
    }
}

TEST_F(PlayerInputTest, ButtonsAskForTheirActivities) {
    Feed().Press("Jump");
    Frames(2);
    EXPECT_TRUE(player->Jump.Active());

    Feed().Press("Crouch");
    Frames(2);
    EXPECT_TRUE(player->Crouch.Active());
    Feed().Press("Crouch");
    Frames(2);
    EXPECT_FALSE(player->Crouch.Active()) << "the crouch button toggles";

    Feed().Press("ReloadEquipment");
    Frames(2);
    EXPECT_TRUE(player->Reload.Active());

    // Both buttons go down together and aiming wins. Heal stays held, so healing starts once Aim
    // is released, without a new press.
    Feed().Hold("Aim");
    Feed().Hold("Heal");
    Frames(2);
    EXPECT_TRUE(player->Aim.Active()) << "held aim on desktop";
    EXPECT_FALSE(player->Healing.Active()) << "no healing while aiming";
    Feed().Release("Aim");
    Frames(2);
    EXPECT_FALSE(player->Aim.Active());
    EXPECT_TRUE(player->Healing.Active());

    // This value follows the button itself, on while it is held and off in the frame after
    // release.
    Feed().Hold("Interact");
    Frame();
    EXPECT_TRUE(player->WantsToInteract.Get());
    Feed().Release("Interact");
    Frame();
    EXPECT_FALSE(player->WantsToInteract.Get());
}

TEST_F(PlayerInputTest, TheRunKeyAndTheSprintButtonHoldARunThatStartsOnce) {
    Feed().SetAxis("Vertical", 1);
    Feed().Hold("Run");
    Frames(10);
    EXPECT_TRUE(player->Run.Active());
    EXPECT_EQ(runStarts, 1) << "held, not restarted every frame";
    Feed().Release("Run");
    Frame();
    EXPECT_FALSE(player->Run.Active());

    // The flag acts like a held key: it starts a second run when raised and ends it when lowered.
    input->canSprint = true;
    Frames(10);
    EXPECT_TRUE(player->Run.Active());
    EXPECT_EQ(runStarts, 2);
    input->canSprint = false;
    Frame();
    EXPECT_FALSE(player->Run.Active());

    // Not ready: moving backwards, or in the air.
    Feed().SetAxis("Vertical", -1);
    Feed().Hold("Run");
    Frames(3);
    // The player leaves the ground before the axis turns forward again, so there is no frame in
    // which running would be allowed.
    player->IsGrounded.Set(false);
    Feed().SetAxis("Vertical", 1);
    Frames(3);
    EXPECT_FALSE(player->Run.Active());
    // These are the two earlier runs. Moving backwards or being in the air is ruled out before Run
    // is even asked.
    EXPECT_EQ(runAsked, 2);
}

TEST_F(PlayerInputTest, TheInterfacesZoomToggleAimsThroughCheckZoom) {
    input->CanZoom = true;
    // No frame is stepped in this test: each call compares CanZoom with the current aim and acts
    // at once.
    input->CheckZoom();
    EXPECT_TRUE(player->Aim.Active());
    input->CheckZoom();
    EXPECT_EQ(asked, 1) << "already aiming";
    input->CanZoom = false;
    input->CheckZoom();
    EXPECT_FALSE(player->Aim.Active());
}

TEST_F(PlayerInputTest, UsePressesAndHolds) {
    int once = 0, continuously = 0;
    player->UseOnce.SetTryer(TryerDelegate::Keyed(this, [&] { return ++once, true; }));
    player->UseContinuously.SetTryer(TryerDelegate::Keyed(this, [&] { return ++continuously, true; }));
    Feed().Hold("UseEquipment");
    // The first of the five frames is the press and goes to UseOnce; the other four go to
    // UseContinuously.
    Frames(5);
    EXPECT_EQ(once, 1) << "the press";
    EXPECT_EQ(continuously, 4) << "then every frame it is held";
    Feed().Release("UseEquipment");
    Frames(2);

    input->canShootContinue = true;
    // Three frames with the flag up bring the count from 4 to 7, which also shows that the two
    // frames after the release added nothing.
    Frames(3);
    EXPECT_EQ(continuously, 7);
    input->canShootContinue = false;
    // The flag is up for exactly one frame, so it makes exactly one more single use.
    input->canShoot = true;
    Frame();
    input->canShoot = false;
    EXPECT_EQ(once, 2);
}

TEST_F(PlayerInputTest, ABufferedPressIsRetriedUntilItIsUsedOrItsTimeIsUp) {
    int tries = 0;
    int refuse = 2;
    // The count is compared before it is lowered, so with refuse at 2 the first two tries fail and
    // the third succeeds.
    player->UseOnce.SetTryer(TryerDelegate::Keyed(this, [&] { return ++tries, refuse-- <= 0; }));
    input->m_EquipmentCanBeUsed = true;
    // The deadline is one second away, or 50 frames, so the ten frames below end well before it
    // and only a successful use can clear the flag.
    input->m_NextTimeUseAutomatically = eng::Time::Now() + 1;
    Frames(10);
    EXPECT_FALSE(input->m_EquipmentCanBeUsed) << "a carried out press is no longer waiting";
    const int used = tries;
    Frames(10);
    EXPECT_EQ(tries, used) << "and is not used a second time";

    // More refusals than there are frames, so only the deadline can end the waiting: 0.1 s is
    // about 5 frames, and 20 are run.
    refuse = 1000;
    input->m_EquipmentCanBeUsed = true;
    input->m_NextTimeUseAutomatically = eng::Time::Now() + 0.1f;
    Frames(20);
    EXPECT_FALSE(input->m_EquipmentCanBeUsed) << "given up after its time";
    const int given = tries;
    Frames(5);
    EXPECT_EQ(tries, given);
}

TEST_F(PlayerInputTest, DroppingWithNothingEquippedDoesNothing) {
    Feed().Press("Drop");
    Frames(2);
    // The method is also called directly, since the interface can reach it without the button.
    input->DropItem();
    EXPECT_FALSE(player->EquippedItem.Get());
}

TEST_F(PlayerInputTest, KeyKKillsThePlayer) {
    int changes = 0;
    player->ChangeHealth.AddListener(
        Attempt<HealthEventData>::Listener::Keyed(this, [&](const HealthEventData& d) {
            ++changes;
            // The change is far larger than the 100 health there is, yet health ends at 0 and not
            // at -900. The event names no source.
            EXPECT_EQ(d.Delta, -1000);
            EXPECT_FALSE(d.Source);
        }));
    Feed().PressKey(eng::KeyCode::K);
    // A second frame shows that one key press makes one change and is not repeated.
    Frames(2);
    EXPECT_EQ(player->Health.Get(), 0);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace Tavrin
