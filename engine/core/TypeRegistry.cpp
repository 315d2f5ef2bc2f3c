/*
 * Holds the two process-wide tables behind TypeRegistry, one keyed by C++ type and one by
 * registered name, plus the searches over a TypeInfo's fields and methods. Both tables store bare
 * pointers to TypeInfo objects that TypeRegistry::Info allocates and never frees. A lookup that
 * misses answers null. The JSON reader for Color lives here too.
 */
#include "engine/core/TypeRegistry.h"

#include <map>
#include <mutex>

namespace eng {
namespace {
struct Tables {
    std::unordered_map<std::type_index, TypeInfo*> byType;
    // std::less<> allows lookup by string_view without building a string, and the ordered map
    // makes All() return types sorted by name.
    std::map<std::string, TypeInfo*, std::less<>> byName;
};
// The static is built on first call, so registrations run by static initialisers elsewhere find it
// ready in any order.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

// The result points into the fields vector, so adding a field can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const std::function<void(Component&)>* TypeInfo::FindMethod(std::string_view n) const {
    auto it = methods.find(std::string(n));
    return it == methods.end() ? nullptr : &it->second;
}
const std::function<Routine(Component&)>* TypeInfo::FindRoutine(std::string_view n) const {
    auto it = routines.find(std::string(n));
    return it == routines.end() ? nullptr : &it->second;
}

const std::function<bool(Component&, const nlohmann::json&)>* TypeInfo::FindArgMethod(std::string_view n) const {
    auto it = argMethods.find(std::string(n));
    return it == argMethods.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByType(const std::type_info& ti) {
    auto& t = T();
    auto it = t.byType.find(std::type_index(ti));
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, i] : T().byName) out.push_back(i);
    return out;
}

void TypeRegistry::AddByType(const std::type_info& ti, TypeInfo* info) { T().byType[std::type_index(ti)] = info; }
// A later registration under the same name replaces the earlier entry.
void TypeRegistry::AddByName(const std::string& name, TypeInfo* info) { T().byName[name] = info; }

void FieldTraits<Color>::Read(const nlohmann::json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // "#FF8000" has seven characters and gives 255, 128, 0 with alpha left at 255; the
        // nine-character form reads alpha from offset 7.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3 &&
                        (s.size() == 7 || std::sscanf(s.c_str() + 7, "%02x", &a) == 1);
        if (!ok) return ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (detail::ReadFloats<3>(j, f, ctx)) v = {f[0], f[1], f[2], 1.0f};
        return;
    }
    float f[4];
    if (detail::ReadFloats<4>(j, f, ctx)) v = {f[0], f[1], f[2], f[3]};
}

Component* FindComponentByTypeName(GameObject& o, std::string_view typeName) {
    return o.GetComponentByTypeName(typeName);
}

}  // namespace eng
