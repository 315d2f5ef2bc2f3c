#pragma once
#include <bitset>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchTracker.h"

namespace eng {

// The input of one engine: what devices and the scripted feed report between frames, and the
// snapshot that components read during a frame. The snapshot is taken at the start of every frame.
class InputSystem : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current engine's input (created on first use); a detached one when no engine exists.
    static InputSystem& Current();

    void SetBindings(InputBindings bindings);
    const InputBindings& Bindings() const { return m_Bindings; }
    void TakeSnapshot();

    InputBackend& Backend() { return m_Backend; }
    InputFeed& Feed() { return m_Feed; }

    // Snapshot queries.
    bool Key(KeyCode k) const { return Valid(k) && m_Now.keys[Index(k)]; }
    bool KeyDown(KeyCode k) const { return Valid(k) && m_Now.keys[Index(k)] && !m_Before.keys[Index(k)]; }
    bool KeyUp(KeyCode k) const { return Valid(k) && !m_Now.keys[Index(k)] && m_Before.keys[Index(k)]; }
    bool AnyKey() const { return m_Now.anyKey; }
    bool AnyKeyDown() const { return m_Now.anyKeyDown; }
    // -1 when there is no button of that name.
    int ButtonIndex(std::string_view name) const;
    int AxisIndex(std::string_view name) const;
    bool Button(int i) const { return m_Now.buttons[static_cast<size_t>(i)]; }
    bool ButtonBefore(int i) const {
        return static_cast<size_t>(i) < m_Before.buttons.size() && m_Before.buttons[static_cast<size_t>(i)];
    }
    float Axis(int i) const { return m_Now.axes[static_cast<size_t>(i)]; }
    float AxisRaw(int i) const { return m_Now.axesRaw[static_cast<size_t>(i)]; }
    Vector2 MousePosition() const { return m_Now.mousePosition; }
    Vector2 MouseDelta() const { return m_Now.mouseDelta; }
    Vector2 MouseScroll() const { return m_Now.wheel; }
    const std::vector<Touch>& Touches() const { return m_Now.touches; }
    const std::string& TypedText() const { return m_Now.typed; }
    void ResetAxes();

    // While captured (the in-game console is open) the game's reads through Input see nothing:
    // buttons, keys and mouse buttons up, axes and mouse motion 0, no text, no touches. The queries
    // here stay raw for whoever captured. The first frame after a capture shows no presses or
    // releases either, so the key that ended it does not reach the game, and the axes start from 0.
    void SetCaptured(bool captured);
    bool Captured() const { return m_Captured; }
    bool EdgesHidden() const { return m_Captured || m_EdgesHidden; }

    // Reports an unknown name once per engine.
    void ReportUnknown(const char* what, std::string_view name);

    int ScreenWidth() const { return m_ScreenWidth; }
    int ScreenHeight() const { return m_ScreenHeight; }
    void SetScreenSize(int width, int height);
    bool NeverSleep() const { return m_NeverSleep; }
    void SetNeverSleep(bool v) { m_NeverSleep = v; }

private:
    friend class InputBackend;
    friend class InputFeed;

    static bool Valid(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount; }
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    int EnsureButton(std::string_view name);
    int EnsureAxis(std::string_view name);
    void Rebuild();
    float SourceValue(const AxisBinding& b, float& smoothed, float& raw, float dt) const;

    // What one kind of producer holds between snapshots. `tapped` remembers a press that was
    // released again before the snapshot saw it.
    struct Held {
        std::bitset<kKeyCodeCount> held, tapped;
        Vector2 mouseDelta{0}, wheel{0};
        std::string typed;
    };
    struct Frame {
        std::bitset<kKeyCodeCount> keys;
        bool anyKey = false, anyKeyDown = false;
        std::vector<char> buttons;
        std::vector<float> axes, axesRaw;
        Vector2 mousePosition{0}, mouseDelta{0}, wheel{0};
        std::vector<Touch> touches;
        std::string typed;
    };
    struct FeedButton {
        bool held = false, tapped = false;
    };

    InputBindings m_Bindings;
    std::vector<std::string> m_ButtonNames;  // bound buttons, then names only the feed uses
    std::map<std::string, int, std::less<>> m_ButtonIndex, m_AxisIndex;
    std::vector<std::vector<KeyCode>> m_ButtonKeys;
    std::vector<FeedButton> m_FeedButtons;
    std::vector<std::vector<float>> m_Smoothed;  // per axis, per source
    std::map<std::string, float, std::less<>> m_AxisOverride;

    Held m_Device, m_Scripted;
    Vector2 m_MousePosition{0};
    float m_Pad[kGamepadAxisCount] = {};
    TouchTracker m_DeviceTouches, m_ScriptTouches;
    Frame m_Now, m_Before;

    std::set<std::string, std::less<>> m_Reported;
    int m_ScreenWidth = 1280, m_ScreenHeight = 720;
    bool m_NeverSleep = false;
    bool m_Captured = false, m_EdgesHidden = false;
    InputBackend m_Backend;
    InputFeed m_Feed;
};

}  // namespace eng
