#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/core/Activity.h"
#include "game/core/Value.h"

namespace Tavrin {

// Exposes a value primitive as a field: reading gives the current value, writing sets it (listeners
// hear of a change).
template <class T, class V>
void DescribeValue(eng::TypeBuilder<T>& d, std::string name, Value<V> T::*member) {
    d.template Property<V>(
        std::move(name), [member](const T& o) { return V((o.*member).Get()); },
        [member](T& o, V v) { (o.*member).Set(std::move(v)); });
}

// Exposes an activity as a bool field: writing forces it on or off without asking its answerers.
template <class T>
void DescribeActivity(eng::TypeBuilder<T>& d, std::string name, Activity T::*member) {
    d.template Property<bool>(
        std::move(name), [member](const T& o) { return (o.*member).Active(); },
        [member](T& o, bool on) {
            if (on)
                (o.*member).ForceStart();
            else
                (o.*member).ForceStop();
        });
}

}  // namespace Tavrin
