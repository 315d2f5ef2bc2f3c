/*
 * Converts fields to and from scene JSON, with the field's type choosing a FieldTraits
 * specialisation at compile time; a type that matches none does not compile, since the primary
 * template is only declared. Containers recurse into the traits of their elements, extending
 * ctx.field with an index and putting it back afterwards so that errors name the exact place.
 * Object references are only checked for shape at first, and their look-up is deferred to a
 * closure that keeps raw pointers to the field and the context. Both must therefore stay where
 * they are until the closure has run or been dropped.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {

// How one field type is read from and written to scene JSON. Read reports problems through the
// context and leaves the field as it was.
template <class T, class Enable = void>
struct FieldTraits;

// Whole numbers count as well: 0 is false and any other is true. A fraction or a string such as
// "true" is refused.
template <>
struct FieldTraits<bool> {
    static void Read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j.get<long long>() != 0;
        else
            ctx.Error("expected true or false");
    }
    static nlohmann::json Write(bool v) { return v; }
};

// Integers, float and the remaining floating types each take their own branch, because they differ
// in what they refuse.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        if constexpr (std::is_integral_v<T>) {
            // When JsonWhole yields nothing, v stays as it was and NotWholeOf supplies the reason.
            if (const auto w = JsonWhole<T>(j)) {
                v = *w;
                return;
            }
            ctx.Error(NotWholeOf<T>(j));
        } else if constexpr (std::is_same_v<T, float>) {
            if (const auto f = JsonFloat(j)) {
                v = *f;
                return;
            }
            // JsonFloat can refuse a number too, so the message tells one that float cannot hold
            // from a value that is no number at all.
            ctx.Error(j.is_number() ? BeyondFloatRange(j) : "expected a number");
        } else {
            // Reached by double and long double, which take the parsed value without a range
            // check.
            if (j.is_number()) {
                v = static_cast<T>(j.get<double>());
                return;
            }
            ctx.Error("expected a number");
        }
    }
    static nlohmann::json Write(T v) { return v; }
};

// Enumerations are stored as numbers, not names. Only the fit in the underlying type is checked,
// so a number that matches no enumerator is accepted too.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        using U = std::underlying_type_t<T>;
        // Tested before JsonWhole, so 2.0 is refused here: the JSON library parses it as a
        // floating-point number.
        if (!j.is_number_integer()) return ctx.Error("expected a whole number (enumeration value)");
        if (const auto w = JsonWhole<U>(j))
            v = static_cast<T>(*w);
        else
            ctx.Error(NotWholeOf<U>(j) + " (enumeration value)");
    }
    static nlohmann::json Write(T v) { return static_cast<long long>(v); }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            ctx.Error("expected a string");
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

namespace detail {
// Checks the shape and the kind of each element first, then converts. A failure in the second pass
// can leave `out` partly filled: if the second of three numbers does not fit a float, out[0] is
// already written. Callers therefore pass a scratch array and copy it only on true.
template <int N>
bool ReadFloats(const nlohmann::json& j, float* out, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) {
        ctx.Error(fmt::format("expected an array of {} numbers", N));
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            ctx.Error(fmt::format("expected an array of {} numbers", N));
            return false;
        }
    }
    for (int i = 0; i < N; ++i) {
        const auto f = JsonFloat(j[i]);
        if (!f) {
            // Adds the index to the message, since ctx.field names only the field as a whole.
            ctx.Error(fmt::format("[{}]: {}", i, BeyondFloatRange(j[i])));
            return false;
        }
        out[i] = *f;
    }
    return true;
}
}  // namespace detail

template <>
struct FieldTraits<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, LoadContext& ctx) {
        float f[2];
        if (detail::ReadFloats<2>(j, f, ctx)) v = {f[0], f[1]};
    }
    // A braced list of plain numbers becomes a JSON array; the {{"ref", path}} form further down
    // becomes an object because its inner pair starts with a string.
    static nlohmann::json Write(Vector2 v) { return {v.x, v.y}; }
};
template <>
struct FieldTraits<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, LoadContext& ctx) {
        float f[3];
        if (detail::ReadFloats<3>(j, f, ctx)) v = {f[0], f[1], f[2]};
    }
    static nlohmann::json Write(Vector3 v) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldTraits<Vector4> {
    static void Read(const nlohmann::json& j, Vector4& v, LoadContext& ctx) {
        float f[4];
        if (detail::ReadFloats<4>(j, f, ctx)) v = {f[0], f[1], f[2], f[3]};
    }
    static nlohmann::json Write(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
};
// Rotations are written as Euler angles in degrees; four numbers are read as x, y, z, w.
template <>
struct FieldTraits<Quaternion> {
    // The length picks the format. The constructor takes w first, so [0, 0, 0, 1] becomes
    // Quaternion(1, 0, 0, 0), no rotation; normalizing makes up for numbers rounded in the file.
    // Any other length goes to the three-angle path, whose error asks for 3 numbers.
    static void Read(const nlohmann::json& j, Quaternion& v, LoadContext& ctx) {
        if (j.is_array() && j.size() == 4) {
            float f[4];
            if (detail::ReadFloats<4>(j, f, ctx)) v = glm::normalize(Quaternion(f[3], f[0], f[1], f[2]));
            return;
        }
        float f[3];
        if (detail::ReadFloats<3>(j, f, ctx)) v = Quat::Euler({f[0], f[1], f[2]});
    }
    // Three numbers, so reading them back takes the Euler branch; the trip through angles need not
    // give back the same bits.
    static nlohmann::json Write(Quaternion q) {
        const Vector3 e = Quat::ToEuler(q);
        return {e.x, e.y, e.z};
    }
};
template <>
struct FieldTraits<Color> {
    static void Read(const nlohmann::json& j, Color& v, LoadContext& ctx);
    static nlohmann::json Write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};
template <>
struct FieldTraits<Rect> {
    // The JSON carries no names, so Read and Write must keep the same order of the four numbers.
    static void Read(const nlohmann::json& j, Rect& v, LoadContext& ctx) {
        float f[4];
        if (detail::ReadFloats<4>(j, f, ctx)) v = {f[0], f[1], f[2], f[3]};
    }
    static nlohmann::json Write(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array");
            return;
        }
        // Must come after the shape check and before the elements are read. In FieldReads
        // numbering, a fix-up deferred by an earlier read has 1, this replacement 2 and the new
        // elements' fix-ups 3 and up: the first is dropped, the others run. Called after the loop,
        // it would drop the new ones as well.
        ctx.Replacing();
        const std::string outer = ctx.field;
        // Sized up front, because a Ref element keeps its own address for later and must not move
        // while the rest are read. An element that fails to read keeps its default value, and the
        // list still replaces the old one.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Gives paths such as "points[2]", which FieldReads treats as lying inside "points".
            ctx.field = fmt::format("{}[{}]", outer, i);
            FieldTraits<T>::Read(j[i], out[i], ctx);
        }
        ctx.field = outer;
        // Moving keeps the elements where they are, so deferred references still find them.
        v = std::move(out);
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e));
        return a;
    }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
    static void Read(const nlohmann::json& j, std::array<T, N>& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N) {
            ctx.Error(fmt::format("expected an array of {}", N));
            return;
        }
        // Elements are read in place and keep their addresses, so the array as a whole announces
        // no replacement; elements that replace something do so under their own path. A refused
        // element keeps its earlier value.
        const std::string outer = ctx.field;
        for (size_t i = 0; i < N; ++i) {
            ctx.field = fmt::format("{}[{}]", outer, i);
            FieldTraits<T>::Read(j[i], v[i], ctx);
        }
        ctx.field = outer;
    }
    static nlohmann::json Write(const std::array<T, N>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e));
        return a;
    }
};

Component* FindComponentByTypeName(GameObject& o, std::string_view typeName);

// References: {"ref": "/Player/Rig/Camera", "component": "eng::Camera"}, or null.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            // Null is a replacement too: without this call, a fix-up deferred by an earlier read
            // could fill the reference again after it was cleared.
            ctx.Replacing();
            v.Reset();
            return;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            ctx.Error("expected a reference {\"ref\": path}");
            return;
        }
        if (j.contains("component") && !j["component"].is_string()) {
            ctx.Error("expected a component type name in \"component\"");
            return;
        }
        // Only after the checks above, so a malformed value leaves an earlier read's pending
        // fix-up in force.
        ctx.Replacing();
        std::string path = j["ref"].get<std::string>();
        std::string comp = j.value("component", std::string());
        GameObject* from = ctx.object;
        LoadContext* c = &ctx;
        // Copied, because by the time the closure runs the context may describe another object and
        // field.
        const std::string where = ctx.objectPath, field = ctx.field;
        // Captured as a pointer, since [=] would copy the Ref itself and the fix-up would fill the
        // copy.
        Ref<T>* target = &v;
        ctx.Defer([=] {
            GameObject* o = c->resolve ? c->resolve(from, path) : nullptr;
            // Puts this reference's place into the context for the length of one error, then
            // restores what was there.
            auto fail = [&](const std::string& m) {
                const std::string saveObj = c->objectPath, saveField = c->field;
                c->objectPath = where;
                c->field = field;
                c->Error(m);
                c->objectPath = saveObj;
                c->field = saveField;
            };
            if (!o) return fail("no object at reference path " + path);
            if constexpr (std::is_same_v<T, GameObject>) {
                target->Reset(o);
            } else {
                // With a component name, that type is looked up and must cast to T; without one, T
                // itself decides which component is taken.
                T* found = nullptr;
                if (!comp.empty()) {
                    Component* k = FindComponentByTypeName(*o, comp);
                    if (!k) return fail("no component " + comp + " on " + path);
                    found = dynamic_cast<T*>(k);
                    if (!found)
                        return fail("component " + comp + " on " + path + " is not of the field's type");
                } else {
                    if constexpr (std::is_same_v<T, Transform>)
                        found = &o->transform();
                    else
                        found = o->GetComponent<T>();
                    if (!found) return fail("no component of the field's type on " + path);
                }
                target->Reset(found);
            }
        });
    }
    static nlohmann::json Write(const Ref<T>& v) {
        if (!v) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return {{"ref", v->Path()}};
        } else {
            // Goes through Object so that T may be an interface that does not itself derive from
            // Component. Only the path is written, so reading it back picks the component by the
            // field's type.
            const Object* o = dynamic_cast<const Object*>(v.get());
            const auto* c = dynamic_cast<const Component*>(o);
            if (c && c->HasOwner()) return {{"ref", c->gameObject().Path()}};
            return nullptr;
        }
    }
};

// The path of an asset reference, "path" or {"asset": "path"}; empty when `j` is neither.
inline std::string AssetReference(const nlohmann::json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object()) {
        const auto it = j.find("asset");
        if (it != j.end() && it->is_string()) return it->get<std::string>();
    }
    return {};
}

// Assets: {"asset": "sounds/door_open.wav"}; the type loads itself through Resources.
template <class T>
requires requires(const std::string& p) {
    { T::LoadAsset(p) } -> std::convertible_to<std::shared_ptr<T>>;
}
// Chosen only for types whose static LoadAsset takes a path and returns something convertible to
// std::shared_ptr<T>.
struct FieldTraits<std::shared_ptr<T>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        const std::string path = AssetReference(j);
        if (path.empty()) return ctx.Error("expected an asset {\"asset\": path}");
        // Loaded at once rather than deferred, since an asset path does not depend on other scene
        // objects. v is assigned only on success, so a failed load keeps the earlier asset.
        auto a = T::LoadAsset(path);
        if (!a) return ctx.Error("cannot load asset " + path);
        v = std::move(a);
    }
    static nlohmann::json Write(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        return {{"asset", v->AssetPath()}};
    }
};

}  // namespace eng
