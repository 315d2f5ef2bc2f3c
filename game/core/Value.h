#pragma once
#include <utility>

#include "game/core/Delegate.h"
#include "game/core/ListenerList.h"
#include "game/core/ValueTraits.h"

namespace Tavrin {

// Rewrites a value before it is stored: (previousValue, newValue) -> stored value.
template <class T>
using Filter = Delegate<T(ParamOf<T>, ParamOf<T>)>;

// An observable variable with an optional filter. Copies keep the value but neither listeners nor filter.
template <class T>
class Value {
public:
    using Param = ParamOf<T>;
    using Listener = Delegate<void(Param)>;
    using Filter = Tavrin::Filter<T>;

    Value() : m_CurrentValue(), m_PreviousValue() {}
    explicit Value(Param initialValue) : m_CurrentValue(initialValue), m_PreviousValue(initialValue) {}
    Value(const Value& other)
        : m_CurrentValue(other.m_CurrentValue), m_PreviousValue(other.m_PreviousValue) {}
    Value& operator=(const Value&) = delete;

    Param Get() const { return m_CurrentValue; }
    Param Val() const { return m_CurrentValue; }
    Param GetPreviousValue() const { return m_PreviousValue; }
    Param PrevVal() const { return m_PreviousValue; }

    // Stores (through the filter) and tells the listeners if the value changed.
    void Set(T value) {
        Store(std::move(value));
        if (!m_Set.Empty() && !ValueTraits<T>::Equal(m_PreviousValue, m_CurrentValue)) Notify();
    }
    // Stores (through the filter) and tells the listeners in any case.
    void SetAndForceUpdate(T value) {
        Store(std::move(value));
        if (!m_Set.Empty()) Notify();
    }
    // Stores (through the filter) and tells nobody.
    void SetAndDontUpdate(T value) { Store(std::move(value)); }

    // For references an empty current value never matches, not even an empty argument.
    bool Is(Param value) const {
        if constexpr (ValueTraits<T>::IsReference) {
            if (ValueTraits<T>::IsEmpty(m_CurrentValue)) return false;
        }
        return ValueTraits<T>::Equal(m_CurrentValue, value);
    }

    void AddChangeListener(const Listener& callback) { m_Set.Add(callback); }
    void RemoveChangeListener(const Listener& callback) { m_Set.Remove(callback); }
    int ChangeListenerCount() const { return m_Set.Count(); }

    // The only filter from now on; an empty filter removes it.
    void SetFilter(const Filter& filter) { m_Filter = filter; }

private:
    void Store(T value) {
        m_PreviousValue = m_CurrentValue;
        m_CurrentValue = value;
        if (m_Filter) {
            const Filter filter = m_Filter;  // the filter may replace itself
            m_CurrentValue = filter(m_PreviousValue, value);
        }
    }
    void Notify() {
        // A listener that sets this value again must not change what the later listeners receive.
        const T value = m_CurrentValue;
        m_Set.Broadcast(value);
    }

    ListenerList<Param> m_Set;
    Filter m_Filter;
    T m_CurrentValue;
    T m_PreviousValue;
};

}  // namespace Tavrin
