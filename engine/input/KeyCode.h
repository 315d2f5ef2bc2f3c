#pragma once
#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"
#include "engine/core/JsonNumber.h"

namespace eng {

// Everything that can be held down: keyboard keys, mouse buttons and gamepad buttons. Printable keys
// use their lower-case character code, so desktop key codes map over directly.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod,
    KeypadDivide,
    KeypadMultiply,
    KeypadMinus,
    KeypadPlus,
    KeypadEnter,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    CapsLock = 301,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Mouse0 = 323,  // left
    Mouse1,        // right
    Mouse2,        // middle
    Mouse3,
    Mouse4,
    // Gamepad buttons in the order of the usual controller layout (A, B, X, Y, back, guide, start,
    // stick clicks, shoulders, d-pad); the triggers count as buttons when pulled past half way.
    GamepadA = 330,
    GamepadB,
    GamepadX,
    GamepadY,
    GamepadBack,
    GamepadGuide,
    GamepadStart,
    GamepadLeftStick,
    GamepadRightStick,
    GamepadLeftShoulder,
    GamepadRightShoulder,
    GamepadDpadUp,
    GamepadDpadDown,
    GamepadDpadLeft,
    GamepadDpadRight,
    GamepadLeftTrigger,
    GamepadRightTrigger,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::GamepadRightTrigger) + 1;
inline constexpr int kGamepadButtonCount =
    static_cast<int>(KeyCode::GamepadDpadRight) - static_cast<int>(KeyCode::GamepadA) + 1;

// Key names as written in input.json and scripts: "w", "space", "left shift", "escape", "backquote",
// "f11", "mouse 0", "gamepad a". Case does not matter; common desktop spellings ("Left Ctrl",
// "PageUp", "`") are accepted too. None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
// The canonical name, or "" for a code without one.
std::string_view KeyName(KeyCode key);
bool IsValidKeyCode(int value);

// Key fields in scene files take a name ("escape") or the number.
template <>
struct FieldTraits<KeyCode> {
    static void Read(const nlohmann::json& j, KeyCode& v, LoadContext& ctx) {
        if (j.is_string()) {
            const KeyCode k = KeyCodeFromName(j.get<std::string>());
            if (k == KeyCode::None && !j.get<std::string>().empty() && j.get<std::string>() != "none")
                ctx.Error("unknown key name " + j.get<std::string>());
            else
                v = k;
        } else if (const auto n = JsonWhole<int>(j); j.is_number_integer() && n && IsValidKeyCode(*n)) {
            v = static_cast<KeyCode>(*n);
        } else {
            ctx.Error("expected a key name");
        }
    }
    static nlohmann::json Write(KeyCode v) {
        const std::string_view n = KeyName(v);
        if (n.empty()) return static_cast<int>(v);
        return std::string(n);
    }
};

}  // namespace eng
