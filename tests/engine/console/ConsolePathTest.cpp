/*
 * Checks how console commands find objects by path and by name, how call converts its arguments,
 * and where face points the view. The tests feed scripts to Run, then compare printed JSON lines,
 * error texts and component state. The error tables hold one-line scripts, so their messages start
 * with t.txt:1. The scene repeats one object name at several depths, which makes the search order
 * visible in the results.
 */
#include <gtest/gtest.h>

#include "ConsoleFixture.h"
#include "engine/console/ViewTurner.h"
#include "engine/core/GameObject.h"

namespace consoletest {

// Methods with and without an argument, for `call`.
class Counter : public eng::Component {
public:
    int m_Count = 0;
    std::string m_Label;
    eng::Vector3 m_Spot{0};

    void Add(int n) { m_Count += n; }
    void Reset() { m_Count = 0; }
    void Bump() { ++m_Count; }
    void BumpBy(int n) { m_Count += n; }
    void Label(std::string s) { m_Label = std::move(s); }
    void MoveTo(eng::Vector3 p) { m_Spot = p; }
    static void Describe(eng::TypeBuilder<Counter>& d) {
        d.Field("m_Count", &Counter::m_Count);
        d.Field("m_Label", &Counter::m_Label);
        d.Method("Add", &Counter::Add);
        d.Method("Reset", &Counter::Reset);
        d.Method("Bump", &Counter::Bump);
        // Bump is registered twice, with no parameter and with one; the number of arguments in the
        // call picks the overload.
        d.Method("Bump", &Counter::BumpBy);
        d.Method("Label", &Counter::Label);
        d.Method("MoveTo", &Counter::MoveTo);
    }
};
ENG_REGISTER_TYPE(Counter, "test::Counter");

namespace {

// Four objects named DoorKey: one under an inactive root, one deep in the house that comes first in
// scene order, a shallower one after it, and a later root. Each door's speed tells them apart.
const char* kPaths = R"({ "name": "Paths", "objects": [
  { "name": "Attic", "active": false, "children": [
    { "name": "DoorKey", "components": [ { "type": "test::Door", "m_Speed": 1 } ] } ] },
  { "name": "House", "children": [
    { "name": "Hall", "children": [
      { "name": "Shelf", "children": [
        { "name": "DoorKey", "components": [ { "type": "test::Door", "m_Speed": 2 } ] } ] } ] },
    { "name": "DoorKey", "components": [ { "type": "test::Door", "m_Speed": 3 } ] },
    { "name": "Big Box", "position": [1, 0, 0], "components": [ { "type": "test::Counter" } ],
      "children": [ { "name": "Lid", "position": [0, 2, 0],
                      "components": [ { "type": "eng::MeshRenderer", "mesh": "box" } ] } ] } ] },
  { "name": "DoorKey", "components": [ { "type": "test::Door", "m_Speed": 4 } ] },
  { "name": "Crate", "position": [5, 0, 0],
    "components": [ { "type": "eng::BoxCollider", "center": [0, 0.5, 0] } ] },
  { "name": "Marker", "position": [0, 0, 9] } ] })";

// Replaces the base SetUp without calling it, so only the kPaths scene is loaded and the Player
// object of the base scene does not exist here.
class ConsolePathTest : public ConsoleTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Scenes().LoadFromText(kPaths, "paths.json"));
        console.SetEcho(nullptr);
    }
    Counter& Box() { return *eng::GameObject::Find("Big Box")->GetComponent<Counter>(); }
    // Doubled braces are fmt's escape for literal ones; the single pairs take the path and the
    // speed.
    std::string SpeedLine(const char* path, int speed) {
        return fmt::format(R"({{"path":"{}","component":"test::Door","field":"m_Speed","value":{}}})", path,
                           speed);
    }
};

TEST_F(ConsolePathTest, DoubleStarFindsTheFirstActiveObjectInSceneOrder) {
    const std::pair<const char*, std::string> cases[] = {
        // Depth first: the deep key in the hall comes before its shallower sibling.
        {"get /**/DoorKey.Door.m_Speed", SpeedLine("/House/Hall/Shelf/DoorKey", 2)},
        {"get /House/**/DoorKey.Door.m_Speed", SpeedLine("/House/Hall/Shelf/DoorKey", 2)},
        {"get /**/Hall/**/DoorKey.Door.m_Speed", SpeedLine("/House/Hall/Shelf/DoorKey", 2)},
        // `**` also stands for no level at all, and a first match that fails further on is left.
        {"get /House/**/Hall/Shelf/DoorKey.Door.m_Speed", SpeedLine("/House/Hall/Shelf/DoorKey", 2)},
        {"get /**/House/DoorKey.Door.m_Speed", SpeedLine("/House/DoorKey", 3)},
        {"get /**/Big Box/Lid.Transform.localPosition",
         R"({"path":"/House/Big Box/Lid","component":"eng::Transform","field":"localPosition","value":[0,2,0]})"},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Run(line), (std::vector<std::string>{expected})) << line;
        // gtest evaluates the streamed message only when the check fails, so front() is not
        // reached with an empty list.
        EXPECT_TRUE(console.Errors().empty()) << line << ": " << console.Errors().front();
    }
    // The same path in every command that takes one.
    Run("set /**/DoorKey.Door.m_Speed 9\n"
        "expect /House/Hall/Shelf/DoorKey.Door.m_Speed 9\n"
        "expect /**/DoorKey.Door.m_Speed 9\n"
        "call /**/Big Box.Counter.Add 5\n"
        "expect \"/**/Big Box.Counter.m_Count\" 5");
    EXPECT_TRUE(console.Errors().empty()) << console.Errors().front();
    EXPECT_EQ(Box().m_Count, 5);
}

// The messages separate two cases: a match exists but is inactive, and then its real path is
// named, or nothing matches. A path that ends in ** counts as no match.
TEST_F(ConsolePathTest, DoubleStarWithoutAnActiveMatchSaysWhatIsThere) {
    const std::pair<const char*, const char*> cases[] = {
        {"get /**/Attic/DoorKey.Door.m_Speed",
         "t.txt:1: get: no active object at /**/Attic/DoorKey (/Attic/DoorKey is inactive)"},
        {"get /**/Cellar", "t.txt:1: get: no object at /**/Cellar"},
        {"get /House/**", "t.txt:1: get: no object at /House/**"},
        {"set /**/Nobody.Door.m_Speed 1", "t.txt:1: set: no object at /**/Nobody"},
        {"call /**/Nobody.Counter.Reset", "t.txt:1: call: no object at /**/Nobody"},
    };
    for (const auto& [line, error] : cases) {
        Run(line);
        // Exactly one error shows that those of the previous case are gone, and ASSERT stops the
        // test before [0] is read from an empty list.
        ASSERT_EQ(console.Errors().size(), 1u) << line;
        EXPECT_EQ(console.Errors()[0], error);
    }
    // A path without `**` still reaches inactive objects.
    EXPECT_EQ(Run("get /Attic/DoorKey.Door.m_Speed"),
              (std::vector<std::string>{SpeedLine("/Attic/DoorKey", 1)}));
}

// Unlike a ** path, find also lists inactive objects, with their state, so the Attic key comes
// first. The name may contain blanks without quotes, as Big Box shows.
TEST_F(ConsolePathTest, FindListsEveryObjectOfTheNameInSceneOrder) {
    EXPECT_EQ(Run("find DoorKey"), (std::vector<std::string>{
                                       R"({"path":"/Attic/DoorKey","active":false})",
                                       R"({"path":"/House/Hall/Shelf/DoorKey","active":true})",
                                       R"({"path":"/House/DoorKey","active":true})",
                                       R"({"path":"/DoorKey","active":true})",
                                   }));
    EXPECT_EQ(Run("find Big Box"), (std::vector<std::string>{R"({"path":"/House/Big Box","active":true})"}));
    EXPECT_TRUE(console.Errors().empty());
    // A destroyed object is gone from the list.
    eng::Destroy(eng::GameObject::Find("Marker"));
    Run("frames 1");
    Run("find Marker");
    ASSERT_EQ(console.Errors().size(), 1u);
    EXPECT_EQ(console.Errors()[0], "t.txt:1: find: no object named Marker");
}

TEST_F(ConsolePathTest, CallPassesJsonArgumentsOfTheMethodsType) {
    Run("call /House/Big Box.Counter.Add 5");       // no quotes needed around a name with a blank...
    Run("call \"/House/Big Box.Counter.Add\" -2\n"  // ...but they may be there
        "call /**/Big Box.Counter.Bump\n"
        "call /**/Big Box.Counter.Bump 10\n"
        "call /**/Big Box.Counter.Label \"two words\"\n"
        "call /**/Big Box.Counter.MoveTo [1, 2.5, -3]");
    EXPECT_TRUE(console.Errors().empty()) << console.Errors().front();
    // Add 5 and Add -2 give 3, Bump adds 1 for 4, and Bump 10 makes it 14.
    EXPECT_EQ(Box().m_Count, 14);
    EXPECT_EQ(Box().m_Label, "two words");
    EXPECT_EQ(Box().m_Spot, eng::Vector3(1, 2.5f, -3));
}

// Covers a wrong argument count, a wrong JSON type, text that is not JSON, an unknown method and a
// missing method name. 1.5 is refused for an int rather than cut to 1, and two numbers do not make
// a Vector3. 1e400 is well-formed but exceeds the largest double, about 1.8e308.
TEST_F(ConsolePathTest, CallWithTheWrongArgumentsChangesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"call /**/Big Box.Counter.Add", "t.txt:1: call: test::Counter.Add takes 1 argument, got 0"},
        {"call /**/Big Box.Counter.Add 1 2", "t.txt:1: call: test::Counter.Add takes 1 argument, got 2"},
        {"call /**/Big Box.Counter.Reset 3", "t.txt:1: call: test::Counter.Reset takes 0 arguments, got 1"},
        {"call /**/Big Box.Counter.Bump 1 2",
         "t.txt:1: call: test::Counter.Bump takes 0 or 1 arguments, got 2"},
        {"call /**/Big Box.Counter.Add \"x\"",
         "t.txt:1: call: test::Counter.Add: argument 1 (\"x\") is not of the type the method takes"},
        {"call /**/Big Box.Counter.Add 1.5",
         "t.txt:1: call: test::Counter.Add: argument 1 (1.5) is not of the type the method takes"},
        {"call /**/Big Box.Counter.MoveTo [1, 2]",
         "t.txt:1: call: test::Counter.MoveTo: argument 1 ([1,2]) is not of the type the method takes"},
        {"call /**/Big Box.Counter.Add x", "t.txt:1: call: Add: argument 1: value is not JSON: x"},
        {"call /**/Big Box.Counter.Add 1e400", "t.txt:1: call: Add: argument 1: value is out of range"},
        {"call /**/Big Box.Counter.Ad 1", "t.txt:1: call: no method Ad on test::Counter"},
        {"call /**/Big Box.Counter", "t.txt:1: call: expected call PATH.Component.Method [ARGS...]"},
    };
    for (const auto& [line, error] : cases) {
        Run(line);
        ASSERT_EQ(console.Errors().size(), 1u) << line;
        // Only the beginning is compared, cut to the length of the expected text, so a message may
        // go on after it.
        EXPECT_EQ(console.Errors()[0].substr(0, std::string_view(error).size()), error);
    }
    // The scene is not reloaded between cases, so a call that got through would still show in
    // these values.
    EXPECT_EQ(Box().m_Count, 0);
    EXPECT_EQ(Box().m_Spot, eng::Vector3(0));
}

// Installs a turner that records the point it gets and answers with fixed angles, so the target
// point and the printed line can be checked without a real camera.
TEST_F(ConsolePathTest, FaceTurnsTheViewToTheCentreOfWhatIsSeen) {
    std::vector<eng::Vector3> points;
    int owner = 0;
    eng::ViewTurner::Install(&owner, [&](const eng::Vector3& p, eng::ViewTurner::Result& out) {
        points.push_back(p);
        out.yaw = 90;
        out.pitch = -10;
        return std::string();
    });
    // The lid's box (its renderer) rather than the box's own position; a collider's centre; a
    // bare position.
    const auto out = Run("face /**/Big Box\nface /Crate\nface /Marker");
    EXPECT_TRUE(console.Errors().empty()) << console.Errors().front();
    ASSERT_EQ(points.size(), 3u);
    // Lid at local (0, 2, 0) under Big Box at (1, 0, 0) is centred at (1, 2, 0); the box's own
    // position would give (1, 0, 0).
    EXPECT_EQ(points[0], eng::Vector3(1, 2, 0));
    EXPECT_EQ(points[1], eng::Vector3(5, 0.5f, 0));
    EXPECT_EQ(points[2], eng::Vector3(0, 0, 9));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], R"({"face":"/House/Big Box","point":[1,2,0],"yaw":90,"pitch":-10})");
    // Another owner cannot take the turner away; its own owner can.
    int other = 0;
    eng::ViewTurner::Uninstall(&other);
    EXPECT_TRUE(eng::ViewTurner::Installed());
    // The callback refers to the local points, so it has to be removed before this test returns.
    eng::ViewTurner::Uninstall(&owner);
    const std::pair<const char*, const char*> cases[] = {
        {"face /Marker", "t.txt:1: face: nothing turns the view"},
        {"face /Nowhere", "t.txt:1: face: no object at /Nowhere"},
        {"face /Crate.BoxCollider", "t.txt:1: face: expected an object path, got /Crate.BoxCollider"},
        {"face", "t.txt:1: face: expected face PATH"},
    };
    for (const auto& [line, error] : cases) {
        Run(line);
        ASSERT_EQ(console.Errors().size(), 1u) << line;
        EXPECT_EQ(console.Errors()[0].substr(0, std::string_view(error).size()), error);
    }
    // Still the three points from before: none of the failing commands reached the removed
    // callback.
    EXPECT_EQ(points.size(), 3u);
}

}  // namespace
}  // namespace consoletest
