/*
 * Runs the player's death and return. A health change to 0 leads to Die, which switches off the
 * listed objects, behaviours and colliders, lets the head drop as a physics body with the camera
 * attached, and starts a timed routine. That routine either requests the level again or undoes
 * each of those steps in place. The undo relies on the camera and head poses recorded in OnCreate,
 * and the routine lives on this component, so its own object must stay active throughout.
 */
#include "game/player/PlayerDeath.h"

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"

#include "game/ads/JAllCalls.h"
#include "game/flow/GameManager.h"

namespace Tavrin {

namespace {
constexpr float kRespawnHealth = 100;
constexpr float kRespawnStamina = 100;
constexpr float kHeadForceShare = 0.5f;
constexpr float kHeadTorque = 35;

// Whether deactivating `object` would also deactivate `self` (and so end the respawn routine).
bool Contains(const eng::GameObject& object, const eng::GameObject& self) {
    // The walk starts at self, so an object also counts as containing itself.
    for (const eng::GameObject* o = &self; o; o = o->Parent())
        if (o == &object) return true;
    return false;
}
}  // namespace

void PlayerDeath::Describe(eng::TypeBuilder<PlayerDeath>& d) {
    d.Field("m_Camera", &PlayerDeath::m_Camera);
    d.Field("m_AudioSource", &PlayerDeath::m_AudioSource);
    d.Field("m_DeathAudio", &PlayerDeath::m_DeathAudio);
    d.Field("m_ObjectsToDisable", &PlayerDeath::m_ObjectsToDisable);
    d.Field("m_BehavioursToDisable", &PlayerDeath::m_BehavioursToDisable);
    d.Field("m_CollidersToDisable", &PlayerDeath::m_CollidersToDisable);
    d.Field("m_HeadCollider", &PlayerDeath::m_HeadCollider);
    d.Field("m_HeadRigidbody", &PlayerDeath::m_HeadRigidbody);
    d.Field("m_RespawnDuration", &PlayerDeath::m_RespawnDuration);
    d.Field("m_RestartSceneOnRespawn", &PlayerDeath::m_RestartSceneOnRespawn);
    d.Field("m_CameraStartParent", &PlayerDeath::m_CameraStartParent);
    d.Field("m_CameraStartRotation", &PlayerDeath::m_CameraStartRotation);
    d.Field("m_CameraStartPosition", &PlayerDeath::m_CameraStartPosition);
    d.Field("m_HeadHitboxStartPosition", &PlayerDeath::m_HeadHitboxStartPosition);
    d.Field("m_HeadHitboxStartRotation", &PlayerDeath::m_HeadHitboxStartRotation);
    // Readable but not writable: the setter drops its value, because the flag follows from Die and
    // RespawnInPlace.
    d.Property<bool>(
        "IsDead", [](const PlayerDeath& p) { return p.IsDead(); }, [](PlayerDeath&, bool) {});
}

void PlayerDeath::OnCreate() {
    // The flag keeps a second call from adding the listener twice, which would run Die twice for
    // one death. It also tells OnDestroy whether there is anything to remove.
    if (Tavrin::Player* player = Player(); player && !m_Listening) {
        player->Health.AddChangeListener(Value<float>::Listener(this, &PlayerDeath::OnHealthChanged));
        m_Listening = true;
    }
    // Recorded while the player is still alive, since Die moves both the camera and the head;
    // RespawnInPlace puts these values back.
    if (eng::GameObject* camera = m_Camera.get()) {
        eng::Transform& t = camera->transform();
        m_CameraStartRotation = t.LocalRotation();
        m_CameraStartPosition = t.LocalPosition();
        m_CameraStartParent.Reset(t.Parent());
    }
    if (eng::Collider* head = m_HeadCollider.get()) {
        m_HeadHitboxStartPosition = head->transform().LocalPosition();
        m_HeadHitboxStartRotation = head->transform().LocalRotation();
    }
}

void PlayerDeath::OnDestroy() {
    if (!m_Listening) return;
    m_Listening = false;
    if (Tavrin::Player* player = Player())
        player->Health.RemoveChangeListener(Value<float>::Listener(this, &PlayerDeath::OnHealthChanged));
}

eng::AudioSource* PlayerDeath::SoundSource() {
    if (eng::AudioSource* own = m_AudioSource.get()) return own;
    Tavrin::Player* player = Player();
    return player ? player->AudioSource() : nullptr;
}

void PlayerDeath::OnHealthChanged(float health) {
    // GenericVitals clamps health to exactly 0, so equality catches its fatal blows even when the
    // damage exceeds what was left.
    if (health == 0) Die();
}

void PlayerDeath::Die() {
    Tavrin::Player* player = Player();
    if (!player) return;
    // Set before Death is sent, so listeners that ask IsDead already get true.
    m_Dead = true;
    m_DeathAudio.Play(ItemSelection::Method::Random, SoundSource(), 1);
    SetListedActive(false);

    if (eng::Collider* head = m_HeadCollider.get()) {
        // The fall starts from the recorded pose, and the collider turns solid so that the head
        // can land on things instead of passing through.
        ResetHeadPose();
        head->isTrigger = false;
    }
    if (eng::RigidBody* body = m_HeadRigidbody.get()) {
        // A kinematic body ignores forces, so this has to come before the push and the spin.
        body->isKinematic = false;
        body->AddForce(player->Velocity.Get() * kHeadForceShare);
        // Taking off 0.5 lets the head spin either way about each axis: a draw of 0.9 gives 0.4 *
        // 35 = 14, a draw of 0.1 gives -14.
        const eng::Vector3 spin(eng::Random::Value() - 0.5f, eng::Random::Value() - 0.5f,
                                eng::Random::Value() - 0.5f);
        body->AddRelativeTorque(spin * kHeadTorque);
    }

    player->Death.Send();
    StartRoutine(Respawn());

    // The view falls with the head.
    if (eng::GameObject* camera = m_Camera.get(); camera && m_HeadCollider)
        camera->transform().SetParent(&m_HeadCollider->transform(), true);
}

eng::Routine PlayerDeath::Respawn() {
    co_await eng::WaitSeconds{m_RespawnDuration};

    JAllCalls::ShowAdAt(eJAdsPage::levelFail, 0.5f, 0.5f);

    // RestartScene is tried when the setting asks for it, and its false result falls through to
    // the respawn in place, so the player is not left dead when the level cannot be loaded.
    if (m_RestartSceneOnRespawn && RestartScene()) co_return;
    RespawnInPlace();
}

bool PlayerDeath::RestartScene() {
    // The level's own start hands control to the player again, so loading it anew is the whole
    // restart; the counters of the day cycle live only as long as the level.
    eng::Engine* engine = eng::Engine::Current();
    eng::Scene* scene = engine ? engine->Scenes().Active() : nullptr;
    // A scene without a path, or whose file is not found on disk, cannot be requested again.
    if (scene && !scene->Path().empty() && std::filesystem::exists(scene->Path())) {
        engine->Scenes().RequestLoad(scene->Path());
        return true;
    }
    eng::Log::Warning("{}: the level cannot be loaded again; the player respawns in place instead",
                      gameObject().Path());
    return false;
}

void PlayerDeath::RespawnInPlace() {
    Tavrin::Player* player = Player();
    if (!player) return;
    PlacePlayer();

    if (eng::GameObject* camera = m_Camera.get()) {
        eng::Transform& t = camera->transform();
        // The parent comes first, because the recorded position and rotation are local to it.
        t.SetParent(m_CameraStartParent.get(), false);
        t.SetLocalRotation(m_CameraStartRotation);
        t.SetLocalPosition(m_CameraStartPosition);
    }
    if (eng::Collider* head = m_HeadCollider.get()) {
        // Back on the shoulders: without this the head's hit box stays where it landed.
        ResetHeadPose();
        head->isTrigger = true;
    }
    if (eng::RigidBody* body = m_HeadRigidbody.get()) {
        body->isKinematic = true;
        // Clears what is left of the fall, so that its motion does not carry over to the next time
        // the body is released.
        body->velocity = eng::Vector3(0);
        body->angularVelocity = eng::Vector3(0);
    }
    SetListedActive(true);

    // Input held at the moment of death must not walk the player off on return.
    player->MoveInput.Set(eng::Vector2(0));
    player->Health.Set(kRespawnHealth);
    player->Stamina.Set(kRespawnStamina);
    m_Dead = false;
    // Sent last, so listeners find the player placed, the listed parts active, health and stamina
    // refilled and IsDead false.
    player->Respawn.Send();
}

void PlayerDeath::PlacePlayer() {
    // Placing the player is the day logic's job; without a game manager the player gets up where it fell.
    if (GameManager* manager = GameManager::Instance()) {
        manager->SetPlayerPosition();
        return;
    }
    eng::Log::Warning("{}: PlayerDeath: no game manager in the level; the player respawns where it fell",
                      gameObject().Path());
}

void PlayerDeath::ResetHeadPose() {
    if (eng::Collider* head = m_HeadCollider.get()) {
        head->transform().SetLocalPosition(m_HeadHitboxStartPosition);
        head->transform().SetLocalRotation(m_HeadHitboxStartRotation);
    }
}

void PlayerDeath::SetListedActive(bool active) {
    for (const auto& ref : m_ObjectsToDisable) {
        eng::GameObject* object = ref.get();
        if (!object) {
            // Missing references are reported on the way down but not on the way back, so one
            // death logs each of them once.
            if (!active)
                eng::Log::Warning(
                    "Check out PlayerDeath for missing references, an object reference was found null!");
            continue;
        }
        // Only switching off is guarded; on respawn the same object is simply set active, which it
        // already was as far as this method is concerned.
        if (!active && Contains(*object, gameObject())) {
            eng::Log::Warning("{}: PlayerDeath leaves {} active: deactivating it would cancel the respawn",
                              gameObject().Path(), object->Path());
            continue;
        }
        object->SetActive(active);
    }
    for (const auto& ref : m_BehavioursToDisable) {
        eng::Component* behaviour = ref.get();
        if (!behaviour) {
            if (!active)
                eng::Log::Warning(
                    "Check out PlayerDeath for missing references, a behaviour reference was found null!");
            continue;
        }
        behaviour->SetEnabled(active);
    }
    for (const auto& ref : m_CollidersToDisable) {
        eng::Collider* collider = ref.get();
        if (!collider) {
            if (!active)
                eng::Log::Warning(
                    "Check out PlayerDeath for missing references, a collider reference was found null!");
            continue;
        }
        collider->SetEnabled(active);
    }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::PlayerDeath, "Tavrin::PlayerDeath");
