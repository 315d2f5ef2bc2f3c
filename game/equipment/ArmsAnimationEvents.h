#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// Receives the clip events of the first-person arms ("Shot", "MagIn", "Ready", ...) and keeps the
// last one, for the held items that react to them and for scripts.
class ArmsAnimationEvents : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<ArmsAnimationEvents>& d);

    const std::string& LastEvent() const { return m_LastEvent; }
    int EventCount() const { return m_EventCount; }

private:
    void Received(const char* name);

    std::string m_LastEvent;
    int m_EventCount = 0;
};

}  // namespace Tavrin
