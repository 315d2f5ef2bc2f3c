/*
 * Copies a player member by member and describes its state to the type registry. The copy starts
 * with the LivingEntity part, then takes the primitives in declaration order and the camera
 * reference last. A member added to the class must also be added to the copy constructor, or
 * copies get its default, and to Describe if it is to be exposed.
 */
#include "game/core/Player.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/PrimitiveFields.h"

#include "game/equipment/EquipmentItem.h"
#include "game/player/FirstPersonCamera.h"

namespace Tavrin {

// Written out so that copies compile before every referenced type exists (see LivingEntity).
Player::Player(const Player& o)
    : LivingEntity(o),
      MovementSpeedFactor(o.MovementSpeedFactor),
      MoveCycle(o.MoveCycle),
      MoveCycleEnded(o.MoveCycleEnded),
      RaycastData(o.RaycastData),
      WantsToInteract(o.WantsToInteract),
      ObjectInProximity(o.ObjectInProximity),
      Pause(o.Pause),
      ViewLocked(o.ViewLocked),
      Stamina(o.Stamina),
      MoveInput(o.MoveInput),
      LookInput(o.LookInput),
      ScrollValue(o.ScrollValue),
      EquippedItem(o.EquippedItem),
      ActiveEquipmentItem(o.ActiveEquipmentItem),
      EquipItem(o.EquipItem),
      DestroyEquippedItem(o.DestroyEquippedItem),
      SwapItems(o.SwapItems),
      ItemIsSwappable(o.ItemIsSwappable),
      UseOnce(o.UseOnce),
      UseContinuously(o.UseContinuously),
      ChangeFireMode(o.ChangeFireMode),
      ChangeArms(o.ChangeArms),
      Walk(o.Walk),
      Run(o.Run),
      Crouch(o.Crouch),
      Jump(o.Jump),
      Aim(o.Aim),
      Reload(o.Reload),
      Healing(o.Healing),
      Swimming(o.Swimming),
      OnLadder(o.OnLadder),
      m_Camera(o.m_Camera) {}

// The messages, the attempts and the values holding pointers or references (RaycastData,
// EquippedItem, ActiveEquipmentItem) are not exposed here.
void Player::Describe(eng::TypeBuilder<Player>& d) {
    // Brings in the fields LivingEntity describes, such as Health, so they are not repeated below.
    d.Inherit<LivingEntity>();
    // A plain member, so unlike the values below it has no listeners to tell.
    d.Field("m_Camera", &Player::m_Camera);
    DescribeValue(d, "MovementSpeedFactor", &Player::MovementSpeedFactor);
    DescribeValue(d, "MoveCycle", &Player::MoveCycle);
    DescribeValue(d, "WantsToInteract", &Player::WantsToInteract);
    DescribeValue(d, "ObjectInProximity", &Player::ObjectInProximity);
    DescribeValue(d, "ViewLocked", &Player::ViewLocked);
    DescribeValue(d, "Stamina", &Player::Stamina);
    DescribeValue(d, "MoveInput", &Player::MoveInput);
    DescribeValue(d, "LookInput", &Player::LookInput);
    DescribeValue(d, "ScrollValue", &Player::ScrollValue);
    // Activities go through ForceStart and ForceStop, so writing true to Jump starts it even where
    // its answerers would refuse.
    DescribeActivity(d, "Pause", &Player::Pause);
    DescribeActivity(d, "Walk", &Player::Walk);
    DescribeActivity(d, "Run", &Player::Run);
    DescribeActivity(d, "Crouch", &Player::Crouch);
    DescribeActivity(d, "Jump", &Player::Jump);
    DescribeActivity(d, "Aim", &Player::Aim);
    DescribeActivity(d, "Reload", &Player::Reload);
    DescribeActivity(d, "Healing", &Player::Healing);
    DescribeActivity(d, "Swimming", &Player::Swimming);
    DescribeActivity(d, "OnLadder", &Player::OnLadder);
}

}  // namespace Tavrin

// Outside the namespace, so the type is written with its full name.
ENG_REGISTER_TYPE(Tavrin::Player, "Tavrin::Player");
