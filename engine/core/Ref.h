#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/CloneContext.h"
#include "engine/core/Object.h"

namespace eng {

// Weak handle to a scene object or component. Reads as empty once the object is freed.
// Copies made while an object tree is being instantiated are re-pointed into the copy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.get());
    }
    Ref(const Ref& o) : m_Handle(o.m_Handle), m_Ptr(o.m_Ptr) {
        if (CloneContext* c = CloneContext::Current()) c->Record(this, &Ref::Remap);
    }
    Ref& operator=(const Ref& o) = default;
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    T* get() const { return (m_Handle && m_Handle->object) ? m_Ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Reset(T* p = nullptr) {
        m_Ptr = p;
        if (!p) {
            m_Handle.reset();
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            m_Handle = p->Handle();
        } else {
            // Interfaces: the concrete object must also be an eng::Object.
            auto* o = dynamic_cast<const Object*>(p);
            m_Handle = o ? o->Handle() : nullptr;
            if (!o) m_Ptr = nullptr;
        }
    }

    // Identity: every empty or freed reference equals every other one.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    // Works on the object's address and the pointer's offset into it, so copying a Ref never needs
    // T to be a complete type (headers can hold Refs to classes they only declare).
    static void Remap(void* self, const CloneContext& ctx) {
        auto* r = static_cast<Ref*>(self);
        if (!r->m_Handle || !r->m_Handle->object) return;
        Object* original = r->m_Handle->object;
        Object* copy = ctx.CopyOf(original);
        if (!copy) return;
        const std::ptrdiff_t offset =
            reinterpret_cast<const char*>(r->m_Ptr) - reinterpret_cast<const char*>(original);
        r->m_Ptr = reinterpret_cast<T*>(reinterpret_cast<char*>(copy) + offset);
        r->m_Handle = copy->Handle();
    }

    std::shared_ptr<ObjectHandle> m_Handle;
    T* m_Ptr = nullptr;
};

}  // namespace eng
