#pragma once
#include <cxxabi.h>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/AssetCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Ref.h"
#include "platform/core/ResolveContext.h"
#include "platform/core/World.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hw {

std::string DemangledName(const std::type_info& type);
std::string DemangledName(const char* mangled);

// Names of an enumeration's values in scene files; specialise next to the enum:
//   template <> struct EnumNames<LightKind> {
//       static constexpr std::pair<LightKind, const char*> values[] = {{LightKind::Point, "point"},
//       ...};
//   };
template <class E>
struct EnumNames;

// A plain struct as a field type of scene files, event lists and scripts, written as a JSON
// object of its fields; specialise next to the struct:
//   template <> struct StructFields<Direction> {
//       static constexpr const char* name = "Direction";
//       static constexpr auto fields = std::tuple{StructField{"up", &Direction::up}, ...};
//   };
// Keys left out keep the struct's defaults; an unknown key is an error.
template <class T>
struct StructFields;

template <class T, class M>
struct StructField {
    const char* name;
    M T::*member;
};
// Spelled out for compilers without deduction for aggregates (clang 14, used for fuzzing).
template <class T, class M>
StructField(const char*, M T::*) -> StructField<T, M>;

// The value a member field holds as far as scene files see it: the member's own type, unless
// the member wraps a value (and converts to it); specialise next to such a wrapper.
template <class M>
struct FieldValue {
    using type = M;
};

// How a field's value is read from and written to its JSON form. Read returns false and
// sets `error` (what was expected) on a value of the wrong type.
template <class T, class = void>
struct FieldCodec {
    static constexpr bool supported = false;
};

namespace detail {
// A whole number that fits an int; a number that fits a finite float. Anything else —
// 4294967297, 1e39 — would be wrapped or made infinite, so it is refused.
bool ReadInt(const Json& j, int& out, std::string& error);
bool ReadFloat(const Json& j, float& out, std::string& error);
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& error);
std::string PathOf(const GameObject& go);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr bool supported = true;
    static std::string Kind() { return "bool"; }
    static bool Read(const Json& j, bool& out, const ResolveContext&, std::string& error) {
        if (!j.is_boolean()) return error = "expected true or false", false;
        out = j.get<bool>();
        return true;
    }
    static Json Write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
    static constexpr bool supported = true;
    static std::string Kind() { return "int"; }
    static bool Read(const Json& j, int& out, const ResolveContext&, std::string& error) {
        return detail::ReadInt(j, out, error);
    }
    static Json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
    static constexpr bool supported = true;
    static std::string Kind() { return "float"; }
    static bool Read(const Json& j, float& out, const ResolveContext&, std::string& error) {
        return detail::ReadFloat(j, out, error);
    }
    static Json Write(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool supported = true;
    static std::string Kind() { return "string"; }
    static bool Read(const Json& j, std::string& out, const ResolveContext&, std::string& error) {
        if (!j.is_string()) return error = "expected a string", false;
        out = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vector2> {
    static constexpr bool supported = true;
    static std::string Kind() { return "vector2"; }
    static bool Read(const Json& j, Vector2& out, const ResolveContext&, std::string& error) {
        return detail::ReadFloats(j, &out.x, 2, 2, error);
    }
    static Json Write(Vector2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static constexpr bool supported = true;
    static std::string Kind() { return "vector3"; }
    static bool Read(const Json& j, Vector3& out, const ResolveContext&, std::string& error) {
        return detail::ReadFloats(j, &out.x, 3, 3, error);
    }
    static Json Write(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static constexpr bool supported = true;
    static std::string Kind() { return "rotation"; }
    static bool Read(const Json& j, Quaternion& out, const ResolveContext&, std::string& error) {
        Vector3 e;
        if (!detail::ReadFloats(j, &e.x, 3, 3, error)) return false;
        out = Quaternion::Euler(e);
        return true;
    }
    static Json Write(Quaternion q) {
        Vector3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};

template <>
struct FieldCodec<Color> {
    static constexpr bool supported = true;
    static std::string Kind() { return "color"; }
    static bool Read(const Json& j, Color& out, const ResolveContext&, std::string& error) {
        float v[4] = {0, 0, 0, 1};
        if (!detail::ReadFloats(j, v, 3, 4, error)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    static Json Write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool supported = true;
    static std::string Kind() {
        std::string k = "one of";
        for (auto& [v, n] : EnumNames<E>::values) k += std::string(" \"") + n + "\"";
        return k;
    }
    static bool Read(const Json& j, E& out, const ResolveContext&, std::string& error) {
        if (j.is_string())
            for (auto& [v, n] : EnumNames<E>::values)
                if (j.get<std::string>() == n) return out = v, true;
        return error = "expected " + Kind(), false;
    }
    static Json Write(E e) {
        for (auto& [v, n] : EnumNames<E>::values)
            if (v == e) return n;
        return nullptr;
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr bool supported = true;
    static std::string Kind() { return "object"; }
    static bool Read(const Json& j, Ref<GameObject>& out, const ResolveContext& ctx,
                     std::string& error) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return out = {}, true;
        if (!j.is_string()) return error = "expected an object path", false;
        GameObject* go = ResolvePath(ctx, j.get<std::string>(), error);
        out = go;
        return go != nullptr;
    }
    static Json Write(const Ref<GameObject>& r) {
        return r ? Json(detail::PathOf(*r)) : Json(nullptr);
    }
};

// A component reference takes the first component of the field's type on that object.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr bool supported = true;
    static std::string Kind() { return DemangledName(typeid(T)); }
    static bool Read(const Json& j, Ref<T>& out, const ResolveContext& ctx, std::string& error) {
        Ref<GameObject> go;
        if (!FieldCodec<Ref<GameObject>>::Read(j, go, ctx, error)) return false;
        if (!go) return out = {}, true;
        T* c = go->GetComponent<T>();
        if (!c) {
            error = "\"" + j.get<std::string>() + "\" has no " + Kind();
            return false;
        }
        out = c;
        return true;
    }
    static Json Write(const Ref<T>& r) {
        return r ? Json(detail::PathOf(r->gameObject())) : Json(nullptr);
    }
};

// Assets by "prefix:NAME"; the asset type's AssetTraits says the prefix and loads it.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::void_t<decltype(AssetTraits<A>::kPrefix)>> {
    static constexpr bool supported = true;
    static std::string Kind() { return std::string("\"") + AssetTraits<A>::kPrefix + ":NAME\""; }
    static bool Read(const Json& j, std::shared_ptr<A>& out, const ResolveContext& ctx,
                     std::string& error) {
        if (j.is_null()) return out = nullptr, true;
        std::string prefix = std::string(AssetTraits<A>::kPrefix) + ":";
        if (!j.is_string() || !j.get<std::string>().starts_with(prefix))
            return error = "expected " + Kind(), false;
        std::string name = j.get<std::string>().substr(prefix.size());
        out = ctx.world->assets().Get<A>(*ctx.world, name, error);
        return out != nullptr;
    }
    static Json Write(const std::shared_ptr<A>& a) {
        return a ? Json(std::string(AssetTraits<A>::kPrefix) + ":" + a->name()) : Json(nullptr);
    }
};

template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<FieldCodec<T>::supported>> {
    static constexpr bool supported = true;
    static std::string Kind() { return "list of " + FieldCodec<T>::Kind(); }
    static bool Read(const Json& j, std::vector<T>& out, const ResolveContext& ctx,
                     std::string& error) {
        if (!j.is_array()) return error = "expected a list", false;
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], items[i], ctx, error)) {
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& x : v) a.push_back(FieldCodec<T>::Write(x));
        return a;
    }
};

template <class T>
struct FieldCodec<T, std::void_t<decltype(StructFields<T>::fields)>> {
    static constexpr bool supported = true;
    static std::string Kind() { return StructFields<T>::name; }
    static bool Read(const Json& j, T& out, const ResolveContext& ctx, std::string& error) {
        if (!j.is_object())
            return error = std::string("expected an object (") + Kind() + ")", false;
        for (auto& [key, v] : j.items()) {
            if (!Known(key)) return error = "unknown field \"" + key + "\"", false;
        }
        T value = out;
        bool ok = true;
        std::apply(
            [&](const auto&... field) {
                ((ok = ok && ReadField(j, field, value, ctx, error)), ...);
            },
            StructFields<T>::fields);
        if (ok) out = std::move(value);
        return ok;
    }
    static Json Write(const T& v) {
        Json o = Json::object();
        std::apply(
            [&](const auto&... field) {
                ((o[field.name] =
                      FieldCodec<std::decay_t<decltype(v.*field.member)>>::Write(v.*field.member)),
                 ...);
            },
            StructFields<T>::fields);
        return o;
    }

private:
    static bool Known(const std::string& key) {
        return std::apply([&](const auto&... field) { return ((key == field.name) || ...); },
                          StructFields<T>::fields);
    }
    template <class M>
    static bool ReadField(const Json& j, const StructField<T, M>& field, T& value,
                          const ResolveContext& ctx, std::string& error) {
        static_assert(FieldCodec<M>::supported, "no scene-file form for this struct field");
        auto it = j.find(field.name);
        if (it == j.end()) return true;
        if (FieldCodec<M>::Read(*it, value.*field.member, ctx, error)) return true;
        error = std::string(field.name) + ": " + error;
        return false;
    }
};

}  // namespace hw
