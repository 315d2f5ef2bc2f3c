/*
 * Converts between enum values and the names scene files use, working on plain ints and name lists
 * so that one reader and one writer serve any enum. A name's position in its list is its number,
 * which ties the list order to the enum's values.
 */
#include "engine/ui/UiEnums.h"

#include <cctype>
#include <string>

namespace eng::detail {
namespace {
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
std::string NameList(std::initializer_list<std::string_view> names) {
    std::string s;
    for (auto n : names) {
        if (!s.empty()) s += ", ";
        s += n;
    }
    return s;
}
}  // namespace

// Leaves v untouched on failure and reports the accepted names. With Simple, Filled, Sliced, both
// "filled" and 1 give 1, while 3 is an error.
bool ReadNamedEnum(const nlohmann::json& j, int& v, std::initializer_list<std::string_view> names,
                   LoadContext& ctx) {
    const int count = static_cast<int>(names.size());
    if (j.is_number_integer()) {
        const long long i = j.get<long long>();
        if (i >= 0 && i < count) {
            v = static_cast<int>(i);
            return true;
        }
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        int i = 0;
        for (auto n : names) {
            if (SameName(s, n)) {
                v = i;
                return true;
            }
            ++i;
        }
    }
    ctx.Error("expected one of " + NameList(names) + " (or its number 0.." + std::to_string(count - 1) + ")");
    return false;
}

// A value outside the list is written as its bare number.
nlohmann::json WriteNamedEnum(int v, std::initializer_list<std::string_view> names) {
    if (v >= 0 && v < static_cast<int>(names.size())) return std::string(*(names.begin() + v));
    return v;
}

}  // namespace eng::detail
