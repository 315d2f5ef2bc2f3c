#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace Tavrin {

// How a primitive hands its values to callables: small values by copy, records and references by const
// reference (no reference-count traffic per listener). Works on declared-only types, which go by reference.
template <class T>
struct PassedByValue
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>> {};
template <glm::length_t L, class F, glm::qualifier Q>
struct PassedByValue<glm::vec<L, F, Q>> : std::true_type {};
template <class F, glm::qualifier Q>
struct PassedByValue<glm::qua<F, Q>> : std::true_type {};

template <class T>
using ParamOf = std::conditional_t<PassedByValue<T>::value, T, const T&>;

// Equality of stored values: exact for value types, identity for references (empty equals empty).
template <class T>
struct ValueTraits {
    static constexpr bool IsReference = false;
    static bool Equal(const T& a, const T& b) { return a == b; }
};

template <class X>
struct ValueTraits<std::shared_ptr<X>> {
    static constexpr bool IsReference = true;
    static bool Equal(const std::shared_ptr<X>& a, const std::shared_ptr<X>& b) { return a.get() == b.get(); }
    static bool IsEmpty(const std::shared_ptr<X>& a) { return a.get() == nullptr; }
};

// A destroyed engine object reads as empty.
template <class X>
struct ValueTraits<eng::Ref<X>> {
    static constexpr bool IsReference = true;
    static bool Equal(const eng::Ref<X>& a, const eng::Ref<X>& b) { return a.get() == b.get(); }
    static bool IsEmpty(const eng::Ref<X>& a) { return a.get() == nullptr; }
};

template <glm::length_t L, class F, glm::qualifier Q>
struct ValueTraits<glm::vec<L, F, Q>> {
    static constexpr bool IsReference = false;
    static bool Equal(const glm::vec<L, F, Q>& a, const glm::vec<L, F, Q>& b) {
        for (glm::length_t i = 0; i < L; ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }
};

}  // namespace Tavrin
