/*
 * Reads optional members of animation JSON without giving up at the first mistake: a bad member is
 * recorded in the LoadContext and the fallback used instead. Number, Flag and Text share that
 * pattern, with a FieldScope naming the member only while its error is recorded.
 */
#include "engine/anim/AnimJson.h"

#include <filesystem>

#include "engine/core/JsonNumber.h"
#include "engine/scene/Resources.h"

namespace eng::animjson {

void CheckKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> allowed, LoadContext& ctx) {
    // Other kinds are left for the caller to report; key() below works on object iterators only.
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || it.key() == a;
        if (!known) {
            FieldScope f(ctx, it.key());
            ctx.Error("unknown field");
        }
    }
}

std::string ReferencedPath(const std::string& path, const LoadContext& ctx) {
    // Without a file name in the context there is no folder to start from, so the path comes back
    // as written.
    if ((path.starts_with("./") || path.starts_with("../")) && !ctx.file.empty()) {
        const std::filesystem::path dir = std::filesystem::path(ctx.file).parent_path();
        const std::filesystem::path full = (dir / path).lexically_normal();
        // Inside the content folder the short form keeps asset paths portable.
        const std::filesystem::path content =
            std::filesystem::path(Resources::ContentDir()).lexically_normal();
        // With content in /game/content, "../b.json" named in /game/content/anim/a.json gives
        // "b.json". A result that starts with ".." lies outside the folder and keeps its full
        // path.
        const std::filesystem::path rel = full.lexically_relative(content);
        if (!rel.empty() && *rel.begin() != "..") return rel.string();
        return full.string();
    }
    return path;
}

float Number(const nlohmann::json& obj, const char* key, float fallback, LoadContext& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) {
        FieldScope f(ctx, key);
        ctx.Error("expected a number");
        return fallback;
    }
    const auto n = JsonFloat(*it);
    // A number all the same, but one that a float cannot hold, hence the different message.
    if (!n) {
        FieldScope f(ctx, key);
        ctx.Error(BeyondFloatRange(*it));
        return fallback;
    }
    return *n;
}

bool Flag(const nlohmann::json& obj, const char* key, bool fallback, LoadContext& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) {
        FieldScope f(ctx, key);
        ctx.Error("expected true or false");
        return fallback;
    }
    return it->get<bool>();
}

std::string Text(const nlohmann::json& obj, const char* key, const std::string& fallback, LoadContext& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) {
        FieldScope f(ctx, key);
        ctx.Error("expected a string");
        return fallback;
    }
    return it->get<std::string>();
}

}  // namespace eng::animjson
