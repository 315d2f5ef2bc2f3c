/*
 * Changes a property's numbers and announces them: AdjustValue clamps and then goes through
 * SetValue, the one place here that sends Changed.
 */
#include "game/items/ItemProperty.h"

#include <fmt/format.h>

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void ItemProperty::Float::Describe(eng::TypeBuilder<Float>& d) {
    d.Field("m_Current", &Float::m_Current);
    d.Field("m_Default", &Float::m_Default);
}

std::string ItemProperty::Float::ToString() const {
    return fmt::format("{}", m_Current);
}

void ItemProperty::Definition::Describe(eng::TypeBuilder<Definition>& d) {
    d.Field("m_Name", &Definition::m_Name);
}

void ItemProperty::Value::SetValue(const Float& value) {
    // Stored first, so listeners read the new number.
    m_Float = value;
    // A value that nobody shares (a stack temporary) has no owner to announce.
    std::shared_ptr<Value> self = weak_from_this().lock();
    Changed.Send(self);
}

// From 10, an amount of 5 with a maximum of 12 gives 12. Changed is sent even when the limits
// leave the number as it was.
void ItemProperty::Value::AdjustValue(float amount, float min, float max) {
    float current = m_Float.m_Current + amount;
    if (current < min)
        current = min;
    else if (current > max)
        current = max;
    SetValue(Float{current, m_Float.m_Default});
}

std::shared_ptr<ItemProperty::Value> ItemProperty::Value::GetClone() const {
    return std::make_shared<Value>(m_Name, m_Float);
}

}  // namespace Tavrin
