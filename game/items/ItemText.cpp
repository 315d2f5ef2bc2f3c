/*
 * Builds item text by hand in single passes from left to right, copying into a new string and
 * leaving the source untouched. An inserted value is not scanned again, so braces inside an
 * argument come out as they are.
 */
#include "game/items/ItemText.h"

namespace Tavrin {

std::optional<std::string> ItemText::Format(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The nearest '}' ends the placeholder, so they do not nest: "{0:{1}}" takes "0:{1" as its
        // inside, and the last brace then counts as unmatched.
        const size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view inner = text.substr(i + 1, close - i - 1);
        // What follows the first ':' or ',' is dropped: "{1:F2}" inserts args[1] unformatted. With
        // neither, colon is npos and substr keeps the whole inside.
        const size_t colon = inner.find_first_of(":,");
        std::string_view number = inner.substr(0, colon);
        while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
        // Six digits cap the index at 999999, so the sum below cannot overflow.
        if (number.empty() || number.size() > 6) return std::nullopt;
        size_t index = 0;
        for (char d : number) {
            if (d < '0' || d > '9') return std::nullopt;
            index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (index >= args.size()) return std::nullopt;
        out += args[index];
        i = close;
    }
    return out;
}

std::string ItemText::ReplaceFirstPlaceholder(std::string_view text, std::string_view value) {
    std::string out;
    out.reserve(text.size() + value.size());
    for (size_t i = 0; i < text.size();) {
        // Near the end compare sees a shorter piece, which is simply unequal.
        if (text.compare(i, 3, "{0}") == 0) {
            out += value;
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string ItemText::ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace Tavrin
