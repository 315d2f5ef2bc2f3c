#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The story intro: a blinking clock, the ghost's run and attack, three captions, then the level.
// Everything but the clock is fired by the events of the intro's timeline clip (scene data).
class Gloamwick2Intro : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<Gloamwick2Intro>& d);
    static constexpr float kBlink = 0.5f;

    eng::Ref<eng::Text> timeTxt;
    eng::Ref<eng::GameObject> jillGhost, fadeBg, intro1, intro2, intro3;

    void OnStart() override;

    void StartJillAnimation();
    void Attack();
    void EnableFade();
    void ShowIntro1();
    void ShowIntro2();
    void ShowIntro3();
    void HideAll();
    void LoadGame();

private:
    eng::Routine Clock();
    void Trigger(const char* name);
    bool m_Loading = false;
};

}  // namespace Tavrin
