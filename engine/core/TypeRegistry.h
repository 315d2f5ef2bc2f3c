/*
 * Describes C++ types at run time so that their fields can be read from and written to JSON and
 * their methods called by name. Info<T>() builds one TypeInfo per type on first use and lets
 * T::Describe fill it through a TypeBuilder; Register<T>() then files it under its public name.
 * The builder wraps member pointers in lambdas that take an untyped owner or a Component, and cast
 * it back to T. Plain records get their FieldTraits from the same descriptions, so they can nest
 * inside other fields.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Routine.h"

namespace eng {

struct FieldInfo {
    std::string name;
    // `owner` is the Component* for component types, the record itself for plain records.
    std::function<void(void* owner, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const void* owner)> write;
};

struct TypeInfo {
    std::string name;
    // TypeBuilder keeps names unique here and fields in the order they were first described.
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, std::function<void(Component&)>> methods;
    std::unordered_map<std::string, std::function<Routine(Component&)>> routines;
    // Methods taking one authored argument (a button wired to `ChangeWeapon(1)`); false when the
    // argument does not read as the parameter type.
    std::unordered_map<std::string, std::function<bool(Component&, const nlohmann::json&)>> argMethods;
    // Empty for plain records, abstract types and types without a default constructor, so test it
    // before calling.
    std::function<std::unique_ptr<Component>()> create;
    // Empty for plain records, abstract types and types that cannot be copied.
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    // Component types get PhaseMaskOf<T>() instead; a plain record keeps this default.
    unsigned phaseMask = 0xF;

    const FieldInfo* FindField(std::string_view n) const;
    const std::function<void(Component&)>* FindMethod(std::string_view n) const;
    const std::function<Routine(Component&)>* FindRoutine(std::string_view n) const;
    const std::function<bool(Component&, const nlohmann::json&)>* FindArgMethod(std::string_view n) const;
};

template <class T>
class TypeBuilder;

// A class that merely inherits a Describe taking TypeBuilder<Base>& does not satisfy this, because
// TypeBuilder<T> does not convert to it.
template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::Describe(b); };

// Every component type the scene files, copies and the console know, by name and by C++ type.
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* FindByType(const std::type_info& t);
    static std::vector<const TypeInfo*> All();

    template <class T>
    static TypeInfo& Info();
    template <class T>
    static const TypeInfo& Register(std::string name);

    static void AddByType(const std::type_info& t, TypeInfo* info);
    static void AddByName(const std::string& name, TypeInfo* info);
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_Info(info) {}

    // C is deduced apart from T, so a member declared in a base class of T can be passed as well.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* o, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<M>::Read(j, Self(o).*member, ctx);
        };
        f.write = [member](const void* o) { return FieldTraits<M>::Write(Self(const_cast<void*>(o)).*member); };
        Replace(std::move(f));
        return *this;
    }
    // A field read and written through functions (properties).
    template <class M>
    TypeBuilder& Property(std::string name, std::function<M(const T&)> get, std::function<void(T&, M)> set) {
        FieldInfo f;
        f.name = name;
        // The value starts from M{} and not from the current property, so whatever a record's JSON
        // leaves out reaches the setter with its default.
        f.read = [set](void* o, const nlohmann::json& j, LoadContext& ctx) {
            M v{};
            FieldTraits<M>::Read(j, v, ctx);
            set(Self(o), std::move(v));
        };
        f.write = [get](const void* o) { return FieldTraits<M>::Write(get(Self(const_cast<void*>(o)))); };
        Replace(std::move(f));
        return *this;
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*fn)()) {
        m_Info.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    TypeBuilder& Method(std::string name, std::function<void(T&)> fn) {
        m_Info.methods[name] = [fn](Component& c) { fn(static_cast<T&>(c)); };
        return *this;
    }
    template <class C, class A>
    TypeBuilder& Method(std::string name, void (C::*fn)(A)) {
        // The argument is read into a local copy, with const and references stripped from its
        // type. A LoadContext of its own collects the errors: if there are any, the method is not
        // called and the caller gets false.
        m_Info.argMethods[name] = [fn](Component& c, const nlohmann::json& j) {
            std::remove_cvref_t<A> v{};
            LoadContext ctx;
            FieldTraits<std::remove_cvref_t<A>>::Read(j, v, ctx);
            if (!ctx.errors.empty()) return false;
            (static_cast<T&>(c).*fn)(v);
            return true;
        };
        return *this;
    }
    template <class C>
    TypeBuilder& RoutineMethod(std::string name, Routine (C::*fn)()) {
        m_Info.routines[name] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    // Takes over the fields, methods and routines of a base class.
    template <class B>
    TypeBuilder& Inherit() {
        // Info<B>() builds the base description on demand, so B need not be registered first.
        const TypeInfo& b = TypeRegistry::Info<B>();
        // Fields and methods merge differently. An inherited field overwrites one of the same name
        // described earlier, while emplace leaves an existing method alone. A field described
        // after Inherit() therefore overrides the base's, and one described before it is lost.
        for (const auto& f : b.fields) Replace(f);
        for (const auto& [k, v] : b.methods) m_Info.methods.emplace(k, v);
        for (const auto& [k, v] : b.routines) m_Info.routines.emplace(k, v);
        for (const auto& [k, v] : b.argMethods) m_Info.argMethods.emplace(k, v);
        return *this;
    }

private:
    // For components the pointer was made from a Component*, so it must go back through Component*
    // before the downcast; casting void* straight to T* would give a wrong address when Component
    // is not at the start of T.
    static T& Self(void* o) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T&>(*static_cast<Component*>(o));
        else
            return *static_cast<T*>(o);
    }
    // An overridden field keeps its old place in the list instead of moving to the end.
    void Replace(FieldInfo f) {
        for (auto& e : m_Info.fields)
            if (e.name == f.name) {
                e = std::move(f);
                return;
            }
        m_Info.fields.push_back(std::move(f));
    }
    TypeInfo& m_Info;
};

template <class T>
TypeInfo& TypeRegistry::Info() {
    // The lambda runs once per T, on the first call. Describe must not call Info<T>() for its own
    // type, as that would re-enter the initialisation; field lambdas look types up only when run,
    // so records may still refer to each other.
    static TypeInfo* info = [] {
        auto* i = new TypeInfo();  // lives for the whole process, like the type itself
        i->name = typeid(T).name();
        if constexpr (std::is_base_of_v<Component, T>) {
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                i->create = [] {
                    auto c = std::make_unique<T>();
                    Component::Internal::SetPhaseMask(*c, PhaseMaskOf<T>());
                    return std::unique_ptr<Component>(std::move(c));
                };
            }
            if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) {
                // The argument must really be a T, and the copy is exactly a T: an object of a
                // class derived from T would lose its derived part.
                i->clone = [](const Component& c) {
                    return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
                };
            }
            i->phaseMask = PhaseMaskOf<T>();
            AddByType(typeid(T), i);
        }
        if constexpr (Describable<T>) {
            TypeBuilder<T> b(*i);
            T::Describe(b);
        }
        return i;
    }();
    return *info;
}

// Registering a type again under a second name keeps both names pointing to the same TypeInfo,
// whose own name becomes the latest.
template <class T>
const TypeInfo& TypeRegistry::Register(std::string name) {
    TypeInfo& i = Info<T>();
    i.name = name;
    AddByName(name, &i);
    return i;
}

namespace detail {
template <class T>
struct RecordTraits {
    // Fields absent from the JSON keep the value v already had, and an unknown key is reported
    // without stopping the rest. While a field is read, ctx.field holds its path: inside "weapon",
    // the key "damage" reports as "weapon.damage".
    static void Read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected an object");
            return;
        }
        const TypeInfo& info = TypeRegistry::Info<T>();
        const std::string outer = ctx.field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = info.FindField(it.key());
            ctx.field = outer + "." + it.key();
            if (!f)
                ctx.Error("unknown field");
            else
                f->read(&v, it.value(), ctx);
        }
        // Restored so that later errors of the caller name the enclosing field and not the last
        // one read here.
        ctx.field = outer;
    }
    static nlohmann::json Write(const T& v) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& f : TypeRegistry::Info<T>().fields) o[f.name] = f.write(&v);
        return o;
    }
};
}  // namespace detail

// Plain records with a Describe function are read and written field by field.
template <class T>
    requires(Describable<T> && !std::is_base_of_v<Component, T>)
struct FieldTraits<T> : detail::RecordTraits<T> {};

}  // namespace eng

// The extra level lets __COUNTER__ expand before ## pastes it. Pasting directly would give each
// registration in a file the same variable name, and the second would not compile.
#define ENG_CONCAT_INNER(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)
// Registers a component or record type under its scene-file name.
#define ENG_REGISTER_TYPE(T, NAME) \
    static const bool ENG_CONCAT(g_TypeRegistered_, __COUNTER__) = (::eng::TypeRegistry::Register<T>(NAME), true)
