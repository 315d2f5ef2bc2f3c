/*
 * Links an obstacle component to the navigation subsystem: enabling registers it, which cuts its
 * shape if a mesh is present, and disabling takes both back.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/Navigation.h"

namespace eng {

void NavObstacle::Describe(TypeBuilder<NavObstacle>& d) {
    d.Field("shape", &NavObstacle::shape);
    d.Field("center", &NavObstacle::center);
    d.Field("size", &NavObstacle::size);
    d.Field("radius", &NavObstacle::radius);
    d.Field("height", &NavObstacle::height);
}
ENG_REGISTER_TYPE(NavObstacle, "eng::NavObstacle");

// The cut's id, its mesh and the registered flag keep their defaults, so a copy registers and
// carves for itself.
NavObstacle::NavObstacle(const NavObstacle& o)
    : Component(o), shape(o.shape), center(o.center), size(o.size), radius(o.radius), height(o.height) {}

void NavObstacle::OnEnable() {
    if (Engine* e = Engine::Current()) e->GetSubsystem<Navigation>().Register(*this);
}

void NavObstacle::OnDisable() {
    if (Engine* e = Engine::Current())
        if (Navigation* n = e->FindSubsystem<Navigation>()) n->Unregister(*this);
}

}  // namespace eng
