/*
 * Parses, tidies, prints and compares JSON values for the console, with a nesting limit in front
 * of each recursive step. Parse measures the raw text before building anything; Tidy and
 * NearlyEqual measure the built value with Deeper before they call their recursive helpers. Dump
 * prints what Tidy returns, so it is covered by the same check.
 */
#include "engine/console/JsonText.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace eng {

using json = nlohmann::json;

namespace {

// Longest piece of a bad value quoted back in an error line.
constexpr size_t kQuoteChars = 60;

std::string Quote(std::string_view text) {
    if (text.size() <= kQuoteChars) return std::string(text);
    return std::string(text.substr(0, kQuoteChars)) + "...";
}

// Nesting of the text's arrays and objects, counted before parsing so that a deep value is never built.
bool TextDeeper(std::string_view text, int limit) {
    // Brackets inside strings don't count, and a backslash skips the next character so that an
    // escaped quote doesn't end the string. With limit 1, "[[1]]" reaches depth 2 and is refused.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > limit) return true;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return false;
}

json TidyValue(const json& value) {
    switch (value.type()) {
        case json::value_t::number_float: {
            const double d = value.get<double>();
            if (!std::isfinite(d)) return value;
            // Whole numbers become integers, so 3.0 prints as 3. The bound keeps the cast well
            // within the range of long long.
            if (d == std::trunc(d) && std::fabs(d) < 1e15) return static_cast<long long>(d);
            const float f = static_cast<float>(d);
            // Only a double that is exactly a float is shortened. 0.10000000149011612 is the float
            // nearest 0.1, so it becomes "0.1" and is read back as the double 0.1; a double that
            // needs more precision is returned unchanged.
            if (static_cast<double>(f) != d) return value;
            char buf[64];
            // to_chars writes no terminator, so one byte is held back for the zero that strtod
            // needs.
            auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
            *r.ptr = '\0';
            return std::strtod(buf, nullptr);
        }
        case json::value_t::array: {
            json out = json::array();
            for (const auto& e : value) out.push_back(TidyValue(e));
            return out;
        }
        case json::value_t::object: {
            json out = json::object();
            for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = TidyValue(it.value());
            return out;
        }
        default:
            return value;
    }
}

bool NearlyEqualValue(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // The floor of 1.0 makes the tolerance absolute for small numbers: 0 and 0.00005 are
        // equal. For 1000 and 1000.05 the tolerance is about 0.1, so they are equal too. NaN
        // equals nothing, itself included.
        return std::fabs(x - y) <= 1e-4 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!NearlyEqualValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // With equal sizes, finding each key of `a` in `b` proves that the key sets are the same.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !NearlyEqualValue(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

}  // namespace

bool JsonText::Parse(std::string_view text, json& out, std::string& error) {
    if (TextDeeper(text, kMaxDepth)) {
        error = fmt::format("value is nested deeper than {}", kMaxDepth);
        return false;
    }
    // The parser reports a number beyond a double's range only by exception.
    try {
        out = json::parse(text);
        return true;
    } catch (const json::out_of_range& e) {
        // "... number overflow parsing '1e400'": quote the number only.
        const std::string_view what = e.what();
        // If the message holds no quoted pair, the whole text is quoted instead.
        const size_t open = what.find('\''), close = what.rfind('\'');
        const std::string_view number =
            open != std::string_view::npos && close > open ? what.substr(open + 1, close - open - 1) : text;
        error = fmt::format("value is out of range: {}", Quote(number));
    } catch (const json::exception&) {
        error = fmt::format("value is not JSON: {} (strings need quotes)", Quote(text));
    }
    out = json();
    return false;
}

bool JsonText::Deeper(const json& value, int limit) {
    // The root counts as depth 1 and plain values don't count, which agrees with TextDeeper. The
    // pending list lives on the heap, so deep values don't use up the stack.
    std::vector<std::pair<const json*, int>> todo{{&value, 1}};
    while (!todo.empty()) {
        const auto [v, depth] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        if (depth > limit) return true;
        for (const auto& e : *v) todo.emplace_back(&e, depth + 1);
    }
    return false;
}

json JsonText::Tidy(const json& value) {
    // A value that is too deep is replaced by a string saying so, since TidyValue recurses once
    // per level.
    if (Deeper(value)) return fmt::format("(nested deeper than {})", kMaxDepth);
    return TidyValue(value);
}

std::string JsonText::Dump(const json& value) {
    return Tidy(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool JsonText::NearlyEqual(const json& a, const json& b) {
    if (Deeper(a) || Deeper(b)) return false;
    return NearlyEqualValue(a, b);
}

}  // namespace eng
