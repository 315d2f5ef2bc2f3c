/*
 * Plays the story intro by switching scene objects and animator triggers on request. OnStart
 * starts a clock routine that runs by itself, while the registered methods are called from outside
 * as the intro advances. The three captions replace one another, so the calls are expected in the
 * order one, two, three, then HideAll. LoadGame ends the intro and acts only once.
 */
#include "game/flow/Gloamwick2Intro.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneFlow.h"

namespace Tavrin {
namespace {
void SetActive(const eng::Ref<eng::GameObject>& obj, bool active) {
    if (eng::GameObject* o = obj.get()) o->SetActive(active);
}
}  // namespace

void Gloamwick2Intro::Describe(eng::TypeBuilder<Gloamwick2Intro>& d) {
    d.Field("timeTxt", &Gloamwick2Intro::timeTxt);
    d.Field("jillGhost", &Gloamwick2Intro::jillGhost);
    d.Field("fadeBg", &Gloamwick2Intro::fadeBg);
    d.Field("intro1", &Gloamwick2Intro::intro1);
    d.Field("intro2", &Gloamwick2Intro::intro2);
    d.Field("intro3", &Gloamwick2Intro::intro3);
    d.Method("StartJillAnimation", &Gloamwick2Intro::StartJillAnimation);
    d.Method("Attack", &Gloamwick2Intro::Attack);
    d.Method("EnableFade", &Gloamwick2Intro::EnableFade);
    d.Method("ShowIntro1", &Gloamwick2Intro::ShowIntro1);
    d.Method("ShowIntro2", &Gloamwick2Intro::ShowIntro2);
    d.Method("ShowIntro3", &Gloamwick2Intro::ShowIntro3);
    d.Method("HideAll", &Gloamwick2Intro::HideAll);
    d.Method("LoadGame", &Gloamwick2Intro::LoadGame);
}

void Gloamwick2Intro::OnStart() {
    StartRoutine(Clock());
}

eng::Routine Gloamwick2Intro::Clock() {
    bool colon = true;
    for (;;) {
        co_await eng::WaitSeconds{kBlink};
        colon = !colon;
        if (eng::Text* t = timeTxt.get()) t->text = colon ? "02:30 AM" : "02 30 AM";
    }
}

// Does nothing when the ghost is unset or has no animator.
void Gloamwick2Intro::Trigger(const char* name) {
    if (eng::GameObject* ghost = jillGhost.get())
        if (auto* animator = ghost->GetComponent<eng::Animator>()) animator->SetTrigger(name);
}

void Gloamwick2Intro::StartJillAnimation() {
    Trigger("run");
}

void Gloamwick2Intro::Attack() {
    Trigger("attack");
}

void Gloamwick2Intro::EnableFade() {
    SetActive(fadeBg, true);
}

void Gloamwick2Intro::ShowIntro1() {
    SetActive(intro1, true);
}

void Gloamwick2Intro::ShowIntro2() {
    SetActive(intro1, false);
    SetActive(intro2, true);
}

void Gloamwick2Intro::ShowIntro3() {
    SetActive(intro2, false);
    SetActive(intro3, true);
}

void Gloamwick2Intro::HideAll() {
    SetActive(intro1, false);
    SetActive(intro2, false);
    SetActive(intro3, false);
}

void Gloamwick2Intro::LoadGame() {
    // A repeated call must not request the level twice; the flag is not cleared again.
    if (m_Loading) return;
    m_Loading = true;
    SceneFlow::LoadThroughLoading("InGame_Gloamwick2");
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::Gloamwick2Intro, "Tavrin::Gloamwick2Intro");
