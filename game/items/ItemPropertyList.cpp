/*
 * Converts item properties between JSON and shared values; Read fills a separate value and hands
 * it over only if the whole object loaded without an error.
 */
#include "game/items/ItemPropertyList.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

void FieldTraits<std::shared_ptr<Tavrin::ItemProperty::Value>>::Read(
    const nlohmann::json& j, std::shared_ptr<Tavrin::ItemProperty::Value>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_object()) {
        ctx.Error(
            "expected a property {\"m_Name\": text, \"m_Float\": {\"m_Current\": n, \"m_Default\": n}}");
        return;
    }
    auto value = std::make_shared<Tavrin::ItemProperty::Value>();
    const std::string outer = ctx.field;
    // Counted because the context may already hold errors from other fields, which must not reject
    // this value.
    const size_t errorsBefore = ctx.errors.size();
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.field = outer + "." + it.key();
        if (it.key() == "m_Name")
            FieldTraits<std::string>::Read(it.value(), value->m_Name, ctx);
        else if (it.key() == "m_Float")
            FieldTraits<Tavrin::ItemProperty::Float>::Read(it.value(), value->m_Float, ctx);
        else
            ctx.Error("unknown field");
    }
    // Restored for the caller, whose later errors would otherwise be reported under the last key.
    ctx.field = outer;
    if (ctx.errors.size() == errorsBefore) v = std::move(value);
}

nlohmann::json FieldTraits<std::shared_ptr<Tavrin::ItemProperty::Value>>::Write(
    const std::shared_ptr<Tavrin::ItemProperty::Value>& v) {
    if (!v) return nullptr;
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    return {{"m_Name", v->m_Name}, {"m_Float", FieldTraits<Tavrin::ItemProperty::Float>::Write(v->m_Float)}};
}

}  // namespace eng
