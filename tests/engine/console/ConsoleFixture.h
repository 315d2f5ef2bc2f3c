/*
 * Gives the console tests a live engine, a small scene and components whose fields and methods the
 * commands can reach. The static Describe functions expose members by name, and the type names in
 * the scene text match those the components are registered under. A test passes a script to Run,
 * which executes it on the console and returns the printed lines; the component itself can then be
 * checked through Player.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace consoletest {

struct Tuning {
    float m_Speed = 1;
    std::vector<int> m_Steps{1, 2};
    static void Describe(eng::TypeBuilder<Tuning>& d) {
        d.Field("m_Speed", &Tuning::m_Speed);
        d.Field("m_Steps", &Tuning::m_Steps);
    }
};

class Vitals : public eng::Component {
public:
    float m_Health = 100;
    float m_Regen = 0.1f;
    std::string m_Name = "Tavrin";
    Tuning m_Tuning;
    eng::Ref<eng::GameObject> m_Target;
    int m_Updates = 0;
    int m_Jumps = 0;

    void Heal() { m_Health += 10; }
    void OnUpdate() override;
    static void Describe(eng::TypeBuilder<Vitals>& d) {
        d.Field("m_Health", &Vitals::m_Health);
        d.Field("m_Regen", &Vitals::m_Regen);
        d.Field("m_Name", &Vitals::m_Name);
        d.Field("m_Tuning", &Vitals::m_Tuning);
        d.Field("m_Target", &Vitals::m_Target);
        d.Field("m_Updates", &Vitals::m_Updates);
        d.Field("m_Jumps", &Vitals::m_Jumps);
        d.Method("Heal", &Vitals::Heal);
    }
};

// Two types with the same short name, for the ambiguity check.
class Door : public eng::Component {
public:
    float m_Speed = 2;
    static void Describe(eng::TypeBuilder<Door>& d) { d.Field("m_Speed", &Door::m_Speed); }
};
class OtherDoor : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<OtherDoor>&) {}
};

// Twin carries both Door types, so the short name Door fits two components there. Lamp.001 has a
// dot in its name, which also separates object, component and field in a path.
inline const char* kScene = R"({ "name": "ConsoleFixture", "objects": [
  { "name": "Player", "components": [ { "type": "test::Vitals" } ] },
  { "name": "House", "children": [
    { "name": "DoorNormal", "components": [ { "type": "test::Door" } ] },
    { "name": "Lamp.001", "components": [ { "type": "test::Door", "m_Speed": 7 } ] },
    { "name": "Twin", "components": [ { "type": "test::Door" }, { "type": "other::Door" } ] },
    { "name": "Big Door", "components": [ { "type": "test::Door" } ] } ] } ] })";

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Scenes().LoadFromText(kScene, "fixture.json"));
        console.SetEcho(nullptr);
    }
    Vitals& Player();
    // Output lines printed by the last commands.
    std::vector<std::string> Run(const std::string& script) {
        // Clearing first makes the returned lines those of this script alone.
        console.ClearOutput();
        console.RunScript(script, "t.txt");
        return console.Output();
    }

    // The console is built from the engine, so the engine must be declared first: it is
    // constructed before the console and destroyed after it.
    eng::Engine engine;
    eng::Console console{engine};
};

}  // namespace consoletest
