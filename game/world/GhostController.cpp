/*
 * Drives a ghost that hunts a target by distance and is put back at its starting place after a
 * kill. OnUpdate sorts the distance into chase, attack and idle bands, which steer both the
 * NavAgent and the animation triggers. OnStart leaves a marker at the starting place; KillPlayer
 * heads for it and schedules ChangeDestination, which moves the ghost there. Death and
 * GrenadeDeath set deathState, and from then on OnUpdate returns at once. Agent, target, marker
 * and animator may each be missing, so they are resolved and checked at each use.
 */
#include "game/world/GhostController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/player/HealthEventData.h"

// Copies the settings but not initialPosition, m_Animator, m_Player or m_WarnedNoTarget, which
// OnStart works out for each ghost. A shared marker would be lost to the copy as soon as the other
// ghost was destroyed, because OnDestroy removes it.
GhostController::GhostController(const GhostController& o)
    : eng::Component(o),
      agent(o.agent),
      target(o.target),
      health(o.health),
      deathState(o.deathState),
      dist(o.dist),
      distanceToChase(o.distanceToChase),
      distanceToAttack(o.distanceToAttack),
      distanceFromGrenade(o.distanceFromGrenade) {}

void GhostController::Describe(eng::TypeBuilder<GhostController>& d) {
    d.Field("agent", &GhostController::agent);
    d.Field("target", &GhostController::target);
    d.Field("health", &GhostController::health);
    d.Field("deathState", &GhostController::deathState);
    d.Field("initialPosition", &GhostController::initialPosition);
    d.Field("dist", &GhostController::dist);
    d.Field("distanceToChase", &GhostController::distanceToChase);
    d.Field("distanceToAttack", &GhostController::distanceToAttack);
    d.Field("distanceFromGrenade", &GhostController::distanceFromGrenade);
    d.Method("Death", &GhostController::Death);
    d.Method("GrenadeDeath", &GhostController::GrenadeDeath);
    d.Method("KillPlayer", &GhostController::KillPlayer);
    d.Method("ChangeDestination", &GhostController::ChangeDestination);
}

void GhostController::OnStart() {
    const std::string path = gameObject().Path();
    // Not a child: the marker must stay where the ghost started.
    eng::GameObject& marker = eng::CreateObject(gameObject().Name() + " Position");
    marker.transform().SetPosition(transform().Position());
    initialPosition = &marker;

    m_Animator = gameObject().GetComponentInChildren<eng::Animator>(true);
    if (!m_Animator)
        eng::Log::Warning("{}: GhostController: no Animator on the ghost; it moves unanimated", path);
    if (!agent) agent = gameObject().GetComponent<eng::NavAgent>();
    if (!agent) {
        eng::Log::Warning("{}: GhostController: no NavAgent; the ghost stays where it is", path);
    } else if (eng::Engine* engine = eng::Engine::Current()) {
        eng::Navigation* nav = engine->FindSubsystem<eng::Navigation>();
        if (!nav || !nav->Mesh())
            eng::Log::Warning(
                "{}: GhostController: the scene has no nav mesh; the ghost goes straight at its target",
                path);
    }

    m_Player = eng::FindFirst<Tavrin::Player>();
    // A tagged object replaces a target linked in the scene; the link counts only when nothing
    // carries the tag.
    if (eng::GameObject* tagged = eng::GameObject::FindWithTag("Player")) target = tagged;
    if (!target) {
        eng::Log::Warning("{}: GhostController: no object tagged Player to hunt; the ghost stays idle", path);
        // Keeps OnUpdate from reporting the same missing target again on its first run.
        m_WarnedNoTarget = true;
    }
    // The chase band lies above distanceToAttack and up to distanceToChase. With both at 5 it is
    // empty, and the ghost would go from idle to attack without ever running.
    if (distanceToChase <= distanceToAttack)
        eng::Log::Warning("{}: GhostController: distanceToChase ({}) is not beyond distanceToAttack ({})",
                          path, distanceToChase, distanceToAttack);
}

void GhostController::OnDestroy() {
    // The marker is not a child of the ghost, so it does not go away with it and has to be
    // destroyed here.
    if (eng::GameObject* marker = initialPosition.get()) eng::Destroy(marker);
}

void GhostController::OnUpdate() {
    if (deathState) return;
    eng::GameObject* hunted = target.get();
    if (!hunted) {
        if (!m_WarnedNoTarget)
            eng::Log::Warning("{}: GhostController: its target is gone; the ghost stays idle",
                              gameObject().Path());
        m_WarnedNoTarget = true;
        return;
    }
    // Arms the warning again, so a target that is found and then lost once more is reported once
    // more.
    m_WarnedNoTarget = false;
    eng::NavAgent* nav = agent.get();
    const eng::Vector3 goal = hunted->transform().Position();
    dist = glm::length(goal - transform().Position());
    // With a chase distance of 10 and an attack distance of 2, a target at 10 is chased, one at
    // exactly 2 is attacked and one at 10.5 leaves the ghost idle. The distance includes height.
    if (dist <= distanceToChase && dist > distanceToAttack) {
        if (nav) {
            nav->SetDestination(goal);
            nav->isStopped = false;
        }
        // The trigger is fired only while the animator is outside the state, and the opposite
        // trigger is cleared first so that a leftover one cannot pull the animation back.
        if (!InState("run")) {
            Reset("attack");
            Fire("run");
        }
    } else if (dist <= distanceToAttack) {
        Stop();
        if (!InState("attack")) {
            Reset("run");
            Fire("attack");
        }
    } else {
        // No destination is set in this band, so the agent keeps the last one it was given.
        if (nav) nav->isStopped = false;
        if (!InState("idle")) Fire("idle");
    }
}

void GhostController::KillPlayer() {
    eng::NavAgent* nav = agent.get();
    eng::GameObject* marker = initialPosition.get();
    if (nav && marker) nav->SetDestination(marker->transform().Position());
    // No callback is passed, so the call depends on ChangeDestination being registered under this
    // name in Describe.
    Invoke("ChangeDestination", 3);
    if (Tavrin::Player* player = m_Player.get())
        player->ChangeHealth.Try(Tavrin::HealthEventData(-1000, nullptr));
    else
        eng::Log::Warning("{}: GhostController: no player to kill", gameObject().Path());
    // Weapons picked up during the day come back.
    eng::GameObject* weapons = eng::GameObject::Find("Weapons");
    // The result of SendMessage is tested too, so finding an object with the right name is not
    // enough to avoid the warning.
    if (!weapons || !weapons->SendMessage("SetWeaponsToPosition"))
        eng::Log::Warning("{}: GhostController: no \"Weapons\" scatterer; the weapons are not put back",
                          gameObject().Path());
}

void GhostController::ChangeDestination() {
    eng::NavAgent* nav = agent.get();
    eng::GameObject* hunted = target.get();
    // This destination lasts only when the marker is missing; otherwise home replaces it below.
    if (nav && hunted) nav->SetDestination(hunted->transform().Position());
    Reset("attack");
    Fire("run");
    eng::GameObject* marker = initialPosition.get();
    if (!marker) return;
    const eng::Vector3 home = marker->transform().Position();
    if (!nav) {
        transform().SetPosition(home);
        return;
    }
    nav->SetDestination(home);
    // Warp moves the ghost together with its agent; if it fails, the transform is set directly, so
    // the ghost gets home either way.
    if (!nav->Warp(home)) transform().SetPosition(home);
}

// The animation and the stop happen once, but the delayed removal is requested on every call. A
// ghost already felled by GrenadeDeath, which requests no removal, is therefore still removed when
// this is called.
void GhostController::Death() {
    if (!deathState) {
        Fire("death");
        deathState = true;
        Stop();
    }
    eng::Destroy(&gameObject(), 5);
}

void GhostController::GrenadeDeath() {
    eng::Log::Info("Distancefrom grenade {}", distanceFromGrenade);
    // The limit is inclusive: 15 kills and 15.1 does not. No method here computes
    // distanceFromGrenade, so it has to be set before the call.
    if (deathState || distanceFromGrenade > 15) return;
    Fire("death");
    deathState = true;
    Stop();
}

void GhostController::Fire(const char* trigger) {
    if (eng::Animator* a = m_Animator.get()) a->SetTrigger(trigger);
}

void GhostController::Reset(const char* trigger) {
    if (eng::Animator* a = m_Animator.get()) a->ResetTrigger(trigger);
}

bool GhostController::InState(const char* state) const {
    const eng::Animator* a = m_Animator.get();
    // Without an animator this is false, so OnUpdate goes on to Fire and Reset, which then do
    // nothing.
    return a && a->IsInState(state, 0);
}

void GhostController::Stop() {
    if (eng::NavAgent* nav = agent.get()) nav->isStopped = true;
}

ENG_REGISTER_TYPE(GhostController, "GhostController");
