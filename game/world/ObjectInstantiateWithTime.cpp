/*
 * Starts a timer at start-up and, when it fires, instantiates the chosen object under this one.
 */
#include "game/world/ObjectInstantiateWithTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"

void ObjectInstantiateWithTime::Describe(eng::TypeBuilder<ObjectInstantiateWithTime>& d) {
    d.Field("objectToInstantiate", &ObjectInstantiateWithTime::objectToInstantiate);
    d.Field("timeToInstantiate", &ObjectInstantiateWithTime::timeToInstantiate);
}

void ObjectInstantiateWithTime::OnStart() {
    // The template is looked up when the timer fires, not now, and so are the position and
    // rotation.
    Invoke("create", timeToInstantiate, [this] { Create(); });
}

void ObjectInstantiateWithTime::Create() {
    eng::GameObject* original = objectToInstantiate.Get();
    if (!original) {
        eng::Log::Warning("{}: ObjectInstantiateWithTime: nothing to create", gameObject().Path());
        return;
    }
    // The copy is switched on explicitly, so it doesn't depend on the template being active.
    if (eng::GameObject* copy =
            eng::Instantiate(*original, transform().Position(), transform().Rotation(), &gameObject()))
        copy->SetActive(true);
}

ENG_REGISTER_TYPE(ObjectInstantiateWithTime, "ObjectInstantiateWithTime");
