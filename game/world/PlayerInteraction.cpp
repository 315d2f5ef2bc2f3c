/*
 * Each update searches for the interactive object nearest the line of sight and passes the
 * player's wish to interact on to it. Search publishes its find in the player's RaycastData, and
 * OnWantsToInteractChanged reads it from there, so an interaction begins with whatever is recorded
 * at that moment. From then on m_InteractedObject, not the view, decides who gets the updates and
 * the end call. No wish arrives before Subscribe has found a player, so creation, start and every
 * update call it.
 */
#include "game/world/PlayerInteraction.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/core/Player.h"
#include "game/world/InteractiveObject.h"
#include "game/world/RaycastData.h"

namespace Tavrin {

namespace {
constexpr float kAimPastCentre = 0.05f;
// Means no object is in sight. It must stay above m_MaxInteractionAngle, or Search would not clear
// the record.
constexpr float kNoAngle = 1000;
}  // namespace

void PlayerInteraction::Describe(eng::TypeBuilder<PlayerInteraction>& d) {
    d.Field("m_WorldCamera", &PlayerInteraction::m_WorldCamera);
    d.Field("m_InteractionDistance", &PlayerInteraction::m_InteractionDistance);
    d.Field("m_MaxInteractionAngle", &PlayerInteraction::m_MaxInteractionAngle);
    d.Field("m_LayerMask", &PlayerInteraction::m_LayerMask);
    d.Field("m_InteractedObject", &PlayerInteraction::m_InteractedObject);
}

// m_InteractedObject is left empty as well, so a copy never updates or ends an interaction that
// its source began.
PlayerInteraction::PlayerInteraction(const PlayerInteraction& o)
    : PlayerComponent(o),
      m_WorldCamera(o.m_WorldCamera),
      m_InteractionDistance(o.m_InteractionDistance),
      m_MaxInteractionAngle(o.m_MaxInteractionAngle),
      m_LayerMask(o.m_LayerMask) {}

void PlayerInteraction::OnCreate() {
    Subscribe();
}

void PlayerInteraction::OnStart() {
    Subscribe();
    // A player template may leave the camera to be found under the player.
    if (!m_WorldCamera)
        if (Tavrin::Player* player = Player())
            m_WorldCamera.Reset(player->gameObject().GetComponentInChildren<eng::Camera>(true));
}

void PlayerInteraction::OnUpdate() {
    Subscribe();
    UpdateInteraction();
}

// Detaches from the player that was actually subscribed to, which need not be what Player()
// returns now. The listener holds a bare pointer to this component and must not outlive it.
void PlayerInteraction::OnDestroy() {
    if (Tavrin::Player* player = m_Subscribed.get())
        player->WantsToInteract.RemoveChangeListener({this, &PlayerInteraction::OnWantsToInteractChanged});
    m_Subscribed.Reset();
}

// Safe to repeat: it returns early while the player is unchanged, so the listener is added once.
// When the player changes, the old one is detached first; while there is none, the old
// subscription stays.
void PlayerInteraction::Subscribe() {
    Tavrin::Player* player = Player();
    if (!player || m_Subscribed.get() == player) return;
    if (Tavrin::Player* old = m_Subscribed.get())
        old->WantsToInteract.RemoveChangeListener({this, &PlayerInteraction::OnWantsToInteractChanged});
    player->WantsToInteract.AddChangeListener({this, &PlayerInteraction::OnWantsToInteractChanged});
    m_Subscribed.Reset(player);
}

InteractiveObject* PlayerInteraction::InteractedObject() const {
    InteractiveObject* o = m_InteractedObject.get();
    return o && !o->IsDestroyed() ? o : nullptr;
}

// Without a camera it returns before Search, so RaycastData keeps its last value and a running
// interaction gets no update. The warning is logged once per component.
void PlayerInteraction::UpdateInteraction() {
    Tavrin::Player* player = Player();
    if (!player) return;
    eng::Camera* camera = m_WorldCamera.get();
    if (!camera || camera->IsDestroyed()) {
        if (!m_WarnedNoCamera)
            eng::Log::Warning("PlayerInteraction on {}: no world camera, nothing can be looked at",
                              gameObject().Path());
        m_WarnedNoCamera = true;
        return;
    }
    const eng::Transform& view = camera->transform();
    Search(*player, view.Position(), view.Forward());
}

void PlayerInteraction::Search(Tavrin::Player& player, eng::Vector3 cameraPosition,
                               eng::Vector3 cameraForward) {
    // A record whose collider was destroyed counts as nothing seen.
    const std::shared_ptr<RaycastData> held = player.RaycastData.Get();
    // The shared pointer in held keeps the old record alive after Set replaces it below; current
    // points into it and is still read then.
    const RaycastData* current = held && held->Collider() ? held.get() : nullptr;

    // Line casts are the expensive part: try the candidates from the smallest angle on and stop at the
    // first one in sight. That is the object a test of every candidate would keep (ties keep the earlier
    // one); candidates beyond the maximum angle could never be chosen.
    m_Candidates.clear();
    eng::Physics::OverlapSphere(cameraPosition, m_InteractionDistance, m_Overlaps, m_LayerMask,
                                eng::TriggerMode::Hit);
    for (eng::Collider* collider : m_Overlaps) {
        auto* object = collider->gameObject().GetComponent<InteractiveObject>();
        if (!object) continue;
        const eng::Vector3 position = collider->gameObject().transform().Position();
        const float angle = eng::Vec::Angle(cameraForward, position - cameraPosition);
        if (angle > m_MaxInteractionAngle) continue;
        // In order of angle as they come; a tie goes after the earlier one.
        const Candidate c{angle, collider, object, position};
        // Angles arriving as 12, 5, 12 end up as 5, 12, 12, with the first 12 still ahead of the
        // second.
        m_Candidates.insert(
            std::upper_bound(m_Candidates.begin(), m_Candidates.end(), c,
                             [](const Candidate& a, const Candidate& b) { return a.angle < b.angle; }),
            c);
    }

    eng::Collider* bestCollider = nullptr;
    InteractiveObject* bestObject = nullptr;
    float bestAngle = kNoAngle;
    for (const Candidate& c : m_Candidates) {
        // Aim just past the object's origin; it counts only if it is the first thing the line meets.
        const eng::Vector3 aim =
            c.position + eng::Vec::Normalized(c.position - cameraPosition) * kAimPastCentre;
        eng::RayHit hit;
        // Colliders are compared, not objects: if another collider of the same object is in front,
        // this candidate fails. A line that meets nothing fails too.
        if (!eng::Physics::Linecast(cameraPosition, aim, &hit, m_LayerMask) || hit.collider != c.collider)
            continue;
        bestAngle = c.angle;
        bestCollider = c.collider;
        bestObject = c.object;
        break;
    }

    // Both comparisons are strict. With a limit of 30, a best angle of exactly 30 takes neither
    // branch and leaves the record as it was.
    if (bestAngle < m_MaxInteractionAngle) {
        if (!current || current->Collider() != bestCollider) {
            auto seen = std::make_shared<RaycastData>(bestCollider, bestObject);
            player.RaycastData.Set(seen);
            if (seen->IsInteractive() && (!current || bestObject != current->InteractiveObject()) &&
                !bestObject->InteractionText().empty())
                eng::Log::Info("Interaction prompt: \"{}\"", bestObject->InteractionText());
            if (current && seen->IsInteractive() && bestObject != current->InteractiveObject()) {
                bestObject->OnRaycastStart(&player);
            } else if (seen->IsInteractive()) {
                bestObject->OnRaycastUpdate(&player);
            } else if (current) {
                if (InteractiveObject* previous = current->InteractiveObject())
                    previous->OnRaycastEnd(&player);
            }
        }
    } else if (bestAngle > m_MaxInteractionAngle) {
        // The record is cleared before the end call, so the object's callback already finds
        // nothing in view.
        player.RaycastData.Set(nullptr);
        if (current && current->IsInteractive()) current->InteractiveObject()->OnRaycastEnd(&player);
    }

    // Runs whatever the search found: looking away does not stop an interaction, only the wish
    // turning false does.
    if (InteractiveObject* interacted = InteractedObject()) interacted->OnInteractionUpdate(&player);
}

// Acts on edges only: false to true starts, true to false ends. Holding the wish while turning
// towards an object therefore starts nothing.
void PlayerInteraction::OnWantsToInteractChanged(bool wantsToInteract) {
    Tavrin::Player* player = Player();
    if (!player) return;
    const bool previous = player->WantsToInteract.PrevVal();
    const std::shared_ptr<RaycastData> seen = player->RaycastData.Get();
    if (seen && seen->IsInteractive() && !previous && wantsToInteract) {
        InteractiveObject* object = seen->InteractiveObject();
        object->OnInteractionStart(player);
        m_InteractedObject.Reset(object);
    }
    if (previous && !wantsToInteract) {
        if (InteractiveObject* object = InteractedObject()) {
            // Cleared before the callback, so InteractedObject() is already null while the object
            // handles its end.
            m_InteractedObject.Reset();
            object->OnInteractionEnd(player);
        }
    }
}

ENG_REGISTER_TYPE(PlayerInteraction, "Tavrin::PlayerInteraction");

}  // namespace Tavrin
