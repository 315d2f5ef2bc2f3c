#include "engine/core/JsonFile.h"

#include "engine/core/TextFile.h"

namespace eng {

std::optional<nlohmann::json> JsonFile::Parse(std::string_view text, std::string* error) {
    try {
        return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = e.what();
    } catch (const nlohmann::json::exception& e) {
        // Number overflow and the like come as other exception types; to the author they are parse errors.
        if (error) *error = std::string("parse error: ") + e.what();
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JsonFile::Read(const std::string& path, FileKind kind, std::string* error) {
    auto text = TextFile::Read(path, kind, error);
    if (!text) return std::nullopt;
    std::string err;
    auto j = Parse(*text, &err);
    if (!j && error) *error = path + ": " + err;
    return j;
}

}  // namespace eng
