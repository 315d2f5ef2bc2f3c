#pragma once
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/LoadContext.h"

namespace eng::animjson {

// Reports keys of `obj` that are not in `allowed` (typos would otherwise be silently ignored).
void CheckKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> allowed, LoadContext& ctx);
// A path referenced from the file being read: "./x.json" and "../x.json" are relative to that
// file's folder, anything else to the content folder.
std::string ReferencedPath(const std::string& path, const LoadContext& ctx);

// Optional members: the default when missing, an error (and the default) when of the wrong kind.
float Number(const nlohmann::json& obj, const char* key, float fallback, LoadContext& ctx);
bool Flag(const nlohmann::json& obj, const char* key, bool fallback, LoadContext& ctx);
std::string Text(const nlohmann::json& obj, const char* key, const std::string& fallback, LoadContext& ctx);

// Sets ctx.field to `outer` + suffix for the lifetime of the guard.
class FieldScope {
public:
    FieldScope(LoadContext& ctx, const std::string& suffix) : m_Ctx(ctx), m_Saved(ctx.field) {
        ctx.field = m_Saved.empty() ? suffix : m_Saved + (suffix.starts_with('[') ? "" : ".") + suffix;
    }
    ~FieldScope() { m_Ctx.field = m_Saved; }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& m_Ctx;
    std::string m_Saved;
};

}  // namespace eng::animjson
