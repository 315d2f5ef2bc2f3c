/*
 * Turns a use or an aim press into a timed throw. Both start an animation and sounds, then
 * StartThrow sets two deadlines that OnUpdate watches: at the first the held model is hidden, at
 * the second the projectile is spawned and launched and the item is given up. m_IsThrown blocks
 * another throw until the item is wielded again.
 */
#include "game/weapons/ThrowingWeapon.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentManager.h"
#include "game/player/FirstPersonCamera.h"
#include "game/weapons/Projectile.h"
#include "game/world/PoolingManager.h"

namespace Tavrin {

void ThrowingWeaponGeneralModule::Describe(eng::TypeBuilder<ThrowingWeaponGeneralModule>& d) {
    d.Field("Projectile", &ThrowingWeaponGeneralModule::Projectile);
    d.Field("ObjectToSpawn", &ThrowingWeaponGeneralModule::ObjectToSpawn);
    d.Field("ObjectToSpawnOffset", &ThrowingWeaponGeneralModule::ObjectToSpawnOffset);
}

void ThrowingWeapon::Describe(eng::TypeBuilder<ThrowingWeapon>& d) {
    d.Inherit<EquipmentItem>();
    d.Field("m_ThrowingWeaponSettings", &ThrowingWeapon::m_ThrowingWeaponSettings);
    d.Field("m_LongThrowSettings", &ThrowingWeapon::m_LongThrowSettings);
    d.Field("m_ShortThrowSettings", &ThrowingWeapon::m_ShortThrowSettings);
    d.Property<bool>(
        "m_IsThrown", [](const ThrowingWeapon& w) { return w.m_IsThrown; }, [](ThrowingWeapon&, bool) {});
}

// Copies the settings but not a throw under way: m_Throw points into the item's own settings, and
// a copied pointer would lead into the source object.
ThrowingWeapon::ThrowingWeapon(const ThrowingWeapon& other)
    : EquipmentItem(other),
      m_ThrowingWeaponSettings(other.m_ThrowingWeaponSettings),
      m_LongThrowSettings(other.m_LongThrowSettings),
      m_ShortThrowSettings(other.m_ShortThrowSettings) {}

// Prepares a pool just for the extra object that SpawnProjectile requests later; the projectile
// itself is instantiated per throw. With no extra object set, no pool is made.
void ThrowingWeapon::OnCreate() {
    eng::GameObject* spawn = m_ThrowingWeaponSettings.ObjectToSpawn.Get();
    if (!spawn) return;
    if (PoolingManager* pools = PoolingManager::Instance())
        pools->CreatePool(spawn, 3, 6, true, PoolingManager::TemplatePoolId(*spawn), 10);
}

void ThrowingWeapon::OnStart() {
    // An aim press becomes the short throw.
    m_GeneralSettings.EnableAiming = true;
}

void ThrowingWeapon::Wield(const std::shared_ptr<SaveableItem>& item) {
    EquipmentItem::Wield(item);
    m_IsThrown = false;
}

// Answers whether a throw began. A missing animator or handler costs just the animation or sounds,
// because the throw itself is timed by the clock.
bool ThrowingWeapon::TryUseOnce(eng::Camera* camera) {
    if (m_IsThrown) return false;
    if (eng::Animator* animator = Animator()) {
        animator->SetFloat("Long Throw Speed", m_LongThrowSettings.AnimThrowSpeed);
        animator->SetTrigger("Long Throw");
    }
    if (EquipmentHandler* handler = Handler()) handler->PlaySounds(m_LongThrowSettings.ThrowAudio);
    StartThrow(camera, m_LongThrowSettings);
    return true;
}

void ThrowingWeapon::OnAimStart() {
    if (m_IsThrown) return;
    if (eng::Animator* animator = Animator()) {
        animator->SetFloat("Short Throw Speed", m_ShortThrowSettings.AnimThrowSpeed);
        animator->SetTrigger("Short Throw");
    }
    EquipmentHandler* handler = Handler();
    if (handler) handler->PlaySounds(m_ShortThrowSettings.ThrowAudio);
    // An aim press brings no camera, so the manager's world camera is used; with none,
    // SpawnProjectile falls back to the item's own transform.
    EquipmentManager* manager = handler ? handler->EquipmentManager() : nullptr;
    StartThrow(manager ? manager->WorldCamera() : nullptr, m_ShortThrowSettings);
}

void ThrowingWeapon::StartThrow(eng::Camera* camera, const ThrowingSettings& settings) {
    m_IsThrown = true;
    if (EquipmentHandler* handler = Handler()) handler->PlayCameraForces(settings.CameraForces);
    // An animation speed of 0 or less would never finish the throw.
    const float k = settings.AnimThrowSpeed > 0 ? 1.0f / settings.AnimThrowSpeed : 1.0f;
    const float now = eng::Time::Now();
    // Kept by address until the projectile is spawned, so callers must pass settings that outlive
    // the throw, as both do with members of this item.
    m_Throw = &settings;
    m_ThrowCamera = camera;
    m_Step = Step::HideModel;
    m_StepTime = now + std::max(0.0f, settings.ModelDisableDelay) * k;
    // Taking the larger delay keeps the projectile from appearing while the model is still in
    // hand: a hide delay of 0.9 and a spawn delay of 0.5 both fall at 0.9.
    m_SpawnTime = now + std::max(settings.ModelDisableDelay, settings.SpawnDelay) * k;
}

void ThrowingWeapon::OnUpdate() {
    const float now = eng::Time::Now();
    if (m_Step == Step::HideModel && now >= m_StepTime) {
        if (eng::GameObject* model = ThrownModel()) model->SetActive(false);
        m_Step = Step::Spawn;
    }
    // Not an else branch: after a long frame both steps can fall due, and both then run in this
    // update.
    if (m_Step == Step::Spawn && now >= m_SpawnTime) {
        // Cleared before the spawn, which gives up the item, so the step cannot run twice.
        m_Step = Step::None;
        SpawnProjectile();
    }
}

// Prefers the model the handler names and otherwise takes the item's "Model" child, which may be
// null. An ancestor is refused too, since switching it off would also stop this item's updates
// before the spawn.
eng::GameObject* ThrowingWeapon::ThrownModel() {
    EquipmentHandler* handler = Handler();
    eng::GameObject* model = handler ? handler->ItemModelTransform() : nullptr;
    // The rig may hold the item's own object there: hiding that would stop the throw itself.
    for (const eng::GameObject* o = &gameObject(); model && o; o = o->Parent())
        if (o == model) model = nullptr;
    return model ? model : gameObject().FindChild("Model");
}

void ThrowingWeapon::SpawnProjectile() {
    const ThrowingSettings& s = *m_Throw;
    eng::Camera* camera = m_ThrowCamera.get();
    // Direction and offsets follow the view, while the starting point is the item's own position.
    const eng::Transform& view = camera ? camera->transform() : transform();
    const eng::Vector3 origin = transform().Position();
    const eng::Quaternion rotation = view.Rotation();
    Tavrin::Player* player = Player();
    if (eng::GameObject* projectileTemplate = m_ThrowingWeaponSettings.Projectile.Get()) {
        eng::GameObject* copy =
            eng::Instantiate(*projectileTemplate, origin + view.TransformVector(s.SpawnOffset), rotation);
        m_LastProjectile = copy;
        if (copy) {
            if (auto* body = copy->GetComponent<eng::RigidBody>()) {
                body->velocity = view.Forward() * s.ThrowVelocity;
                // Normalised so that the spin rate is AngularSpeed whatever the draw; just the
                // axis is random.
                const eng::Vector3 axis =
                    eng::Vec::Normalized({eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f),
                                          eng::Random::Range(-1.f, 1.f)});
                body->angularVelocity = axis * s.AngularSpeed;
            } else {
                eng::Log::Warning(
                    "{}: the thrown projectile \"{}\" has no rigid body; it stays where it appears",
                    gameObject().Path(), copy->Name());
            }
            // Launched after its velocity is set, with the player, possibly null, as launcher. A
            // template without a Projectile component is still thrown as a plain body.
            if (auto* projectile = copy->GetComponent<Projectile>()) projectile->Launch(player);
        }
    } else {
        eng::Log::Error("{}: no projectile to throw", gameObject().Path());
    }
    if (eng::GameObject* spawn = m_ThrowingWeaponSettings.ObjectToSpawn.Get())
        if (PoolingManager* pools = PoolingManager::Instance())
            pools->GetObject(
                spawn, origin + view.TransformVector(m_ThrowingWeaponSettings.ObjectToSpawnOffset), rotation);
    // Comes last because the code above still reads this item's transform and settings. It also
    // runs when no projectile was set, so the item is spent either way.
    if (player) player->DestroyEquippedItem.Try(0);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::ThrowingWeapon, "Tavrin::ThrowingWeapon");
