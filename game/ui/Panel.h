#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Message.h"

namespace eng {
class Animator;
class AudioClip;
class CanvasGroup;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin::UserInterface {

// A screen that shows and hides as a whole. With an animator the triggers "Show", "Hide" and
// "Refresh" play it; without one its fade group switches at once between seen and unseen.
class Panel : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<Panel>& d);

    Panel() = default;
    Panel(const Panel& other);

    Message<bool> VisibilityChanged;
    bool IsVisible() const { return m_IsVisible; }
    bool IsInteractable() const { return m_IsInteractable; }
    bool RequiresManualOpening() const { return m_RequiresManualOpening; }

    bool TryShow(bool show);
    bool TryRefresh();
    bool TryEnableDefaultMode();
    void SetIsInteractable(bool isInteractable);

    void OnCreate() override;

    bool m_ShowOnAwake = false;
    bool m_RequiresManualOpening = false;
    eng::Ref<eng::CanvasGroup> m_CanvasGroup;
    eng::Ref<eng::Animator> m_Animator;
    float m_DefaultSpeed = 1, m_ShowSpeed = 1, m_HideSpeed = 1, m_RefreshSpeed = 1;
    std::shared_ptr<eng::AudioClip> m_ShowSound;
    float m_ShowSoundVolume = 0.5f;

private:
    bool m_IsVisible = false;
    bool m_IsInteractable = false;
};

}  // namespace Tavrin::UserInterface
