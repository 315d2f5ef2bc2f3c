#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/KeyCode.h"

namespace eng {

class Console;
class InputSystem;

// The in-game console of a window. The "Console" button (the backquote key) opens a dark panel over
// the top of the screen with the console's latest output and a line to type a command into; Enter
// queues it on Console::Current(), so it runs before the next frame. While the panel is open the
// game's input reads idle and the mouse is free; closing it gives back whatever the game had asked.
// Made with Engine::GetSubsystem; the panel goes into the immediate-mode list, over the interface.
class ConsoleOverlay : public Subsystem {
public:
    // Just before UiSystem (900) draws the immediate-mode list.
    static constexpr int kOrder = 890;
    static constexpr std::size_t kMaxLines = 300;
    static constexpr std::size_t kMaxHistory = 100;

    enum class LineKind { Output, Error, Command };
    struct Line {
        std::string text;
        LineKind kind = LineKind::Output;
    };

    ConsoleOverlay();
    ~ConsoleOverlay() override;
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

    int Order() const override { return kOrder; }
    void Render() override;

    bool IsOpen() const { return m_Open; }
    void Open();
    // The game gets its input back at the start of the next frame, so the closing key stays ours.
    void Close();

    // The line being typed and the caret in it (a byte offset at a character boundary).
    const std::string& InputLine() const { return m_Input; }
    std::size_t Caret() const { return m_Caret; }
    // Entered lines, oldest first.
    const std::vector<std::string>& History() const { return m_History; }
    // What the panel shows: commands entered, the console's output and errors, oldest first.
    const std::deque<Line>& Lines() const { return m_Lines; }
    // Lines scrolled back from the newest.
    int Scroll() const { return m_Scroll; }

private:
    void FrameStart();
    void Edit(InputSystem& in);
    // Down in this frame, or held long enough to repeat.
    bool Repeats(InputSystem& in, KeyCode key);
    void Type(std::string_view text);
    void Submit();
    void Recall(int step);
    void Gather();
    void Add(std::string_view text, LineKind kind);

    InputSystem* m_Sys;  // the engine's, which outlives us
    bool m_Open = false;
    std::string m_Input, m_Draft;
    std::size_t m_Caret = 0;
    std::vector<std::string> m_History;
    std::size_t m_HistoryPos = 0;  // == size: the line being written
    std::deque<Line> m_Lines;
    int m_Scroll = 0;
    int m_PageLines = 10;

    // How much of the console's output and errors is already shown.
    const Console* m_Source = nullptr;
    std::size_t m_OutputSeen = 0, m_ErrorsSeen = 0;

    KeyCode m_RepeatKey = KeyCode::None;
    float m_RepeatWait = 0;
};

}  // namespace eng
