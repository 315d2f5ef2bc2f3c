#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/world/InteractionHooks.h"

namespace eng {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

// The level ray: every physics step a short ray from the player's view recognises the level's props by
// the name of the struck object, shows their prompt through the interface manager and arms the game
// manager with the prop's item name and target, which the interact button then carries out.
class RaycastDetect : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<RaycastDetect>& d);

    static constexpr float kRayLength = 2.5f;
    // Every layer but the player's (8).
    static constexpr eng::LayerMask kLayerMask = -257;

    RaycastDetect() = default;
    // The managers are looked up again by the copy.
    RaycastDetect(const RaycastDetect& other) : eng::Component(other) {}

    void OnStart() override;
    void OnFixedUpdate() override;

    // One cast along this object's forward (what every physics step does).
    void Detect();

    // The level's managers, found like singletons; null while there is none.
    Tavrin::InteractionHooks::Arming* gameManager();
    Tavrin::InteractionHooks::Prompt* uiManager();
    Tavrin::InteractionHooks::EscapePuzzle* escapePuzzle();

    // What this ray showed and armed last (also without managers, for the console and the log).
    const std::string& LastPrompt() const { return m_LastPrompt; }
    const std::string& LastArmedItemName() const { return m_LastArmedItemName; }

private:
    void Arm(const std::string& itemName, eng::GameObject* target, bool setTarget);
    void Show(const std::string& prompt);

    eng::Ref<Tavrin::InteractionHooks::Arming> m_GameManager;
    eng::Ref<Tavrin::InteractionHooks::Prompt> m_UiManager;
    eng::Ref<Tavrin::InteractionHooks::EscapePuzzle> m_EscapePuzzle;
    std::string m_LastPrompt;
    std::string m_LastArmedItemName;
    eng::Ref<eng::GameObject> m_WarnedOrphan;
};
