/*
 * Draws a console panel across the top of the screen and lets the player type, edit and recall
 * command lines in it. At each frame start the hook sets the input capture, collects new console
 * output and, while the panel is open, passes typed text and keys to the line editor. A submitted
 * line is queued on the current Console, and its output and errors come back through Gather into
 * one list of lines that Render draws. The caret is a byte offset into the input line that stays
 * on UTF-8 character borders, and the scroll position counts lines back from the newest.
 */
#include "engine/console/ConsoleOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/MouseMode.h"
#include "engine/render/Font.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

static_assert(ConsoleOverlay::kOrder < UiSystem::kOrder,
              "the panel must be in the list before the UI draws it");

// Seconds. A held key acts at once, again after 0.45, then about every 0.035, roughly 28 times a
// second.
constexpr float kRepeatDelay = 0.45f, kRepeatInterval = 0.035f;
constexpr int kWheelLines = 3;

constexpr Color kPanel{0.03f, 0.03f, 0.05f, 0.82f};
constexpr Color kInputBack{1, 1, 1, 0.07f};
constexpr Color kEdge{0.55f, 0.5f, 0.4f, 0.9f};
constexpr Color kOutput{0.86f, 0.86f, 0.82f, 1};
constexpr Color kError{1, 0.45f, 0.4f, 1};
constexpr Color kCommand{0.65f, 0.8f, 1, 1};
constexpr Color kCaret{1, 1, 1, 0.9f};

// In UTF-8 each byte of a character after its first has the form 10xxxxxx.
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Goes back at least one byte, then on to the character's first byte. In "aé", which is 3 bytes
// long, it goes from 3 to 1.
std::size_t PreviousChar(const std::string& s, std::size_t i) {
    if (i == 0) return 0;
    do --i;
    while (i > 0 && Continuation(s[i]));
    return i;
}

std::size_t NextChar(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    do ++i;
    while (i < s.size() && Continuation(s[i]));
    return i;
}

bool Blank(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

ConsoleOverlay::ConsoleOverlay() {
    Engine& e = Engine::Get();
    // The input's snapshot hook must run before ours; the pointer routing of a new UiSystem after it.
    m_Sys = &e.GetSubsystem<InputSystem>();
    e.AddFrameStartHook([this] { FrameStart(); });
    e.GetSubsystem<UiSystem>();
}

ConsoleOverlay::~ConsoleOverlay() = default;

// Captures the input at once, so the game stops receiving it without waiting for the next
// FrameStart.
void ConsoleOverlay::Open() {
    if (m_Open) return;
    m_Open = true;
    m_RepeatKey = KeyCode::None;
    m_Sys->SetCaptured(true);
    MouseMode::SetOverlayOpen("console", true);
}

// Leaves the input captured on purpose of order: the next FrameStart releases it, so the key that
// closed the panel does not reach the game in the same frame.
void ConsoleOverlay::Close() {
    if (!m_Open) return;
    m_Open = false;
    m_RepeatKey = KeyCode::None;
    MouseMode::SetOverlayOpen("console", false);
}

void ConsoleOverlay::FrameStart() {
    InputSystem& in = *m_Sys;
    in.SetCaptured(m_Open);  // a panel closed last frame gives the game its input back now
    Gather();
    // Negative when no button of that name is set up; the back quote key opens the panel
    // regardless.
    const int button = in.ButtonIndex("Console");
    const bool toggleDown =
        (button >= 0 && in.Button(button) && !in.ButtonBefore(button)) || in.KeyDown(KeyCode::BackQuote);
    const bool toggleHeld = (button >= 0 && in.Button(button)) || in.Key(KeyCode::BackQuote);
    if (!m_Open) {
        if (toggleDown) Open();
        return;
    }
    if (toggleDown || in.KeyDown(KeyCode::Escape)) {
        Close();
        return;
    }
    // The toggle key types its own character (and repeats it while held): never part of the line.
    if (!toggleHeld) Type(in.TypedText());
    Edit(in);
}

// True on the press and again at intervals while the key is held. One timer serves all keys, so
// the key pressed last takes over and an earlier one stops repeating. Call it once per key and
// frame, as each call uses up the frame's time.
bool ConsoleOverlay::Repeats(InputSystem& in, KeyCode key) {
    if (in.KeyDown(key)) {
        m_RepeatKey = key;
        m_RepeatWait = kRepeatDelay;
        return true;
    }
    if (m_RepeatKey != key) return false;
    if (!in.Key(key)) {
        m_RepeatKey = KeyCode::None;
        return false;
    }
    // Unscaled time keeps keys repeating when `timescale` is 0.
    m_RepeatWait -= Time::UnscaledDelta();
    if (m_RepeatWait > 0) return false;
    // Carries the overshoot over: a wait of -0.01 becomes 0.025. The lower bound of 0 drops the
    // backlog of a long frame, which would otherwise cause a burst of repeats.
    m_RepeatWait = std::max(0.0f, m_RepeatWait + kRepeatInterval);
    return true;
}

void ConsoleOverlay::Edit(InputSystem& in) {
    // Repeats stands first in the condition so its timer runs even when the caret has nothing to
    // erase.
    if (Repeats(in, KeyCode::Backspace) && m_Caret > 0) {
        const std::size_t from = PreviousChar(m_Input, m_Caret);
        m_Input.erase(from, m_Caret - from);
        m_Caret = from;
    }
    if (Repeats(in, KeyCode::Delete) && m_Caret < m_Input.size())
        m_Input.erase(m_Caret, NextChar(m_Input, m_Caret) - m_Caret);
    if (Repeats(in, KeyCode::LeftArrow)) m_Caret = PreviousChar(m_Input, m_Caret);
    if (Repeats(in, KeyCode::RightArrow)) m_Caret = NextChar(m_Input, m_Caret);
    if (in.KeyDown(KeyCode::Home)) m_Caret = 0;
    if (in.KeyDown(KeyCode::End)) m_Caret = m_Input.size();
    if (Repeats(in, KeyCode::UpArrow)) Recall(-1);
    if (Repeats(in, KeyCode::DownArrow)) Recall(1);

    int scroll = 0;
    if (Repeats(in, KeyCode::PageUp)) scroll += m_PageLines;
    if (Repeats(in, KeyCode::PageDown)) scroll -= m_PageLines;
    // Wheel and page keys add up within a frame. Positive values go back to older lines.
    scroll += static_cast<int>(std::lround(in.MouseScroll().y)) * kWheelLines;
    if (scroll != 0) {
        // A coarse limit; Render tightens it once it knows how many rows fit.
        const int most = std::max(0, static_cast<int>(m_Lines.size()) - 1);
        m_Scroll = std::clamp(m_Scroll + scroll, 0, most);
    }

    // Comes last so that text and edits from the same frame are part of the submitted line.
    if (in.KeyDown(KeyCode::Return) || in.KeyDown(KeyCode::KeypadEnter)) Submit();
}

// Drops control characters, including line breaks. The unsigned cast matters: with a signed char,
// UTF-8 bytes from 0x80 up would be negative and be dropped too.
void ConsoleOverlay::Type(std::string_view text) {
    std::string clean;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    if (clean.empty()) return;
    m_Input.insert(m_Caret, clean);
    m_Caret += clean.size();
}

void ConsoleOverlay::Submit() {
    const std::string line = std::move(m_Input);
    m_Input.clear();
    m_Caret = 0;
    m_Draft.clear();
    m_Scroll = 0;
    // Set before the test for a blank line, so Enter on an empty line also ends browsing the
    // history.
    m_HistoryPos = m_History.size();
    if (Blank(line)) return;
    Add("> " + line, LineKind::Command);
    // A line equal to the one before it is not stored again; older duplicates stay.
    if (m_History.empty() || m_History.back() != line) {
        m_History.push_back(line);
        if (m_History.size() > kMaxHistory) m_History.erase(m_History.begin());
    }
    // The history may have grown or lost its oldest entry, so the position is set to its end
    // again.
    m_HistoryPos = m_History.size();
    if (Console* c = Console::Current())
        c->Queue(line);
    else
        Add("there is no console to run it", LineKind::Error);
}

// Position m_History.size() stands for the unsent line. With entries a and b, the first step up
// saves that line as the draft and shows b, the next shows a; two steps down show b, then the
// draft. Changes made to a recalled entry are not kept.
void ConsoleOverlay::Recall(int step) {
    if (m_History.empty()) return;
    if (step < 0) {
        if (m_HistoryPos == 0) return;
        if (m_HistoryPos >= m_History.size()) m_Draft = m_Input;
        m_Input = m_History[--m_HistoryPos];
    } else {
        if (m_HistoryPos >= m_History.size()) return;
        ++m_HistoryPos;
        m_Input = m_HistoryPos == m_History.size() ? m_Draft : m_History[m_HistoryPos];
    }
    m_Caret = m_Input.size();
}

// Runs from both FrameStart and Render, so lines written in between show in the same frame. The
// two counters mark what was already copied, which prevents duplicates. In one pass output goes
// before errors, whatever order they were written in.
void ConsoleOverlay::Gather() {
    const Console* c = Console::Current();
    if (!c) return;
    if (c != m_Source) {
        m_Source = c;
        m_OutputSeen = m_ErrorsSeen = 0;
    }
    // Cleared meanwhile: start over.
    if (c->Output().size() < m_OutputSeen) m_OutputSeen = 0;
    if (c->Errors().size() < m_ErrorsSeen) m_ErrorsSeen = 0;
    for (; m_OutputSeen < c->Output().size(); ++m_OutputSeen)
        Add(c->Output()[m_OutputSeen], LineKind::Output);
    for (; m_ErrorsSeen < c->Errors().size(); ++m_ErrorsSeen) Add(c->Errors()[m_ErrorsSeen], LineKind::Error);
}

// Splits at line breaks and removes a trailing carriage return: "a\nb" gives two lines, and an
// empty text gives one empty line.
void ConsoleOverlay::Add(std::string_view text, LineKind kind) {
    int added = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view part = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
        m_Lines.push_back({std::string(part), kind});
        ++added;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    while (m_Lines.size() > kMaxLines) m_Lines.pop_front();
    // Someone reading further back keeps their place.
    if (m_Scroll > 0) m_Scroll += added;
}

void ConsoleOverlay::Render() {
    if (!m_Open) return;
    Gather();
    UiSystem& ui = Engine::Get().GetSubsystem<UiSystem>();
    DrawList2D& list = ui.ImmediateList();
    const Vector2 screen = ui.ScreenSize();
    // The font size follows the screen height: 1080 / 40 gives 27 pixels, kept between 12 and 32.
    const float px = std::clamp(std::round(screen.y / 40.0f), 12.0f, 32.0f);
    const std::shared_ptr<Font> font = Font::Get(px);
    const bool valid = font->Valid();
    const float lineH = valid ? font->LineHeight() : std::round(px * 1.2f);
    const float ascent = valid ? font->Ascent() : px * 0.8f;
    const float descent = valid ? font->Descent() : -px * 0.2f;
    const float margin = std::round(px * 0.5f);
    // Takes 45% of the height, but at least room for four lines, and no more than the whole
    // screen.
    const float panelH = std::min(screen.y, std::max(lineH * 4 + margin * 3, std::round(screen.y * 0.45f)));
    // y grows upwards here, so this rectangle touches the top edge and panel.y is its lower edge.
    const Rect panel{0, screen.y - panelH, screen.x, panelH};

    list.AddRect(panel, kPanel);
    list.PushClip(panel);

    // The line being typed, at the bottom of the panel; it slides left to keep the caret in view.
    const float inputH = lineH + margin;
    list.AddRect({0, panel.y, screen.x, inputH}, kInputBack);
    const float baseline = panel.y + margin * 0.5f - descent;
    const std::string_view prompt = "> ";
    const float textX = margin + font->MeasureLine(prompt);
    font->AddText(list, {margin, baseline}, prompt, kCommand);
    const float caretX = textX + font->MeasureLine(std::string_view(m_Input).substr(0, m_Caret));
    // Zero until the caret passes the right margin. With a width of 1920, a margin of 14 and the
    // caret at 1950, the text moves left by 44.
    const float shift = std::max(0.0f, caretX - (screen.x - margin));
    // Keeps text that has slid left from covering the prompt.
    list.PushClip({textX, panel.y, std::max(0.0f, screen.x - textX), inputH});
    font->AddText(list, {textX - shift, baseline}, m_Input, kOutput);
    list.PopClip();
    list.AddRect(
        {caretX - shift, baseline + descent, std::max(1.0f, std::round(px / 10.0f)), ascent - descent},
        kCaret);

    // The newest lines right above it, older ones further up.
    const float top = panel.y + inputH;
    const int rows = std::max(1, static_cast<int>((panelH - inputH - margin) / lineH));
    // One row less than fits, so a page step keeps a line of the previous view.
    m_PageLines = std::max(1, rows - 1);
    const int count = static_cast<int>(m_Lines.size());
    m_Scroll = std::clamp(m_Scroll, 0, std::max(0, count - rows));
    for (int r = 0; r < rows; ++r) {
        // Row 0 is the lowest: with 100 lines and a scroll of 10 it shows index 89.
        const int i = count - 1 - m_Scroll - r;
        if (i < 0) break;
        const Line& line = m_Lines[static_cast<std::size_t>(i)];
        const Color color = line.kind == LineKind::Error     ? kError
                            : line.kind == LineKind::Command ? kCommand
                                                             : kOutput;
        font->AddText(list, {margin, top + margin * 0.5f + static_cast<float>(r) * lineH - descent},
                      line.text, color);
    }
    list.PopClip();
    list.AddRect({0, panel.y, screen.x, 2}, kEdge);
}

}  // namespace eng
