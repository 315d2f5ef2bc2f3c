#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Tavrin {

template <class Sig>
class Delegate;

namespace detail {

// Identity of closures that were not given a key; copies of one closure share it.
inline std::uintptr_t NextClosureId() {
    static std::uintptr_t next = 0;
    return ++next;
}

template <class M>
struct MemberClass;
template <class T, class X>
struct MemberClass<T X::*> {
    using type = X;
};

}  // namespace detail

// A bound callable: one member function of one object, a free function, or a closure.
// Two delegates are equal when they call the same member function on the same object, the same free
// function, or the same closure (same key for keyed closures). Binding and calling never allocate,
// except for closures too large (or not trivially copyable) to live inside the delegate.
// Game thread only: heap closures are shared with a plain reference count.
template <class R, class... A>
class Delegate<R(A...)> {
    static constexpr std::size_t kInline = 16;

public:
    Delegate() noexcept = default;
    Delegate(std::nullptr_t) noexcept {}

    template <class R2, class... P>
    requires std::is_invocable_r_v<R, R2 (*)(P...), A...> Delegate(R2 (*function)(P...))
    noexcept {
        if (!function) return;
        using F = R2 (*)(P...);
        StoreInline(function);
        m_Kind = Kind::Function;
        m_Invoke = &CallInline<F>;
    }

    template <class C, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_r_v<R, M, C*, A...> Delegate(C* object,
                                                                                                    M method)
    noexcept {
        static_assert(sizeof(M) <= kInline, "member function pointer does not fit");
        if (!object || !method) return;
        using X = typename detail::MemberClass<M>::type;
        // Store the pointer as the class that declares the method, so that calls through a base or a
        // derived pointer to the same object compare equal.
        X* target = const_cast<X*>(static_cast<const X*>(object));
        m_Object = static_cast<void*>(target);
        StoreInline(method);
        m_Kind = Kind::Member;
        m_Invoke = &CallMember<X, M>;
    }

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, A...>) Delegate(F&& closure) {
        EmplaceClosure(std::forward<F>(closure));
        m_Kind = Kind::Closure;
        m_Id = detail::NextClosureId();
    }

    // A closure that compares equal to every other closure made with the same key (usually the owner).
    template <class F>
    static Delegate Keyed(const void* key, F&& closure) {
        Delegate d;
        d.EmplaceClosure(std::forward<F>(closure));
        d.m_Kind = Kind::Keyed;
        d.m_Id = reinterpret_cast<std::uintptr_t>(key);
        return d;
    }

    Delegate(const Delegate& o) noexcept
        : m_Invoke(o.m_Invoke), m_Object(o.m_Object), m_Id(o.m_Id), m_Kind(o.m_Kind), m_Heap(o.m_Heap) {
        std::memcpy(m_Buf, o.m_Buf, kInline);
        if (m_Heap) ++static_cast<HeapBox*>(m_Object)->refs;
    }
    Delegate(Delegate&& o) noexcept
        : m_Invoke(o.m_Invoke), m_Object(o.m_Object), m_Id(o.m_Id), m_Kind(o.m_Kind), m_Heap(o.m_Heap) {
        std::memcpy(m_Buf, o.m_Buf, kInline);
        o.m_Heap = false;
        o.Clear();
    }
    Delegate& operator=(const Delegate& o) noexcept {
        if (this != &o) {
            Delegate copy(o);
            Swap(copy);
        }
        return *this;
    }
    Delegate& operator=(Delegate&& o) noexcept {
        if (this != &o) {
            Delegate moved(std::move(o));
            Swap(moved);
        }
        return *this;
    }
    ~Delegate() { Release(); }

    explicit operator bool() const noexcept { return m_Kind != Kind::Empty; }

    // Calling an empty delegate returns the default result.
    R operator()(A... args) const {
        if (!m_Invoke) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return m_Invoke(*this, std::forward<A>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        if (a.m_Kind != b.m_Kind) return false;
        switch (a.m_Kind) {
            case Kind::Empty:
                return true;
            case Kind::Function:
            case Kind::Member:
                return a.m_Object == b.m_Object && a.m_Invoke == b.m_Invoke &&
                       std::memcmp(a.m_Buf, b.m_Buf, kInline) == 0;
            case Kind::Closure:
            case Kind::Keyed:
                return a.m_Id == b.m_Id;
        }
        return false;
    }

private:
    enum class Kind : std::uint8_t { Empty, Function, Member, Closure, Keyed };

    struct HeapBox {
        int refs = 1;
        void (*destroy)(HeapBox*) = nullptr;
    };
    template <class F>
    struct HeapClosure : HeapBox {
        explicit HeapClosure(F&& f) : fn(std::move(f)) {}
        explicit HeapClosure(const F& f) : fn(f) {}
        F fn;
    };

    template <class F>
    static constexpr bool kFitsInline =
        sizeof(F) <= kInline &&
        alignof(F) <= alignof(void*) && std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;

    template <class... X>
    static R Call(auto&& callable, X&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(callable, std::forward<X>(args)...);
        else
            return std::invoke(callable, std::forward<X>(args)...);
    }

    template <class T>
    void StoreInline(const T& value) noexcept {
        std::memcpy(m_Buf, &value, sizeof(T));
    }
    template <class T>
    T& Inline() const noexcept {
        return *std::launder(reinterpret_cast<T*>(m_Buf));
    }

    template <class F>
    static R CallInline(const Delegate& d, A... args) {
        return Call(d.Inline<F>(), std::forward<A>(args)...);
    }
    template <class X, class M>
    static R CallMember(const Delegate& d, A... args) {
        M method;
        std::memcpy(&method, d.m_Buf, sizeof(M));
        return Call(method, static_cast<X*>(d.m_Object), std::forward<A>(args)...);
    }
    template <class F>
    static R CallHeap(const Delegate& d, A... args) {
        return Call(static_cast<HeapClosure<F>*>(static_cast<HeapBox*>(d.m_Object))->fn,
                    std::forward<A>(args)...);
    }

    template <class G>
    void EmplaceClosure(G&& closure) {
        using F = std::decay_t<G>;
        if constexpr (kFitsInline<F>) {
            ::new (static_cast<void*>(m_Buf)) F(std::forward<G>(closure));
            m_Invoke = &CallInline<F>;
        } else {
            auto* box = new HeapClosure<F>(std::forward<G>(closure));
            box->destroy = [](HeapBox* b) { delete static_cast<HeapClosure<F>*>(b); };
            m_Object = static_cast<HeapBox*>(box);
            m_Heap = true;
            m_Invoke = &CallHeap<F>;
        }
    }

    void Release() noexcept {
        if (m_Heap) {
            auto* box = static_cast<HeapBox*>(m_Object);
            if (--box->refs == 0) box->destroy(box);
            m_Heap = false;
        }
    }
    void Clear() noexcept {
        Release();
        m_Invoke = nullptr;
        m_Object = nullptr;
        m_Id = 0;
        m_Kind = Kind::Empty;
        std::memset(m_Buf, 0, kInline);
    }
    void Swap(Delegate& o) noexcept {
        std::swap(m_Invoke, o.m_Invoke);
        std::swap(m_Object, o.m_Object);
        std::swap(m_Id, o.m_Id);
        std::swap(m_Kind, o.m_Kind);
        std::swap(m_Heap, o.m_Heap);
        unsigned char tmp[kInline];
        std::memcpy(tmp, m_Buf, kInline);
        std::memcpy(m_Buf, o.m_Buf, kInline);
        std::memcpy(o.m_Buf, tmp, kInline);
    }

    R (*m_Invoke)(const Delegate&, A...) = nullptr;
    void* m_Object = nullptr;  // member target, or the heap closure
    std::uintptr_t m_Id = 0;   // closure identity
    alignas(void*) mutable unsigned char m_Buf[kInline] = {};
    Kind m_Kind = Kind::Empty;
    bool m_Heap = false;
};

// Answerer of an argument-less attempt and of an activity's start or stop.
using TryerDelegate = Delegate<bool()>;

}  // namespace Tavrin
