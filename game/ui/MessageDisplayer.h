#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/core/Singleton.h"

namespace eng {
class CanvasGroup;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin::UserInterface {

// The feed of short messages (pick-ups and the like): one row each, held, then faded out and removed.
class MessageDisplayer : public Singleton<MessageDisplayer> {
public:
    static void Describe(eng::TypeBuilder<MessageDisplayer>& d);

    void PushMessage(const std::string& message, eng::Color color, int lineHeight);

    void OnStart() override;
    void OnDestroy() override;

    eng::Ref<eng::GameObject> m_MessageTemplate;
    eng::Color m_BaseMessageColor{1, 0.922f, 0.016f, 1};
    float m_FadeDelay = 3;
    float m_FadeSpeed = 0.3f;

private:
    eng::Routine FadeRow(eng::Ref<eng::GameObject> row, eng::Ref<eng::CanvasGroup> group);
    bool m_Plugged = false;
};

}  // namespace Tavrin::UserInterface
