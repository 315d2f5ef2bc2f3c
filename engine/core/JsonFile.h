#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileKind.h"

namespace eng {

// The one way content JSON is parsed: comments allowed, and every failure of the parser (bad
// syntax, a number beyond a double's range) reported as a parse error instead of thrown.
class JsonFile {
public:
    // Null on error; the error is the parser's message.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);
    // Null on error; the error reads "PATH: problem".
    static std::optional<nlohmann::json> Read(const std::string& path, FileKind kind,
                                              std::string* error = nullptr);
};

}  // namespace eng
