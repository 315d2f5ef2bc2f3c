#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/Activity.h"
#include "game/core/Attempt.h"
#include "game/core/LivingEntity.h"
#include "game/core/Message.h"
#include "game/core/Value.h"

namespace Tavrin {

class SaveableItem;       // an item instance in a slot (items)
class EquipmentItem;      // the held first-person item (equipment)
class RaycastData;        // what the view points at (world)
class FirstPersonCamera;  // the player's view (player)

// The hub of the first-person player: every state, request and notification that the player's
// components share. The primitives are made once and never replaced, so references to them stay valid.
class Player : public LivingEntity {
public:
    static void Describe(eng::TypeBuilder<Player>& d);

    Player() = default;
    // Primitives keep their values but no listeners, answerers or filters.
    Player(const Player& other);

    Value<float> MovementSpeedFactor{1};
    Value<float> MoveCycle;
    Message<> MoveCycleEnded;
    Value<std::shared_ptr<Tavrin::RaycastData>> RaycastData;
    Value<bool> WantsToInteract;
    Value<bool> ObjectInProximity;
    Activity Pause;
    Value<bool> ViewLocked;
    Value<float> Stamina{100};
    Value<eng::Vector2> MoveInput;
    Value<eng::Vector2> LookInput;
    Value<float> ScrollValue;
    Value<std::shared_ptr<SaveableItem>> EquippedItem;
    Value<eng::Ref<EquipmentItem>> ActiveEquipmentItem;
    Attempt<std::shared_ptr<SaveableItem>, bool> EquipItem;
    Attempt<float> DestroyEquippedItem;
    Attempt<std::shared_ptr<SaveableItem>> SwapItems;
    Attempt<std::shared_ptr<SaveableItem>> ItemIsSwappable;
    Attempt<> UseOnce;
    Attempt<> UseContinuously;
    Attempt<> ChangeFireMode;
    Attempt<> ChangeArms;
    Activity Walk;
    Activity Run;
    Activity Crouch;
    Activity Jump;
    Activity Aim;
    Activity Reload;
    Activity Healing;
    Activity Swimming;
    Activity OnLadder;

    FirstPersonCamera* Camera() const { return m_Camera.get(); }

    eng::Ref<FirstPersonCamera> m_Camera;
};

}  // namespace Tavrin
