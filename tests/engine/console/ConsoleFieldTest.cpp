/*
 * Feeds short scripts to the developer console and checks its printed lines, its error lines and
 * the state of the scene afterwards. Run returns what a script printed, while console.Errors() and
 * FailureCount() tell what went wrong in it; the tables of cases rely on both describing the
 * latest run only. Changes are verified on the live components as well as through the console, so
 * a command that merely reports success would not pass. Error texts start with the script's name
 * and line number, and most cases check that prefix too.
 */
#include <gtest/gtest.h>

#include "ConsoleFixture.h"
#include "engine/core/GameObject.h"

namespace consoletest {
namespace {

// Compares the whole output of a get with one exact JSON line, so an added line, a different key
// order or a longer form of a number fails the test.
TEST_F(ConsoleTest, GetPrintsExactlyOneJsonLine) {
    EXPECT_EQ(Run("get /Player.test::Vitals.m_Health"),
              (std::vector<std::string>{
                  R"({"path":"/Player","component":"test::Vitals","field":"m_Health","value":100})"}));
    // Short component names, floats in their short form, strings, records and nested entries.
    const std::pair<const char*, const char*> cases[] = {
        {"get /Player.Vitals.m_Regen",
         R"({"path":"/Player","component":"test::Vitals","field":"m_Regen","value":0.1})"},
        {"get /Player.Vitals.m_Name",
         R"({"path":"/Player","component":"test::Vitals","field":"m_Name","value":"Tavrin"})"},
        {"get /Player.Vitals.m_Tuning",
         R"({"path":"/Player","component":"test::Vitals","field":"m_Tuning","value":{"m_Speed":1,"m_Steps":[1,2]}})"},
        {"get /Player.Vitals.m_Tuning.m_Steps.1",
         R"({"path":"/Player","component":"test::Vitals","field":"m_Tuning.m_Steps.1","value":2})"},
        {"get /House/Lamp.001.test::Door.m_Speed",
         R"({"path":"/House/Lamp.001","component":"test::Door","field":"m_Speed","value":7})"},
        {"get /House/DoorNormal.Transform.localPosition",
         R"({"path":"/House/DoorNormal","component":"eng::Transform","field":"localPosition","value":[0,0,0]})"},
        {"get \"/House/DoorNormal.Door.m_Speed\"",
         R"({"path":"/House/DoorNormal","component":"test::Door","field":"m_Speed","value":2})"},
        {"get /House",
         R"({"path":"/House","active":true,"components":["eng::Transform"],"children":["DoorNormal","Lamp.001","Twin","Big Door"]})"},
        {"get /House/Big Door.Door.m_Speed",
         R"({"path":"/House/Big Door","component":"test::Door","field":"m_Speed","value":2})"},
        {"get timescale", R"({"variable":"timescale","value":1})"},
    };
    // Several paths are awkward to split on purpose: Lamp.001 has a dot in the object's name, Big
    // Door has a space, and m_Tuning.m_Steps.1 picks an array entry counted from zero, so [1,2]
    // yields 2.
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Run(line), (std::vector<std::string>{expected})) << line;
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(console.Errors().empty()) << line << ": " << console.Errors().front();
    }
    // A component without a field lists every field, one line each.
    EXPECT_EQ(Run("get /Player.Vitals").size(), 7u);
}

// Runs seven set commands as one script and then reads the fields themselves. The values are JSON:
// a reference object becomes a link to a scene object, and an array of three numbers becomes a
// vector.
TEST_F(ConsoleTest, SetChangesFieldsTheWayTheLoaderWould) {
    Run("set /Player.test::Vitals.m_Health 42.5\n"
        "set /Player.Vitals.m_Name \"Ada\"\n"
        "set /Player.Vitals.m_Tuning.m_Speed 3\n"
        "set /Player.Vitals.m_Target {\"ref\": \"/House/DoorNormal\"}\n"
        "set /House/DoorNormal.Transform.localPosition [1, 2, 3]\n"
        "set \"/House/Big Door.Door.m_Speed\" 4\n"
        "set timescale 0.5");
    EXPECT_TRUE(console.Errors().empty()) << console.Errors().front();
    Vitals& v = Player();
    EXPECT_EQ(v.m_Health, 42.5f);
    EXPECT_EQ(v.m_Name, "Ada");
    EXPECT_EQ(v.m_Tuning.m_Speed, 3.0f);
    EXPECT_EQ(v.m_Tuning.m_Steps, (std::vector<int>{1, 2}));  // the rest of the record stays
    ASSERT_TRUE(v.m_Target);
    EXPECT_EQ(v.m_Target->Name(), "DoorNormal");
    EXPECT_EQ(eng::GameObject::Find("DoorNormal")->transform().LocalPosition(), eng::Vector3(1, 2, 3));
    EXPECT_EQ(Run("get timescale"), (std::vector<std::string>{R"({"variable":"timescale","value":0.5})"}));
    EXPECT_EQ(eng::GameObject::Find("Big Door")->GetComponent<Door>()->m_Speed, 4.0f);
}

TEST_F(ConsoleTest, SetWithAWrongValueNamesTheFieldAndChangesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"set /Player.Vitals.m_Health \"lots\"", "t.txt:1: set: /Player: m_Health: expected a number"},
        {"set /Player.Vitals.m_Health lots", "t.txt:1: set: value is not JSON: lots (strings need quotes)"},
        {"set /Player.Vitals.m_Target {\"ref\": \"/Nowhere\"}", "no object at reference path /Nowhere"},
        {"set /Player.Vitals.m_Health", "t.txt:1: set: expected set PATH.Component.field VALUE"},
        {"set time 3", "t.txt:1: set: time is read-only"},
    };
    // The message is searched for anywhere in the error, because the reference case lists only the
    // part that names the missing object.
    for (const auto& [line, error] : cases) {
        Run(line);
        ASSERT_EQ(console.Errors().size(), 1u) << line;
        EXPECT_NE(console.Errors()[0].find(error), std::string::npos) << console.Errors()[0];
    }
    // Three of the cases aim at m_Health, so the starting value of 100 shows that none of them
    // wrote anything.
    EXPECT_EQ(Player().m_Health, 100.0f);
}

// Calls the method once by the short component name and once by the full one. Health goes from 100
// to 120, so a call that was dropped or run twice would show in the sum.
TEST_F(ConsoleTest, CallRunsARegisteredMethod) {
    Run("call /Player.Vitals.Heal\ncall /Player.test::Vitals.Heal");
    EXPECT_TRUE(console.Errors().empty());
    EXPECT_EQ(Player().m_Health, 120.0f);
}

TEST_F(ConsoleTest, EveryMistakeGivesOneErrorLineAndTheScriptGoesOn) {
    const std::pair<const char*, const char*> cases[] = {
        {"jmup", "t.txt:1: unknown command \"jmup\""},
        {"get /Plyer.Vitals.m_Health", "t.txt:1: get: no object at /Plyer"},
        {"get /Player.Vitls.m_Health",
         "t.txt:1: get: no component Vitls on /Player (it has eng::Transform, test::Vitals)"},
        {"get /Player.Vitals.m_Helth", "t.txt:1: get: no field m_Helth on test::Vitals"},
        {"get /Player.Vitals.m_Tuning.m_Nope",
         "t.txt:1: get: m_Tuning.m_Nope: no entry \"m_Nope\" in the field"},
        {"get /House/Twin.Door.m_Speed",
         "t.txt:1: get: component name Door is ambiguous on /House/Twin (test::Door, other::Door)"},
        {"get Player.Vitals.m_Health",
         "t.txt:1: get: no variable Player.Vitals.m_Health (object paths start with /)"},
        {"call /Player.Vitals.Hael", "t.txt:1: call: no method Hael on test::Vitals"},
        {"press Jmup", "t.txt:1: press: no button or key named \"Jmup\""},
        {"axis Sideways 1", "t.txt:1: axis: no axis named \"Sideways\""},
        {"wait soon", "t.txt:1: wait: expected a number of seconds"},
        {"frames -2", "t.txt:1: frames: expected a whole number of frames"},
        {"touch move 4 1 1", "t.txt:1: touch: finger 4 is not down"},
        {"scene NoSuchScene", "t.txt:1: scene: NoSuchScene did not load"},
    };
    for (const auto& [line, error] : cases) {
        // Two lines come before the bad one and a log command after it. The output must be just
        // that log line, which shows that the script went on and that the bad command printed
        // nothing.
        const auto out = Run(std::string("# a comment\n") + "\n" + line + "\nlog still here");
        ASSERT_EQ(console.Errors().size(), 1u) << line;
        std::string expected = error;
        expected.replace(expected.find(":1:"), 3, ":3:");  // the line number counts comments and blanks
        // Only the beginning is compared, which lets an error carry more text after the expected
        // part.
        EXPECT_EQ(console.Errors()[0].substr(0, expected.size()), expected);
        EXPECT_EQ(out, (std::vector<std::string>{"still here"})) << line;
    }
    EXPECT_EQ(engine.Scenes().Active()->Name(), "ConsoleFixture");  // the failed load left the scene alone
}

// Checks first that matching values leave no trace, for numbers, a whole record and a console
// variable, and then that mismatches are counted.
TEST_F(ConsoleTest, ExpectFailsTheRunOnlyWhenTheValueDiffers) {
    Run("expect /Player.Vitals.m_Health 100\n"
        "expect /Player.Vitals.m_Regen 0.1\n"
        "expect /Player.Vitals.m_Tuning {\"m_Speed\": 1, \"m_Steps\": [1, 2]}\n"
        "expect timescale 1");
    EXPECT_EQ(console.FailureCount(), 0);
    EXPECT_TRUE(console.Errors().empty());
    Run("expect /Player.Vitals.m_Health 90\nexpect /Nobody.Vitals.m_Health 1");
    // The wrong value and the missing object each count as one failure. They leave three error
    // lines because the missing object gives two of them.
    EXPECT_EQ(console.FailureCount(), 2);
    ASSERT_EQ(console.Errors().size(), 3u);  // the unresolvable path, and that it was not checked
    EXPECT_EQ(console.Errors()[0], "t.txt:1: expect: /Player.Vitals.m_Health is 100, expected 90");
}

// Sends values nested 20000 deep and numbers beyond the range of a double through set, expect and
// a bare variable name. Each must be refused with a short message before it reaches a field or a
// setter.
TEST_F(ConsoleTest, ValuesTooDeepOrOutOfRangeGiveOneErrorLine) {
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // Builds nested objects around a 1; two levels would read {"a":{"a":1}}.
    const std::string deepObject = [] {
        std::string s;
        for (int i = 0; i < 20000; ++i) s += "{\"a\":";
        return s + "1" + std::string(20000, '}');
    }();
    // A variable set by typing its name takes any value; the command of the same kind is the check.
    nlohmann::json taken;
    // The variable is added through the Console class and its two functions refer to the local
    // taken, so it has to be removed before this test's locals go away.
    eng::Console::AddVariable("anything", {"test", [&] { return taken; },
                                           [&](const nlohmann::json& v) {
                                               taken = v;
                                               return std::string();
                                           }});
    // The largest double is about 1.8e308, so 1e400 cannot be held. In the array [1, 2e999] the
    // message names just the number at fault. The bare timescale command answers with its own
    // error about the range it accepts.
    const std::pair<std::string, const char*> cases[] = {
        {"expect /Player.Vitals.m_Health " + deep, "t.txt:1: expect: value is nested deeper than 256"},
        {"expect /Player.Vitals.m_Tuning " + deepObject, "t.txt:1: expect: value is nested deeper than 256"},
        {"set /Player.Vitals.m_Tuning.m_Steps " + deep, "t.txt:1: set: value is nested deeper than 256"},
        {"set timescale " + deep, "t.txt:1: set: value is nested deeper than 256"},
        {"anything " + deep, "t.txt:1: anything: value is nested deeper than 256"},
        {"set /Player.Vitals.m_Health 1e400", "t.txt:1: set: value is out of range: 1e400"},
        {"expect /Player.Vitals.m_Health -1e400", "t.txt:1: expect: value is out of range: -1e400"},
        {"anything 1e400", "t.txt:1: anything: value is out of range: 1e400"},
        {"set anything [1, 2e999]", "t.txt:1: set: value is out of range: 2e999"},
        {"timescale 1e400", "t.txt:1: timescale: expected a number from 0 to 100"},
    };
    for (const auto& [line, error] : cases) {
        const auto out = Run(line + "\nlog still here");
        // One line (an expectation also says it was not checked), short: not the value echoed back.
        ASSERT_EQ(console.Errors().size(), line.starts_with("expect") ? 2u : 1u) << line.substr(0, 40);
        EXPECT_EQ(console.Errors()[0].substr(0, std::string_view(error).size()), error);
        for (const std::string& e : console.Errors()) EXPECT_LT(e.size(), 200u) << e.substr(0, 200);
        EXPECT_EQ(out, (std::vector<std::string>{"still here"})) << line.substr(0, 40);
    }
    EXPECT_EQ(Player().m_Health, 100.0f);
    // Three of the cases target this variable; a null here proves that its setter ran for none of
    // them.
    EXPECT_TRUE(taken.is_null());
    eng::Console::RemoveVariable("anything");
    // The cap leaves room for any value a field can hold.
    const std::string fine = std::string(256, '[') + std::string(256, ']');
    // Exactly 256 levels pass the depth check, so the error now comes from timescale itself, which
    // wants a number and not an array. One level more would be reported as nested too deep.
    Run("set timescale " + fine);
    ASSERT_EQ(console.Errors().size(), 1u);
    EXPECT_EQ(console.Errors()[0], "t.txt:1: set: timescale: expected a number from 0 to 100");
}

}  // namespace
}  // namespace consoletest
