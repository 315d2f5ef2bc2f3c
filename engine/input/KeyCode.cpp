/*
 * Translates between key codes and their text names, in both directions, through one table built
 * on first use. A code has one canonical name, which KeyName returns, and may have aliases that
 * only KeyCodeFromName understands. Lookups are made in lower case, so a name added to the table
 * has to be lower case or it can never be found.
 */
#include "engine/input/KeyCode.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <unordered_map>

namespace eng {
namespace {

// `names` is indexed by key code and keeps an empty string for codes that were given no name;
// `byName` holds canonical names and aliases together, so a string added twice ends up with the
// later key.
struct NameTable {
    std::array<std::string, kKeyCodeCount> names{};
    std::unordered_map<std::string, KeyCode> byName;

    void Add(KeyCode k, std::string canonical) {
        // Has to come before the move below, which leaves `canonical` without its text.
        byName[canonical] = k;
        names[static_cast<int>(k)] = std::move(canonical);
    }
    // Leaves `names` alone, so an alias does not survive a round trip: "esc" gives Escape, whose
    // name reads back as "escape".
    void Alias(KeyCode k, std::string alias) { byName[std::move(alias)] = k; }

    // The loops count up from the first code of a group, so function keys, keypad digits, mouse
    // buttons and gamepad buttons each have to stay consecutive and in this order in KeyCode.
    NameTable() {
        Add(KeyCode::None, "none");
        // These codes are the character values themselves, which InputFeed relies on when a
        // pressed key also types its character.
        for (char c = 'a'; c <= 'z'; ++c) Add(static_cast<KeyCode>(c), std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) Add(static_cast<KeyCode>(c), std::string(1, c));
        for (int i = 0; i < 12; ++i)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), fmt::format("f{}", i + 1));
        for (int i = 0; i < 10; ++i) {
            const auto k = static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + i);
            Add(k, fmt::format("keypad {}", i));
            // "[4]" and "keypad 4" are the same key, while plain "4" is the digit key added above.
            Alias(k, fmt::format("[{}]", i));
        }
        for (int i = 0; i < 5; ++i)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + i), fmt::format("mouse {}", i));
        Add(KeyCode::Backspace, "backspace");
        Add(KeyCode::Tab, "tab");
        Add(KeyCode::Return, "return");
        Alias(KeyCode::Return, "enter");
        Add(KeyCode::Pause, "pause");
        Add(KeyCode::Escape, "escape");
        Alias(KeyCode::Escape, "esc");
        Add(KeyCode::Space, "space");
        Add(KeyCode::Quote, "quote");
        Alias(KeyCode::Quote, "'");
        Add(KeyCode::Comma, "comma");
        Alias(KeyCode::Comma, ",");
        Add(KeyCode::Minus, "minus");
        Alias(KeyCode::Minus, "-");
        Add(KeyCode::Period, "period");
        Alias(KeyCode::Period, ".");
        Add(KeyCode::Slash, "slash");
        Alias(KeyCode::Slash, "/");
        Add(KeyCode::Semicolon, "semicolon");
        Alias(KeyCode::Semicolon, ";");
        Add(KeyCode::Equals, "equals");
        Alias(KeyCode::Equals, "=");
        Add(KeyCode::LeftBracket, "left bracket");
        Alias(KeyCode::LeftBracket, "[");
        Add(KeyCode::Backslash, "backslash");
        Alias(KeyCode::Backslash, "\\");
        Add(KeyCode::RightBracket, "right bracket");
        Alias(KeyCode::RightBracket, "]");
        Add(KeyCode::BackQuote, "backquote");
        Alias(KeyCode::BackQuote, "`");
        Add(KeyCode::Delete, "delete");
        Add(KeyCode::KeypadPeriod, "keypad period");
        Alias(KeyCode::KeypadPeriod, "keypad .");
        Add(KeyCode::KeypadDivide, "keypad divide");
        Alias(KeyCode::KeypadDivide, "keypad /");
        Add(KeyCode::KeypadMultiply, "keypad multiply");
        Alias(KeyCode::KeypadMultiply, "keypad *");
        Add(KeyCode::KeypadMinus, "keypad minus");
        Alias(KeyCode::KeypadMinus, "keypad -");
        Add(KeyCode::KeypadPlus, "keypad plus");
        Alias(KeyCode::KeypadPlus, "keypad +");
        // A key of its own: "enter" on its own means Return.
        Add(KeyCode::KeypadEnter, "keypad enter");
        Add(KeyCode::UpArrow, "up");
        Add(KeyCode::DownArrow, "down");
        Add(KeyCode::RightArrow, "right");
        Add(KeyCode::LeftArrow, "left");
        Add(KeyCode::Insert, "insert");
        Add(KeyCode::Home, "home");
        Add(KeyCode::End, "end");
        Add(KeyCode::PageUp, "page up");
        Alias(KeyCode::PageUp, "pageup");
        Add(KeyCode::PageDown, "page down");
        Alias(KeyCode::PageDown, "pagedown");
        Add(KeyCode::CapsLock, "caps lock");
        Alias(KeyCode::CapsLock, "capslock");
        Add(KeyCode::RightShift, "right shift");
        Add(KeyCode::LeftShift, "left shift");
        Add(KeyCode::RightControl, "right ctrl");
        Alias(KeyCode::RightControl, "right control");
        Add(KeyCode::LeftControl, "left ctrl");
        Alias(KeyCode::LeftControl, "left control");
        Add(KeyCode::RightAlt, "right alt");
        Add(KeyCode::LeftAlt, "left alt");
        // Position decides the code: "back" at index 4 names GamepadA + 4. Adding or moving an
        // entry without the same change in KeyCode shifts the names after it.
        const char* pad[] = {"a",
                             "b",
                             "x",
                             "y",
                             "back",
                             "guide",
                             "start",
                             "left stick",
                             "right stick",
                             "left shoulder",
                             "right shoulder",
                             "dpad up",
                             "dpad down",
                             "dpad left",
                             "dpad right",
                             "left trigger",
                             "right trigger"};
        for (int i = 0; i < static_cast<int>(std::size(pad)); ++i)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::GamepadA) + i),
                fmt::format("gamepad {}", pad[i]));
    }
};

// A function-local static is built on the first call, and the language makes that safe across
// threads. It also lets other static initialisers look up names before this file's own globals
// would be ready.
const NameTable& Table() {
    static const NameTable t;
    return t;
}

}  // namespace

// Nothing is trimmed, so "Space" is found but " space" is not. KeyCode::None stands for an unknown
// name and is also the result for "none", so callers cannot tell the two apart.
KeyCode KeyCodeFromName(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII bytes; hence the cast to unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto& t = Table();
    auto it = t.byName.find(lower);
    return it == t.byName.end() ? KeyCode::None : it->second;
}

// The view points into the static table, so it stays valid after the call and the caller owns
// nothing. It is empty for a code out of range and for one without a name.
std::string_view KeyName(KeyCode key) {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kKeyCodeCount) return {};
    return Table().names[i];
}

// Accepts 0, so KeyCode::None passes here, unlike in InputSystem::Valid, which starts at 1.
bool IsValidKeyCode(int value) {
    return value >= 0 && value < kKeyCodeCount;
}

}  // namespace eng
