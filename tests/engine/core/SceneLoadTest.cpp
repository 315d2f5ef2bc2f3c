/*
 * Loads scenes from JSON text and checks either the values that reach the components or the exact
 * errors. Door and its nested Tuning describe fields of many kinds, and the scene text names those
 * fields. A successful load replaces the active scene; a failed one leaves it in place and fills
 * the list of last errors. Reference fields hold paths that are resolved after the values are
 * read, which several tests depend on. Templates are loaded by path, so the test that uses one
 * writes it to a real file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {

// A plain record inside Door, not a component: it has no registered name and is reached through
// Door's m_Tuning. Its reference and its list test that loading and error paths work one level
// down.
struct Tuning {
    float m_Speed = 1;
    std::vector<int> m_Steps;
    eng::Ref<eng::GameObject> m_Anchor;
    static void Describe(eng::TypeBuilder<Tuning>& d) {
        d.Field("m_Speed", &Tuning::m_Speed);
        d.Field("m_Steps", &Tuning::m_Steps);
        d.Field("m_Anchor", &Tuning::m_Anchor);
    }
};

// The one-byte underlying type sets the accepted range, 0 to 255. A value of 257 squeezed into it
// would become 1 and pass for Out.
enum class Swing : std::uint8_t { In, Out };

// Has one field for each kind the loader must handle: number, enumeration, flag, text, record, and
// references to an object, to a component and to a list of transforms.
class Door : public eng::Component {
public:
    float m_Speed = 2;
    Swing m_Swing = Swing::In;
    bool m_Locked = false;
    std::string m_Label;
    Tuning m_Tuning;
    eng::Ref<eng::GameObject> m_Target;
    eng::Ref<Door> m_Other;
    std::vector<eng::Ref<eng::Transform>> m_Points;
    static void Describe(eng::TypeBuilder<Door>& d) {
        d.Field("m_Speed", &Door::m_Speed);
        d.Field("m_Swing", &Door::m_Swing);
        d.Field("m_Locked", &Door::m_Locked);
        d.Field("m_Label", &Door::m_Label);
        d.Field("m_Tuning", &Door::m_Tuning);
        d.Field("m_Target", &Door::m_Target);
        d.Field("m_Other", &Door::m_Other);
        d.Field("m_Points", &Door::m_Points);
    }
};
// The name is what scene files put under "type" and in the "component" key of a reference.
ENG_REGISTER_TYPE(Door, "test::Door");

class SceneLoadTest : public ::testing::Test {
protected:
    eng::Engine engine;
};

// Writes `text` to a file in the test program's own data folder and returns its full path.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = std::string(std::getenv("GLOAMWICK_DATA_DIR")) + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Puts the list into one comparable text: "Q,Other" for two points, "-" for an empty reference,
// and an empty text for an empty list.
std::string Names(const std::vector<eng::Ref<eng::Transform>>& points) {
    std::string out;
    for (const auto& p : points) out += (out.empty() ? "" : ",") + (p ? p->gameObject().Name() : "-");
    return out;
}

// Uses the three forms of path: "./Hinge" starts at the object itself, "../DoorB" at its parent
// and "/House" at the top of the scene. DoorA refers to DoorB, which comes later in the text, so
// the paths can be resolved only when the whole tree exists.
const char* kGood = R"({
  "name": "Fixture",
  // comments are allowed
  "objects": [
    { "name": "House", "children": [
      { "name": "DoorA", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": 9,
        "components": [ { "type": "test::Door", "m_Speed": 5, "m_Label": "front",
                          "m_Tuning": { "m_Speed": 3, "m_Steps": [1, 2] },
                          "m_Target": { "ref": "../DoorB" },
                          "m_Other": { "ref": "/House/DoorB", "component": "test::Door" },
                          "m_Points": [ { "ref": "./Hinge" }, { "ref": "/House" } ] } ],
        "children": [ { "name": "Hinge" } ] },
      { "name": "DoorB", "active": false, "components": [ { "type": "test::Door", "m_Locked": true } ] }
    ] }
  ] })";

TEST_F(SceneLoadTest, FieldsAndReferencesResolve) {
    ASSERT_TRUE(engine.Scenes().LoadFromText(kGood, "fixture.json"));
    EXPECT_EQ(engine.Scenes().Active()->Name(), "Fixture");
    eng::GameObject* a = eng::GameObject::Find("DoorA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Layer(), 9);
    EXPECT_NEAR(a->transform().Position().z, 3.0f, 1e-6f);
    Door* d = a->GetComponent<Door>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_Speed, 5);
    EXPECT_EQ(d->m_Label, "front");
    EXPECT_EQ(d->m_Tuning.m_Speed, 3);
    EXPECT_EQ(d->m_Tuning.m_Steps, (std::vector<int>{1, 2}));
    ASSERT_TRUE(d->m_Target);
    // A path reaches DoorB although it is inactive, unlike the search by name at the end of this
    // test.
    EXPECT_EQ(d->m_Target->Name(), "DoorB");
    ASSERT_TRUE(d->m_Other);
    // Only DoorB's component is locked in the scene, so this shows that the right Door was found.
    EXPECT_TRUE(d->m_Other->m_Locked);
    ASSERT_EQ(d->m_Points.size(), 2u);
    EXPECT_EQ(d->m_Points[0]->gameObject().Name(), "Hinge");
    EXPECT_EQ(d->m_Points[1]->gameObject().Name(), "House");
    EXPECT_EQ(eng::GameObject::Find("DoorB"), nullptr);  // inactive objects are not found
}

TEST_F(SceneLoadTest, BrokenSceneReportsEveryProblemAndKeepsThePreviousScene) {
    ASSERT_TRUE(engine.Scenes().LoadFromText(kGood, "fixture.json"));
    eng::LogCapture log;
    // Well-formed JSON with four separate mistakes: a wrong value, an unknown field, an unknown
    // type and a path that leads nowhere. They sit in two objects, so loading has to go on after
    // the first one to report them all.
    const char* bad = R"({ "objects": [
      { "name": "House", "components": [ { "type": "test::Door", "m_Speed": "fast", "m_Nope": 1 },
                                          { "type": "test::Missing" } ],
        "children": [ { "name": "Child", "components": [ { "type": "test::Door", "m_Target": { "ref": "/Nowhere" } } ] } ] }
    ] })";
    EXPECT_FALSE(engine.Scenes().LoadFromText(bad, "broken.json"));
    const auto& errors = engine.Scenes().LastErrors();
    // Must stop the test on a mismatch, as the entries are indexed below.
    ASSERT_EQ(errors.size(), 4u);
    // Fields of one component are checked in name order.
    EXPECT_EQ(errors[0], "broken.json: /House: test::Door.m_Nope: unknown field");
    EXPECT_EQ(errors[1], "broken.json: /House: test::Door.m_Speed: expected a number");
    // Named by its index in the list, since an unknown type offers no better name.
    EXPECT_EQ(errors[2], "broken.json: /House: components[1]: unknown component type test::Missing");
    EXPECT_EQ(errors[3],
              "broken.json: /House/Child: test::Door.m_Target: no object at reference path /Nowhere");
    EXPECT_TRUE(log.Contains("scene broken.json not loaded"));
    // The scene loaded before is still the active one and its objects are alive; a scene with
    // errors takes nothing away.
    EXPECT_EQ(engine.Scenes().Active()->Name(), "Fixture");
    EXPECT_NE(eng::GameObject::Find("DoorA"), nullptr);
}

TEST_F(SceneLoadTest, MalformedJsonIsAnErrorNotACrash) {
    EXPECT_FALSE(engine.Scenes().LoadFromText("{ \"objects\": [ ", "trunc.json"));
    ASSERT_EQ(engine.Scenes().LastErrors().size(), 1u);
    // Looks for the file name alone, so the wording of the parser's message is free to change.
    EXPECT_NE(engine.Scenes().LastErrors()[0].find("trunc.json"), std::string::npos);
}

TEST_F(SceneLoadTest, InstantiateRepointsInnerReferencesAndKeepsOuterOnes) {
    ASSERT_TRUE(engine.Scenes().LoadFromText(kGood, "fixture.json"));
    eng::GameObject* house = eng::GameObject::Find("House");
    eng::GameObject* a = eng::GameObject::Find("DoorA");
    eng::GameObject* copy = eng::Instantiate(*house);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "House(Clone)");
    // Searches below the copy, because the scene now has two objects named DoorA and a search by
    // name could return the original.
    Door* d = copy->FindDeepChild("DoorA")->GetComponent<Door>();
    EXPECT_EQ(d->m_Target.get(), copy->FindDeepChild("DoorB"));
    // The original pointed at its own root, /House. The root was copied too, so the reference
    // moves to the new root.
    EXPECT_EQ(d->m_Points[1]->gameObject().Name(), "House(Clone)");
    // A copy of the door alone still points at the original's neighbours.
    eng::GameObject* lone = eng::Instantiate(*a);
    EXPECT_EQ(lone->GetComponent<Door>()->m_Target.get(), house->FindDeepChild("DoorB"));
    // Hinge is a child of the door and was copied with it, so this reference points into the copy,
    // while m_Target keeps pointing outside.
    EXPECT_EQ(lone->GetComponent<Door>()->m_Points[0]->gameObject().Parent(), lone);
}

// A door template whose references point inside it.
const char* kDoorTemplate = R"({ "name": "T", "components": [ { "type": "test::Door",
    "m_Target": { "ref": "./P" }, "m_Points": [ { "ref": "./P" }, { "ref": "./Q" } ],
    "m_Tuning": { "m_Anchor": { "ref": "./Q" } } } ],
    "children": [ { "name": "P" }, { "name": "Q" } ] })";

// Uses the same "-" for nothing as Names does, so the expected texts in the table below read
// alike.
std::string Named(const eng::GameObject* o) {
    return o ? o->Name() : "-";
}

// A reference field read a second time before references resolve (the scene overriding a
// template's value, or one object naming a component type twice) keeps only the last value;
// what the second read leaves alone keeps the first.
TEST_F(SceneLoadTest, TheLastReadOfAReferenceFieldWins) {
    const std::string tpl = WriteFile("door_template.json", kDoorTemplate);
    // The open first half of an object: each case adds its own keys and the closing brace. The
    // template's "name" is replaced, so the instance is found as I.
    const std::string instance = R"({ "template": ")" + tpl + R"(", "name": "I", )";
    // Without any override the template gives target P, points P,Q and anchor Q. A case names what
    // differs after its second read. In the second one the target becomes Other and the points
    // Q,Other, while the anchor, which is not mentioned, stays Q. If paths noted by the first read
    // were kept, they would be written over the newer values, or into a list that is now shorter.
    struct Case {
        const char* what;
        std::string object;
        const char* target;
        const char* points;
        const char* anchor;
    } cases[] = {
        {"override empties the list",
         instance + R"("components": [ { "type": "test::Door", "m_Points": [] } ] })", "P", "", "Q"},
        {"override of the same length", instance + R"("components": [ { "type": "test::Door",
              "m_Target": { "ref": "/Other" }, "m_Points": [ { "ref": "./Q" }, { "ref": "/Other" } ] } ] })",
         "Other", "Q,Other", "Q"},
        {"override to nothing", instance + R"("components": [ { "type": "test::Door", "m_Target": null,
              "m_Tuning": { "m_Anchor": null } } ] })",
         "-", "P,Q", "-"},
        {"override of another field of a record", instance + R"("components": [ { "type": "test::Door",
              "m_Tuning": { "m_Speed": 4 } } ] })",
         "P", "P,Q", "Q"},
        {"override through the overrides list", instance + R"("overrides": [ { "path": ".",
              "components": [ { "type": "test::Door", "m_Points": [ { "ref": "/Other" } ] } ] } ] })",
         "P", "Other", "Q"},
        {"component type listed twice",
         R"({ "name": "I", "components": [
              { "type": "test::Door", "m_Target": { "ref": "/Other" }, "m_Points": [ { "ref": "/Other" } ] },
              { "type": "test::Door", "m_Target": { "ref": "./P" }, "m_Points": [] } ],
              "children": [ { "name": "P" } ] })",
         "P", "", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Other stands at the top of the scene so that /Other can be resolved; it lies outside the
        // instance.
        const std::string scene = R"({ "objects": [ { "name": "Other" }, )" + c.object + "] }";
        ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "twice.json"));
        eng::GameObject* inst = eng::GameObject::Find("I");
        ASSERT_NE(inst, nullptr);
        Door* d = inst->GetComponent<Door>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Named(d->m_Target.get()), c.target);
        // An empty expected text means a list with no entries, which differs from "-", one entry
        // that refers to nothing.
        EXPECT_EQ(Names(d->m_Points), c.points);
        EXPECT_EQ(Named(d->m_Tuning.m_Anchor.get()), c.anchor);
    }
}

// Numbers that do not fit their field are reported, never converted: an out-of-range conversion
// is undefined, a wrapped integer would pass the range check, and a float overflow becomes infinity.
TEST_F(SceneLoadTest, NumbersThatDoNotFitTheirFieldAreReported) {
    // The values are picked for what a careless conversion would make of them. 4294967296 is 2^32
    // and would wrap to 0 in 32 bits, a valid layer and a valid step. 18446744073709551616 is
    // 2^64, one more than the largest unsigned 64-bit integer, so the parser can only give it as a
    // floating-point number. 1e39 and 3.5e38 fit a double but lie beyond a float, which ends near
    // 3.4e38. 2.5 is within the range of layers but not whole.
    const struct {
        const char* object;
        const char* error;
    } cases[] = {
        {R"("layer": 1e20)", "/A: layer: layer must be 0..31"},
        {R"("layer": 4294967296)", "/A: layer: layer must be 0..31"},
        {R"("layer": 18446744073709551616)", "/A: layer: layer must be 0..31"},
        {R"("layer": 2.5)", "/A: layer: expected a whole number"},
        {R"("position": [0, 1e39, 0])", "/A: position: [1]: 1e+39 is beyond a float's range"},
        {R"("rotation": [0, -1e300, 0])", "/A: rotation: [1]: -1e+300 is beyond a float's range"},
        {R"("scale": 1e39)", "/A: scale: 1e+39 is beyond a float's range"},
        {R"("scale": [1, 1, 1e300])", "/A: scale: [2]: 1e+300 is beyond a float's range"},
        {R"("components": [ { "type": "test::Door", "m_Speed": 3.5e38 } ])",
         "/A: test::Door.m_Speed: 3.5e+38 is beyond a float's range"},
        {R"("components": [ { "type": "test::Door", "m_Tuning": { "m_Steps": [1, 4294967296] } } ])",
         "/A: test::Door.m_Tuning.m_Steps[1]: expected a whole number from -2147483648 to 2147483647"},
        {R"("components": [ { "type": "test::Door", "m_Tuning": { "m_Steps": [1e20] } } ])",
         "/A: test::Door.m_Tuning.m_Steps[0]: expected a whole number from -2147483648 to 2147483647"},
        {R"("components": [ { "type": "test::Door", "m_Tuning": { "m_Steps": [-1e19] } } ])",
         "/A: test::Door.m_Tuning.m_Steps[0]: expected a whole number from -2147483648 to 2147483647"},
        {R"("components": [ { "type": "test::Door", "m_Swing": 257 } ])",
         "/A: test::Door.m_Swing: expected a whole number from 0 to 255 (enumeration value)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        // The case's text goes in after the name, so every error path starts with /A.
        EXPECT_FALSE(engine.Scenes().LoadFromText(
            std::string(R"({ "objects": [ { "name": "A", )") + c.object + " } ] }", "n.json"));
        // Compares the whole list, so one bad number must give one error and no others that follow
        // from it.
        EXPECT_EQ(engine.Scenes().LastErrors(), std::vector<std::string>{std::string("n.json: ") + c.error});
    }
}

// Keys and values of the wrong kind are reported like any other field, where they would have thrown.
TEST_F(SceneLoadTest, WrongKeysAndKindsAreReported) {
    // The path in a message shows how far the object was known: "/" is the scene itself,
    // "/GameObject" stands for an object whose name was no string, and "/?" for one whose template
    // could not be used. In that last case the name is wrong as well, yet only the template is
    // reported.
    const struct {
        const char* scene;
        const char* error;
    } cases[] = {
        {R"({ "objects": [], "objcts": [] })", "k.json: /: objcts: unknown scene key"},
        {R"({ "name": 5, "objects": [] })", "k.json: /: name: expected a string"},
        {R"({ "objects": [ { "name": 5 } ] })", "k.json: /GameObject: name: expected a string"},
        {R"({ "objects": [ { "name": 5, "template": 7 } ] })", "k.json: /?: template: expected a path"},
        {R"({ "objects": [ { "name": "A", "components": [
              { "type": "test::Door", "m_Target": { "ref": "/A", "component": 5 } } ] } ] })",
         R"(k.json: /A: test::Door.m_Target: expected a component type name in "component")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_FALSE(engine.Scenes().LoadFromText(c.scene, "k.json"));
        // Again the whole list: each scene gives this one error and nothing else.
        EXPECT_EQ(engine.Scenes().LastErrors(), std::vector<std::string>{c.error});
    }
}

}  // namespace
