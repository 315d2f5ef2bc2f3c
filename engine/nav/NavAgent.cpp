/*
 * Ties the agent component to the Navigation subsystem, which does the planning and moving.
 * Enabling registers the agent there and disabling takes it out again; commands and queries are
 * passed on with the agent itself as the key. Commands reach the subsystem through Nav(), while
 * queries and OnDisable merely look for an existing one and fall back to a neutral answer.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/Navigation.h"

namespace eng {
namespace {

// Null when no engine is current, so callers check the result before use.
Navigation* Nav() {
    Engine* e = Engine::Current();
    return e ? &e->GetSubsystem<Navigation>() : nullptr;
}

// Makes a setter that drops the value and logs a warning naming the object, or "?" for an agent
// without an owner. The name is captured as a pointer, so it must outlive the setter, as string
// literals do.
template <class V>
std::function<void(NavAgent&, V)> ReadOnly(const char* name) {
    return [name](NavAgent& a, V) {
        Log::Warning("{}: eng::NavAgent.{} is read-only", a.HasOwner() ? a.gameObject().Path() : "?", name);
    };
}

}  // namespace

void NavAgent::Describe(TypeBuilder<NavAgent>& d) {
    d.Field("speed", &NavAgent::speed);
    d.Field("acceleration", &NavAgent::acceleration);
    d.Field("angularSpeed", &NavAgent::angularSpeed);
    d.Field("stoppingDistance", &NavAgent::stoppingDistance);
    d.Field("isStopped", &NavAgent::isStopped);
    d.Field("radius", &NavAgent::radius);
    d.Field("height", &NavAgent::height);
    // Writing this property goes through SetDestination, so it plans a path; the success flag is
    // lost on this route.
    d.Property<Vector3>(
        "destination", [](const NavAgent& a) { return a.Destination(); },
        [](NavAgent& a, Vector3 v) { a.SetDestination(v); });
    d.Property<float>(
        "remainingDistance", [](const NavAgent& a) { return a.RemainingDistance(); },
        ReadOnly<float>("remainingDistance"));
    d.Property<NavPathStatus>(
        "pathStatus", [](const NavAgent& a) { return a.PathStatus(); },
        ReadOnly<NavPathStatus>("pathStatus"));
    d.Property<bool>(
        "hasPath", [](const NavAgent& a) { return a.HasPath(); }, ReadOnly<bool>("hasPath"));
    d.Property<Vector3>(
        "velocity", [](const NavAgent& a) { return a.Velocity(); }, ReadOnly<Vector3>("velocity"));
    d.Method("ResetPath", &NavAgent::ResetPath);
}
ENG_REGISTER_TYPE(NavAgent, "eng::NavAgent");

// Members not listed here take their defaults, so the copy has no crowd slot and is unregistered;
// sharing m_CrowdId would let two agents drive one slot. A new authored setting must be added to
// this list or copies lose it.
NavAgent::NavAgent(const NavAgent& o)
    : Component(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance),
      isStopped(o.isStopped),
      radius(o.radius),
      height(o.height) {}

void NavAgent::OnEnable() {
    if (Navigation* n = Nav()) n->Register(*this);
}

void NavAgent::OnDisable() {
    // Never create the subsystem while the engine is being torn down.
    if (Engine* e = Engine::Current())
        if (Navigation* n = e->FindSubsystem<Navigation>()) n->Unregister(*this);
}

bool NavAgent::SetDestination(Vector3 target) {
    Navigation* n = Nav();
    if (!n) return false;
    return n->SetDestination(*this, target);
}

bool NavAgent::Warp(Vector3 position) {
    Navigation* n = Nav();
    return n && n->Warp(*this, position);
}

void NavAgent::ResetPath() {
    if (Navigation* n = Nav()) n->ResetPath(*this);
}

// Without an engine or subsystem this is 0 as well, so 0 alone does not prove arrival; ask HasPath
// too.
float NavAgent::RemainingDistance() const {
    Engine* e = Engine::Current();
    Navigation* n = e ? e->FindSubsystem<Navigation>() : nullptr;
    return n ? n->RemainingDistance(*this) : 0.0f;
}

// Without a subsystem it reports the status stored in the agent, which starts as Complete.
NavPathStatus NavAgent::PathStatus() const {
    Engine* e = Engine::Current();
    Navigation* n = e ? e->FindSubsystem<Navigation>() : nullptr;
    return n ? n->PathStatus(*this) : m_Status;
}

bool NavAgent::HasPath() const {
    Engine* e = Engine::Current();
    Navigation* n = e ? e->FindSubsystem<Navigation>() : nullptr;
    return n && n->HasPath(*this);
}

Vector3 NavAgent::Velocity() const {
    Engine* e = Engine::Current();
    Navigation* n = e ? e->FindSubsystem<Navigation>() : nullptr;
    return n ? n->Velocity(*this) : Vector3(0);
}

bool NavAgent::IsOnNavMesh() const {
    Engine* e = Engine::Current();
    Navigation* n = e ? e->FindSubsystem<Navigation>() : nullptr;
    return n && n->IsOnNavMesh(*this);
}

}  // namespace eng
