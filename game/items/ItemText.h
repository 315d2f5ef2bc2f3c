#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin {

// Fills numbered placeholders of authored text by hand, never through a printf-style formatter.
class ItemText {
public:
    // "{0}" and "{1:anything}" take the argument of that number; "{{" and "}}" are literal braces.
    // Nothing when a placeholder names a missing argument or a brace is unmatched.
    static std::optional<std::string> Format(std::string_view text, const std::vector<std::string>& args);
    // Every "{0}" replaced by `value`; other text is left as it is.
    static std::string ReplaceFirstPlaceholder(std::string_view text, std::string_view value);
    // ASCII letters upper-cased; other bytes (UTF-8 included) kept.
    static std::string ToUpper(std::string_view text);
};

}  // namespace Tavrin
