/*
 * Counts frames and Jump presses for the console tests, finds the player's component, and
 * registers the fixture's components under their scene type names.
 */
#include "ConsoleFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace consoletest {

void Vitals::OnUpdate() {
    ++m_Updates;
    if (eng::Input::GetButtonDown("Jump")) ++m_Jumps;
}

Vitals& ConsoleTest::Player() {
    return *eng::GameObject::Find("Player")->GetComponent<Vitals>();
}

ENG_REGISTER_TYPE(Vitals, "test::Vitals");
ENG_REGISTER_TYPE(Door, "test::Door");
ENG_REGISTER_TYPE(OtherDoor, "other::Door");

}  // namespace consoletest
