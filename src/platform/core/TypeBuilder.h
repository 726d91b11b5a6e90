/*
 * Turns member pointers of a component type into type-erased entries of its TypeInfo, through
 * which JSON can set fields, read state and call operations on a plain Component. Each entry's
 * lambda casts the component back to T, so it must only be given a component that is a T, and
 * FieldCodec converts the values. Input is read into a local value first, so a failed read fills
 * `err` and leaves the component untouched. Every call returns the builder for chaining, and the
 * TypeInfo has to outlive it.
 */
#pragma once
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"

namespace hw {

struct TypeInfo;

// Describes one component type to the registry: fields scenes may set, operations event
// lists and scripts may call, execution order.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        using V = typename FieldValue<M>::type;
        // C is deduced apart from T because a pointer to an inherited member names the base class
        // that declares it.
        static_assert(std::is_base_of_v<C, T>);
        static_assert(FieldCodec<V>::supported, "no scene-file form for this field type");
        info_.fields.push_back(
            {name, FieldCodec<V>::Kind(),
             [member](Component& c, const Json& j, const ResolveContext& ctx, std::string& err) {
                 V value{};
                 if (!FieldCodec<V>::Read(j, value, ctx, err)) return false;
                 static_cast<T&>(c).*member = std::move(value);
                 return true;
             },
             [member](const Component& c) {
                 return FieldCodec<V>::Write(
                     static_cast<const V&>(static_cast<const T&>(c).*member));
             }});
        return *this;
    }

    // A state that scripts and tests may read but nothing sets (a scene setting it is an
    // error).
    template <class G, class C>
    TypeBuilder& ReadOnly(const char* name, G (C::*get)() const) {
        using V = std::decay_t<G>;
        static_assert(FieldCodec<V>::supported, "no scene-file form for this state");
        info_.fields.push_back(
            {name, FieldCodec<V>::Kind(),
             [](Component&, const Json&, const ResolveContext&, std::string& err) {
                 // Refuses whatever the value is, without reading it; only the getter below gives
                 // access to the state.
                 err = "is read-only";
                 return false;
             },
             [get](const Component& c) {
                 return FieldCodec<V>::Write((static_cast<const T&>(c).*get)());
             }});
        return *this;
    }

    // A field behind a getter and a setter.
    template <class G, class C1, class S, class C2>
    TypeBuilder& Property(const char* name, G (C1::*get)() const, void (C2::*set)(S)) {
        using V = std::decay_t<S>;
        // The value type comes from the setter's parameter with const and reference removed, so a
        // setter taking `const std::string&` is read into a std::string. The getter's result must
        // convert to that same type.
        static_assert(FieldCodec<V>::supported, "no scene-file form for this property type");
        info_.fields.push_back(
            {name, FieldCodec<V>::Kind(),
             [set](Component& c, const Json& j, const ResolveContext& ctx, std::string& err) {
                 V value{};
                 // The setter runs only after a good read, so it never sees a half-read value.
                 if (!FieldCodec<V>::Read(j, value, ctx, err)) return false;
                 (static_cast<T&>(c).*set)(std::move(value));
                 return true;
             },
             [get](const Component& c) {
                 return FieldCodec<V>::Write((static_cast<const T&>(c).*get)());
             }});
        return *this;
    }

    // An operation with no argument, one argument, or several; one that returns a
    // Routine is started as a routine on the component.
    template <class R, class C>
    TypeBuilder& Operation(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        OperationInfo op;
        op.name = name;
        // The JSON argument is ignored here, so passing one is no error, and argKinds and checkArg
        // keep their initial state.
        op.invoke = [fn](Component& c, const Json*, const ResolveContext&, std::string&) {
            Call<R>([&] { return (static_cast<T&>(c).*fn)(); }, c);
            return true;
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    template <class R, class C, class A>
    TypeBuilder& Operation(const char* name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using V = std::decay_t<A>;
        static_assert(FieldCodec<V>::supported, "no scene-file form for this argument");
        OperationInfo op;
        op.name = name;
        op.argKinds = {FieldCodec<V>::Kind()};
        // Reads into a value that is thrown away, so an argument can be checked without a
        // component and without calling anything.
        op.checkArg = [](const Json& j, const ResolveContext& ctx, std::string& err) {
            V value{};
            return FieldCodec<V>::Read(j, value, ctx, err);
        };
        op.invoke = [fn](Component& c, const Json* arg, const ResolveContext& ctx,
                         std::string& err) {
            // The comma sets the message and then makes the return value false. A null pointer
            // means that no argument was given, which differs from a JSON null that the codec gets
            // to judge.
            if (!arg) return err = "needs an argument", false;
            V value{};
            if (!FieldCodec<V>::Read(*arg, value, ctx, err)) return false;
            Call<R>([&] { return (static_cast<T&>(c).*fn)(std::move(value)); }, c);
            return true;
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    // Two or more arguments come as one list of values, each read like a field.
    template <class R, class C, class A1, class A2, class... More>
    TypeBuilder& Operation(const char* name, R (C::*fn)(A1, A2, More...)) {
        // Naming A1 and A2 ahead of the pack makes this overload need at least two parameters, so
        // it does not compete with the ones for none or one.
        static_assert(std::is_base_of_v<C, T>);
        using Values = std::tuple<std::decay_t<A1>, std::decay_t<A2>, std::decay_t<More>...>;
        OperationInfo op;
        op.name = name;
        op.argKinds = {FieldCodec<std::decay_t<A1>>::Kind(), FieldCodec<std::decay_t<A2>>::Kind(),
                       FieldCodec<std::decay_t<More>>::Kind()...};
        // Uses the same ReadAll as the call below, so the check and the run accept the same lists.
        op.checkArg = [](const Json& j, const ResolveContext& ctx, std::string& err) {
            Values values;
            return ReadAll(j, values, ctx, err);
        };
        op.invoke = [fn](Component& c, const Json* args, const ResolveContext& ctx,
                         std::string& err) {
            if (!args) return err = "needs its arguments", false;
            Values values;
            if (!ReadAll(*args, values, ctx, err)) return false;
            Call<R>(
                [&] {
                    // Spreads the tuple into separate parameters, moving each value out of it; the
                    // tuple is not used again afterwards.
                    return std::apply(
                        [&](auto&&... v) { return (static_cast<T&>(c).*fn)(std::move(v)...); },
                        values);
                },
                c);
            return true;
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

    // Takes over the fields and operations registered for base type B.
    template <class B>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<B, T>);
        // Only notes the base type. Its entries are copied later by TypeRegistry::Resolve, since
        // the base may not be registered yet at this point.
        info_.base = typeid(B);
        return *this;
    }

private:
    template <class Tuple>
    static bool ReadAll(const Json& j, Tuple& values, const ResolveContext& ctx, std::string& err) {
        constexpr size_t n = std::tuple_size_v<Tuple>;
        // The count must match exactly: for three parameters, [1, 2] fails with "expected a list
        // of 3 values". Testing it first also keeps every j[I] in ReadOne within the list.
        if (!j.is_array() || j.size() != n)
            return err = "expected a list of " + std::to_string(n) + " values", false;
        return ReadEach(j, values, ctx, err, std::make_index_sequence<n>{});
    }

    template <class Tuple, size_t... I>
    static bool ReadEach(const Json& j, Tuple& values, const ResolveContext& ctx, std::string& err,
                         std::index_sequence<I...>) {
        // The fold over && reads from left to right and stops at the first failure, so `err`
        // describes the first bad value.
        return (ReadOne<I>(j, values, ctx, err) && ...);
    }

    template <size_t I, class Tuple>
    static bool ReadOne(const Json& j, Tuple& values, const ResolveContext& ctx, std::string& err) {
        using V = std::tuple_element_t<I, Tuple>;
        static_assert(FieldCodec<V>::supported, "no scene-file form for this argument");
        if (FieldCodec<V>::Read(j[I], std::get<I>(values), ctx, err)) return true;
        // Positions are reported from 1, so a failure at I = 1 reads "value 2: " followed by the
        // codec's own message.
        err = "value " + std::to_string(I + 1) + ": " + err;
        return false;
    }

    template <class R, class F>
    static void Call(F&& f, Component& c) {
        // Calling a coroutine only creates the Routine, so it is handed to StartRoutine to be run.
        // The cast is unchecked: an operation that returns a Routine has to belong to a Behaviour.
        // Other return values are dropped.
        if constexpr (std::is_same_v<R, Routine>) {
            auto& b = static_cast<Behaviour&>(c);
            b.StartRoutine(f());
        } else {
            f();
        }
    }

    TypeInfo& info_;
};

}  // namespace hw
