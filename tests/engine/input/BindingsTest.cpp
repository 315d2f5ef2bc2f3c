/*
 * Tests the parsing of input bindings: the shipped input.json, malformed entries, the fallback for
 * a file that is not there, and a run through the engine. Parse adds its complaints to a list the
 * caller passes in and still returns what it could use, so the tests look at both. The Buttons and
 * Axes helpers reduce bindings to sets of names, which lets two of them be compared without regard
 * to order or to the keys behind each name.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Resources.h"

namespace {

std::set<std::string> Buttons(const eng::InputBindings& b) {
    std::set<std::string> out;
    for (const auto& x : b.buttons) out.insert(x.name);
    return out;
}
std::set<std::string> Axes(const eng::InputBindings& b) {
    std::set<std::string> out;
    for (const auto& x : b.axes) out.insert(x.name);
    return out;
}

TEST(BindingsTest, ShippedFileIsCleanAndCoversEveryNameTheGameReads) {
    std::string err;
    auto doc = eng::Resources::ReadJson("input.json", &err);
    // Has to stop the test on failure, since doc is dereferenced below.
    ASSERT_TRUE(doc) << err;
    std::vector<std::string> errors;
    const auto file = eng::InputBindings::Parse(*doc, "input.json", errors);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const std::set<std::string> buttons = Buttons(file), axes = Axes(file);
    // This check runs one way: a name missing from the file fails, an extra one passes.
    for (const char* name : {"Interact", "Jump", "Drop", "Run", "Crouch", "ChangeFireMode", "UseEquipment",
                             "ReloadEquipment", "Aim", "Heal", "ChangeArms", "Flashlight", "Throw",
                             "ChangeWeapon", "Inventory", "Pause", "Console"})
        EXPECT_TRUE(buttons.count(name)) << name;
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Look X",
                             "Look Y", "Look Stick X", "Look Stick Y"})
        EXPECT_TRUE(axes.count(name)) << name;
    // A name alone is not enough: each button must also have a key left after parsing.
    for (const auto& b : file.buttons) EXPECT_FALSE(b.keys.empty()) << b.name;

    // The built-in fallback offers the same names.
    const auto defaults = eng::InputBindings::Defaults();
    // Equality works in both directions, so a name added to input.json must be added to Defaults
    // as well, and the other way round.
    EXPECT_EQ(Buttons(defaults), buttons);
    EXPECT_EQ(Axes(defaults), axes);
}

TEST(BindingsTest, BadEntriesAreReportedAndTheRestIsKept) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row pairs a valid Run button with one fault, so the loop can check both the message and
    // that Run survives. The path in a message leads to the bad entry: buttons.Jump[0] is the
    // first key listed for Jump. In the last row 1e39 fits a JSON double but lies above a float's
    // maximum of about 3.4e38.
    const Case cases[] = {
        {R"({ "buttons": { "Run": ["left shift"], "Jump": ["spcae", "gamepad a"] } })",
         "f.json: buttons.Jump[0]: unknown key name \"spcae\""},
        {R"({ "buttons": { "Run": ["left shift"], "Jump": 3 } })",
         "f.json: buttons.Jump: expected a key name or a list of key names"},
        {R"({ "buttons": { "Run": ["left shift"] }, "axes": { "H": [ { "positive": ["d"], "gravity": "fast" } ] } })",
         "f.json: axes.H[0].gravity: expected a number"},
        {R"({ "buttons": { "Run": ["left shift"] }, "axes": { "H": [ { "mouse": "z" } ] } })",
         "f.json: axes.H[0].mouse: expected \"x\", \"y\" or \"wheel\""},
        {R"({ "buttons": { "Run": ["left shift"] }, "axes": { "H": [ { "gamepad": "left x", "dead": 1.5 } ] } })",
         "f.json: axes.H[0].dead: must be at least 0 and below 1"},
        {R"({ "buttons": { "Run": ["left shift"] }, "axes": { "H": [ { "mouse": "x", "gamepad": "left x" } ] } })",
         "f.json: axes.H[0]: needs exactly one of"},
        {R"({ "buttons": { "Run": ["left shift"] }, "axes": { "H": [ { "mouse": "x", "speed": 2 } ] } })",
         "f.json: axes.H[0].speed: unknown setting"},
        {R"({ "buttons": { "Run": ["left shift"] }, "keys": {} })", "f.json: keys: unknown section"},
        {R"({ "buttons": { "Run": ["left shift"] }, "axes": { "H": [ { "positive": ["d"], "gravity": 1e39 } ] } })",
         "f.json: axes.H[0].gravity: 1e+39 is beyond a float's range"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        const auto b = eng::InputBindings::Parse(nlohmann::json::parse(c.json), "f.json", errors);
        // Exactly one, so a fault must not set off follow-up errors. As an ASSERT it also guards
        // errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        // Looks for a substring, so a row may leave out the end of a message, as "needs exactly
        // one of" does.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_TRUE(Buttons(b).count("Run")) << c.json;
    }
    // A button keeps its good keys.
    std::vector<std::string> errors;
    // Only "nope" is dropped; Jump stays with the one key that could be read.
    const auto b = eng::InputBindings::Parse(
        nlohmann::json::parse(R"({ "buttons": { "Jump": ["nope", "space"] } })"), "f.json", errors);
    ASSERT_EQ(b.buttons.size(), 1u);
    EXPECT_EQ(b.buttons[0].keys, (std::vector<eng::KeyCode>{eng::KeyCode::Space}));
}

TEST(BindingsTest, MissingFileFallsBackToTheBuiltInBindings) {
    eng::Engine engine;
    eng::LogCapture log;
    // The path does not exist, so Load logs a message and returns usable bindings instead of
    // failing.
    const auto b = eng::InputBindings::Load("no/such/input.json");
    EXPECT_TRUE(log.Contains("using the built-in input bindings"));
    EXPECT_TRUE(Buttons(b).count("Jump"));
}

TEST(BindingsTest, ShippedBindingsDriveTheGamesNames) {
    eng::Engine engine;
    // This test binds nothing itself, so the engine's own bindings must link w to Vertical and e
    // to Interact. One step is enough for the axis to leave zero and for the button's down edge to
    // show.
    eng::Input::Feed().Hold("w");
    eng::Input::Feed().Press("e");
    engine.Step(1.0f / 60);
    EXPECT_GT(eng::Input::GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(eng::Input::GetButtonDown("Interact"));
}

}  // namespace
