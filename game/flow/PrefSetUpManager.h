#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// Writes the settings store's first-run layout once: the counters, the due times (the daily reward
// is due at once) and the sound switches. A later run, or a second manager, changes nothing.
class PrefSetUpManager : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<PrefSetUpManager>& d);

    void OnCreate() override;
    // What OnCreate does; callable again (it does nothing once "FirstTime" is set).
    static void SetUpFirstRun();
};

}  // namespace Tavrin
