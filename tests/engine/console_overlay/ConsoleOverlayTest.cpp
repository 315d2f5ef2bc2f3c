/*
 * Drives the in-game console as a player would and checks what it shows. Keys and text go in
 * through the scripted feed or the device backend, and a step lets the overlay react. Entered
 * lines are queued and run at the start of the next frame, so a test needs one more frame between
 * pressing return and seeing the effect. What is checked is the overlay's input line, caret,
 * history, scroll and shown lines, beside the console's own output.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "OverlayFixture.h"

namespace overlaytest {
namespace {

using eng::ConsoleOverlay;
using eng::KeyCode;
using Kind = ConsoleOverlay::LineKind;

// Text and kind must both match exactly, so the echo "> log x" is never taken for the output "x".
bool Shows(const ConsoleOverlay& o, const std::string& text, Kind kind) {
    for (const auto& l : o.Lines())
        if (l.text == text && l.kind == kind) return true;
    return false;
}

TEST_F(OverlayTest, ToggleKeyOpensAndClosesAndIsNeverTyped) {
    struct Case {
        const char* name;
        std::function<void()> open, close;
    };
    // The device's key and its character come in the same frame, as from a window.
    auto deviceBackquote = [] {
        // Leaves the key down; a case that uses it has to call deviceUp before the next press, or
        // that press would read as one long hold.
        Device().KeyEvent(KeyCode::BackQuote, true);
        Device().TextInput("`");
    };
    auto deviceUp = [] { Device().KeyEvent(KeyCode::BackQuote, false); };
    const std::vector<Case> cases = {
        {"backquote key", [] { Feed().Press("backquote"); }, [] { Feed().Press("backquote"); }},
        {"Console button, Escape", [] { Feed().Press("Console"); }, [] { Feed().Press("escape"); }},
        {"window key", deviceBackquote, deviceBackquote},
    };
    // Each round expects a closed overlay with an empty line, and leaves it that way for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        Frame();
        EXPECT_TRUE(overlay->IsOpen());
        EXPECT_EQ(overlay->InputLine(), "");
        deviceUp();
        Type("ab");
        EXPECT_EQ(overlay->InputLine(), "ab");
        c.close();
        Frame();
        EXPECT_FALSE(overlay->IsOpen());
        // Letting go of the key must not toggle a second time, hence the extra frame before
        // looking again.
        deviceUp();
        Frame();
        EXPECT_FALSE(overlay->IsOpen());
        // The line stays for the next time.
        c.open();
        Frame();
        EXPECT_EQ(overlay->InputLine(), "ab");
        deviceUp();
        // Takes away the "ab" kept from before, one character a tap, since the next case expects
        // an empty line when it opens.
        for (int i = 0; i < 2; ++i) Tap("backspace");
        Tap("escape");
        EXPECT_FALSE(overlay->IsOpen());
    }

    // Held down, the key repeats its character in the window: still nothing typed.
    Device().KeyEvent(KeyCode::BackQuote, true);
    Device().TextInput("`");
    Frame();
    ASSERT_TRUE(overlay->IsOpen());
    Device().TextInput("`");
    Frame();
    Device().TextInput("`");
    Frame();
    EXPECT_EQ(overlay->InputLine(), "");
    Device().KeyEvent(KeyCode::BackQuote, false);
    // With the key up again, ordinary text goes into the line as before.
    Device().TextInput("x");
    Frame();
    EXPECT_EQ(overlay->InputLine(), "x");
    EXPECT_TRUE(overlay->IsOpen());
}

TEST_F(OverlayTest, EnteredLineRunsAndItsOutputShows) {
    double probe = 0;
    // Both functions hold a reference to the local probe, so the variable has to be removed before
    // this test returns. The setter leaves probe alone when the value is not a number.
    eng::Console::AddVariable("overlay_probe", {"a test value", [&] { return nlohmann::json(probe); },
                                                [&](const nlohmann::json& v) -> std::string {
                                                    if (!v.is_number()) return "expected a number";
                                                    probe = v.get<double>();
                                                    return "";
                                                }});
    Open();

    Enter("log hello from the overlay");
    EXPECT_EQ(overlay->InputLine(), "");
    ASSERT_FALSE(console.Output().empty());
    EXPECT_EQ(console.Output().back(), "hello from the overlay");
    EXPECT_TRUE(Shows(*overlay, "> log hello from the overlay", Kind::Command));
    EXPECT_TRUE(Shows(*overlay, "hello from the overlay", Kind::Output));

    // Typed over several frames, entered with the keypad's key.
    Type("overlay_probe ");
    Type("7.5");
    Tap("keypad enter");
    Frame();
    EXPECT_EQ(probe, 7.5);

    Enter("no_such_command");
    // Exactly one, so none of the lines entered earlier counted as an error.
    EXPECT_EQ(console.ErrorCount(), 1);
    bool errorShown = false;
    for (const auto& l : overlay->Lines())
        errorShown |= l.kind == Kind::Error && l.text.find("no_such_command") != std::string::npos;
    EXPECT_TRUE(errorShown);

    // The line runs before the next frame, not at once; blank lines run nothing.
    const size_t shown = overlay->Lines().size();
    Feed().Type("overlay_probe 1");
    Feed().Press("return");
    // This frame empties the queue first and only then steps, which is when return is read. The
    // line is queued too late for this frame and runs at the start of the following one.
    Frame();
    EXPECT_EQ(probe, 7.5);
    Frame();
    EXPECT_EQ(probe, 1);
    Enter("   ");
    // The one extra line is the echo of "overlay_probe 1"; setting the variable printed nothing,
    // and the blank line left no echo and no history entry.
    EXPECT_EQ(overlay->Lines().size(), shown + 1);
    EXPECT_EQ(overlay->History().back(), "overlay_probe 1");

    // Multi-line output becomes several lines.
    console.Print("first\nsecond");
    Frame();
    EXPECT_EQ(overlay->Lines().back().text, "second");
    eng::Console::RemoveVariable("overlay_probe");
}

TEST_F(OverlayTest, EditingKeysMoveTheCaretAndDelete) {
    Open();
    Type("sett");
    Tap("backspace");
    EXPECT_EQ(overlay->InputLine(), "set");
    Tap("left");
    Tap("left");
    // The caret went from 3 to 1, so X lands after the "s" and the caret ends up behind it at 2.
    Type("X");
    EXPECT_EQ(overlay->InputLine(), "sXet");
    EXPECT_EQ(overlay->Caret(), 2u);
    Tap("home");
    Tap("delete");
    EXPECT_EQ(overlay->InputLine(), "Xet");
    Tap("end");
    Type("\xC3\xA9\t");  // an e with an accent; the tab is no character of the line
    EXPECT_EQ(overlay->InputLine(), "Xet\xC3\xA9");
    Tap("backspace");  // one character, two bytes
    EXPECT_EQ(overlay->InputLine(), "Xet");
    // Already at the end, so the caret stays at 3.
    Tap("right");
    EXPECT_EQ(overlay->Caret(), 3u);

    // A held key repeats after a moment.
    Tap("home");
    Tap("delete");
    Tap("delete");
    Tap("delete");
    Type(std::string(40, 'x'));
    // Forty characters are in the line. Ten frames, a sixth of a second, remove just the first
    // one, and by sixty frames the repeat has removed at least 11 but not all 40. The bounds are
    // loose so that the exact repeat rate can change.
    Feed().Hold("backspace");
    Frame(10);
    EXPECT_EQ(overlay->InputLine().size(), 39u);
    Frame(50);
    Feed().Release("backspace");
    Frame();
    const size_t left = overlay->InputLine().size();
    EXPECT_LT(left, 30u);
    EXPECT_GT(left, 0u);
    // Nothing more goes once the key is released.
    Frame(10);
    EXPECT_EQ(overlay->InputLine().size(), left);
}

TEST_F(OverlayTest, UpAndDownRecallEnteredLines) {
    Open();
    Enter("log one");
    Enter("log two");
    Enter("log two");
    // Entering the newest line again adds no second entry.
    EXPECT_EQ(overlay->History(), (std::vector<std::string>{"log one", "log two"}));

    // Unfinished text, never entered: stepping up must put it aside and stepping down past the
    // newest entry must bring it back.
    Type("dra");
    const std::vector<std::pair<const char*, const char*>> steps = {
        {"up", "log two"},   {"up", "log one"}, {"up", "log one"},  // nothing older
        {"down", "log two"}, {"down", "dra"},                       // back to what was being written
        {"down", "dra"},
    };
    for (const auto& [key, want] : steps) {
        Tap(key);
        EXPECT_EQ(overlay->InputLine(), want) << key;
        EXPECT_EQ(overlay->Caret(), overlay->InputLine().size());
    }

    // A recalled line runs again, and moves to the end of the history.
    Tap("up");
    Tap("up");
    const size_t outputs = console.Output().size();
    Tap("return");
    Frame();
    ASSERT_EQ(console.Output().size(), outputs + 1);
    EXPECT_EQ(console.Output().back(), "one");
    // The older "log one" keeps its place, because the line entered just before this was "log two"
    // and so this is no direct repeat.
    EXPECT_EQ(overlay->History(), (std::vector<std::string>{"log one", "log two", "log one"}));
    Tap("up");
    EXPECT_EQ(overlay->InputLine(), "log one");
}

TEST_F(OverlayTest, PagesScrollBackThroughOutput) {
    // More lines than fit on the 600 pixel high screen, printed before the overlay opens, so there
    // is something to page through.
    for (int i = 0; i < 60; ++i) console.Print("line " + std::to_string(i));
    Open();
    Frame();
    EXPECT_EQ(overlay->Lines().back().text, "line 59");
    EXPECT_EQ(overlay->Scroll(), 0);
    Tap("page up");
    const int page = overlay->Scroll();
    EXPECT_GT(page, 0);
    // New output keeps the reader's place.
    console.Print("newest");
    Frame();
    // Scroll counts lines up from the newest one, so a line added below needs one more to keep the
    // same text in view.
    EXPECT_EQ(overlay->Scroll(), page + 1);
    // From page + 1 a single page down may stop a line short; the second reaches the bottom and is
    // held at 0.
    Tap("page down");
    Tap("page down");
    EXPECT_EQ(overlay->Scroll(), 0);
    Feed().AddScroll(1);
    Frame();
    // One notch of the wheel moves three lines.
    EXPECT_EQ(overlay->Scroll(), 3);
    Enter("log back down");
    // Entering a line jumps to the bottom, where its output appears.
    EXPECT_EQ(overlay->Scroll(), 0);
}

}  // namespace
}  // namespace overlaytest
