/*
 * Reads and writes an enum field as JSON through the name table that EnumNames<E> supplies. Read
 * tries an integer against the table's values, then a string against its names, and otherwise
 * reports the accepted names through ctx. Write looks the value up in the same table and gives its
 * name.
 */
#pragma once
#include <cctype>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/FieldTraits.h"

namespace eng {

// Enumerations that scene files may write by name ("spot", in any case) or by number.
template <class E>
struct EnumNames;  // specialise with: static constexpr std::pair<std::string_view, E> names[] = {...};

// An enum without a names table fails this constraint and does not match the specialisation.
template <class E>
requires requires {
    EnumNames<E>::names;
}
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Equal(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        // std::tolower needs a value in the unsigned char range, and a plain char may be negative.
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    static void Read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        if (j.is_number_integer()) {
            const long long n = j.get<long long>();
            for (auto& [name, value] : EnumNames<E>::names)
                if (static_cast<long long>(value) == n) {
                    v = value;
                    return;
                }
        }
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (auto& [name, value] : EnumNames<E>::names)
                if (Equal(name, s)) {
                    v = value;
                    return;
                }
        }
        // Also reached by an integer that no entry has; v keeps its old value.
        std::string all;
        for (auto& [name, value] : EnumNames<E>::names) all += (all.empty() ? "" : ", ") + std::string(name);
        ctx.Error("expected one of " + all + " (or its number)");
    }
    static nlohmann::json Write(E v) {
        for (auto& [name, value] : EnumNames<E>::names)
            if (value == v) return std::string(name);
        return static_cast<long long>(v);
    }
};

}  // namespace eng
