#pragma once
#include <memory>
#include <string>

#include "game/core/Message.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// Holder of the three types that make up an item's named numeric properties.
class ItemProperty {
public:
    ItemProperty() = delete;

    // A current number and the default it started from.
    struct Float {
        static void Describe(eng::TypeBuilder<Float>& d);

        float m_Current = 0;
        float m_Default = 0;

        float Current() const { return m_Current; }
        void SetCurrent(float value) { m_Current = value; }
        float Default() const { return m_Default; }
        // Plain float division: a zero default gives infinity or not-a-number.
        float Ratio() const { return m_Current / m_Default; }
        // The current number as the game prints it ("12", "0.5").
        std::string ToString() const;

        friend bool operator==(const Float&, const Float&) = default;
    };

    // A property name known to the catalogue; an empty definition has no name.
    struct Definition {
        static void Describe(eng::TypeBuilder<Definition>& d);

        std::string m_Name;
        const std::string& Name() const { return m_Name; }
    };

    // One property of one item: owned by the item instance (or the catalogue's template) that holds it.
    class Value : public std::enable_shared_from_this<Value> {
    public:
        Value() = default;
        Value(std::string name, Float number) : m_Name(std::move(name)), m_Float(number) {}
        Value(const Value&) = delete;
        Value& operator=(const Value&) = delete;

        // Sent with this value after every SetValue or AdjustValue.
        Message<std::shared_ptr<Value>> Changed;

        const std::string& Name() const { return m_Name; }
        const Float& Val() const { return m_Float; }

        // Replaces both numbers, then tells the listeners.
        void SetValue(const Float& value);
        // Moves the current number by `amount` within [min, max]; the default stays.
        void AdjustValue(float amount, float min, float max);
        // Same name and numbers, with a message of its own and no listeners.
        std::shared_ptr<Value> GetClone() const;

        // Catalogue loading fills these in.
        std::string m_Name;
        Float m_Float;
    };
};

}  // namespace Tavrin
