/*
 * Turns a component's describe function into a TypeInfo record. The registering macro defines
 * staticType, whose first call runs makeTypeInfo: it creates the record, lets describe fill it
 * through a TypeBuilder, then adds it to the registry. A described field becomes type-erased
 * closures that forward to the FieldCodec of its member type, and a described operation becomes a
 * closure that converts the argument before calling the method. These closures downcast without a
 * check, so they must be given a component of the type that described them or of one derived from
 * it.
 */
#pragma once
// Definitions behind TypeBuilder and the TW_REGISTER macros; include from the .cpp that registers a type.
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace tw {

// Left undefined, so a field of a type with no codec fails to compile. A codec needs kind, load
// and copy; save may be missing, and kindName() replaces kind where the text has to be built.
// Enable lets one specialisation cover a family of types, such as the enums.
template <class M, class Enable = void>
struct FieldCodec;

namespace detail {
inline bool isNumber(const nlohmann::json& j) { return j.is_number(); }
std::string jsonBrief(const nlohmann::json& j);
// The shortest decimal that reads back as the same float, so 0.92f is written 0.92.
double shortFloat(double v);
nlohmann::json nodePath(const Node* n);  // the node's path, null for none
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr const char* kind = "bool";
    static void load(bool& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<int>() != 0;
        else ctx.error("expected true or false, got " + detail::jsonBrief(j));
    }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
    static void save(const bool& v, nlohmann::json& j) { j = v; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
    static constexpr const char* kind = std::is_integral_v<M> ? "int" : "float";
    static void load(M& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number()) return ctx.error(std::string("expected a number, got ") + detail::jsonBrief(j));
        if constexpr (std::is_integral_v<M>) {
            // A float field takes 3, but an int field refuses 3.0, as the JSON library keeps
            // numbers written with a decimal point apart from integers.
            if (!j.is_number_integer()) return ctx.error("expected a whole number, got " + detail::jsonBrief(j));
        }
        v = j.get<M>();
    }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
    static void save(const M& v, nlohmann::json& j) {
        if constexpr (std::is_floating_point_v<M>) j = detail::shortFloat(double(v));
        else j = v;
    }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static constexpr const char* kind = "int";
    static void load(M& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) return ctx.error("expected a whole number, got " + detail::jsonBrief(j));
        // The number itself is stored, so renumbering the enumerators changes what existing files
        // mean.
        v = static_cast<M>(j.get<int>());
    }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
    static void save(const M& v, nlohmann::json& j) { j = int(v); }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kind = "text";
    static void load(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else ctx.error("expected a text, got " + detail::jsonBrief(j));
    }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
    static void save(const std::string& v, nlohmann::json& j) { j = v; }
};

// Kind must be a string literal, since it is joined to its neighbours in the error text. null and
// "" both mean no asset and skip the check; other names are stored before checkAsset sees them,
// whatever it reports.
#define TW_ASSET_CODEC(Type, Kind)                                                        \
    template <>                                                                           \
    struct FieldCodec<Type> {                                                             \
        static constexpr const char* kind = Kind;                                         \
        static void load(Type& v, const nlohmann::json& j, LoadContext& ctx) {            \
            if (j.is_null()) { v.name.clear(); return; }                                  \
            if (!j.is_string()) return ctx.error("expected a " Kind " name, got " + detail::jsonBrief(j)); \
            v.name = j.get<std::string>();                                                \
            if (!v.name.empty()) ctx.checkAsset(Kind, v.name);                            \
        }                                                                                 \
        static void copy(const Type& s, Type& d, const CloneMap&) { d = s; }              \
        static void save(const Type& v, nlohmann::json& j) { j = v.name; }                \
    };
TW_ASSET_CODEC(SpriteName, "sprite")
TW_ASSET_CODEC(SoundName, "sound")
TW_ASSET_CODEC(ControllerName, "controller")
#undef TW_ASSET_CODEC

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kind = "vec2";
    static void load(Vec2& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return ctx.error("expected [x, y], got " + detail::jsonBrief(j));
        v = {j[0].get<float>(), j[1].get<float>()};
    }
    static void copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
    static void save(const Vec2& v, nlohmann::json& j) { j = {detail::shortFloat(v.x), detail::shortFloat(v.y)}; }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kind = "vec3";
    static void load(Vec3& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3))
            return ctx.error("expected [x, y, z], got " + detail::jsonBrief(j));
        for (auto& e : j)
            if (!e.is_number()) return ctx.error("expected [x, y, z], got " + detail::jsonBrief(j));
        // Two numbers are enough: [3, 4] is read as (3, 4, 0).
        v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    }
    static void copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
    static void save(const Vec3& v, nlohmann::json& j) {
        j = {detail::shortFloat(v.x), detail::shortFloat(v.y), detail::shortFloat(v.z)};
    }
};

Color parseColor(const nlohmann::json& j, bool& ok);
std::string colorText(const Color& c);  // "#rrggbbaa"

template <>
struct FieldCodec<Color> {
    static constexpr const char* kind = "color";
    static void load(Color& v, const nlohmann::json& j, LoadContext& ctx) {
        bool ok = false;
        Color c = parseColor(j, ok);
        if (!ok) return ctx.error("expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]), got " +
                                  detail::jsonBrief(j));
        v = c;
    }
    static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
    static void save(const Color& v, nlohmann::json& j) { j = colorText(v); }
};

template <>
struct FieldCodec<NodeRef> {
    static constexpr const char* kind = "node";
    static void load(NodeRef& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) { v = NodeRef(); return; }
        if (!j.is_string()) return ctx.error("expected a node path, got " + detail::jsonBrief(j));
        // The closure runs after the whole file is built and writes through a reference to the
        // field, so the component must not move or be destroyed before then, nor may a list
        // holding the field be resized.
        ctx.deferNode(j.get<std::string>(), [&v](Node* n) { v = NodeRef(n); });
    }
    static void copy(const NodeRef& s, NodeRef& d, const CloneMap& map) { d = NodeRef(map(s.get())); }
    static void save(const NodeRef& v, nlohmann::json& j) { j = detail::nodePath(v.get()); }
};

template <class C>
struct FieldCodec<Ref<C>> {
    static constexpr const char* kind = "component";
    static void load(Ref<C>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) { v = Ref<C>(); return; }
        if (!j.is_string()) return ctx.error("expected a node path, got " + detail::jsonBrief(j));
        std::string path = j.get<std::string>();
        // ctx is held by reference as well, so it must live until the deferred paths are resolved.
        ctx.deferNode(path, [&v, &ctx, path](Node* n) {
            if (!n) return;
            C* c = n->template get<C>();
            if (!c) ctx.error("node '" + path + "' has no " + C::staticType().name);
            v = Ref<C>(c);
        });
    }
    static void copy(const Ref<C>& s, Ref<C>& d, const CloneMap& map) {
        C* src = s.get();
        if (!src) { d = Ref<C>(); return; }
        Node* target = map(&src->node());
        // The node maps to itself when it lies outside the copied subtree; the reference then
        // stays on the original component.
        if (target == &src->node()) { d = s; return; }
        // Same position among the copied node's components of this type.
        auto originals = src->node().template getAll<C>();
        auto copies = target->template getAll<C>();
        // A node can hold several components of type C: if src is originals[1], the copy refers to
        // copies[1]. This needs the copied node to have its components already, in the same order.
        for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
            if (originals[i] == src) { d = Ref<C>(copies[i]); return; }
        d = Ref<C>();
    }
    static void save(const Ref<C>& v, nlohmann::json& j) {
        C* c = v.get();
        j = detail::nodePath(c ? &c->node() : nullptr);
    }
};

namespace detail {
template <class C, class V>
concept Saves = requires(const V& v, nlohmann::json& j) { C::save(v, j); };
// The component type that a reference field (or a list of them) points to, read when it is shown: a type may
// refer to its own kind, so it cannot be asked while it registers.
template <class M>
struct RefTarget {
    static constexpr const TypeInfo& (*get)() = nullptr;
};
template <class C>
struct RefTarget<Ref<C>> {
    static constexpr const TypeInfo& (*get)() = &C::staticType;
};
template <class E>
struct RefTarget<std::vector<E>> : RefTarget<E> {};
template <class M>
const char* kindOf() {
    // Prefers kindName(), because a list's kind includes that of its elements; its plain kind
    // would say just "list".
    if constexpr (requires { FieldCodec<M>::kindName(); }) return FieldCodec<M>::kindName();
    else return FieldCodec<M>::kind;
}
}  // namespace detail

template <class E>
struct FieldCodec<std::vector<E>> {
    // A function, not a static member: types register during static initialisation, in any order.
    static const char* kindName() {
        // The static string keeps the returned pointer valid. Nested lists work too: a list of
        // lists of SpriteName gives "list of list of sprite".
        static const std::string name = std::string("list of ") + detail::kindOf<E>();
        return name.c_str();
    }
    static constexpr const char* kind = "list";
    static void load(std::vector<E>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) return ctx.error("expected a list, got " + detail::jsonBrief(j));
        v.clear();
        // Sized once before the elements load, since node elements leave deferred closures that
        // point at their slots. Clearing first gives every slot a default value, and a bad element
        // keeps its slot, so later ones do not shift.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<E>::load(v[i], j[i], ctx);
    }
    static void copy(const std::vector<E>& s, std::vector<E>& d, const CloneMap& map) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<E>::copy(s[i], d[i], map);
    }
    static void save(const std::vector<E>& v, nlohmann::json& j) {
        j = nlohmann::json::array();
        for (auto& e : v) {
            nlohmann::json x;
            if constexpr (detail::Saves<FieldCodec<E>, E>) FieldCodec<E>::save(e, x);
            j.push_back(std::move(x));
        }
    }
};

// get(t) reaches the field's value in a T, const or not.
template <class T>
template <class M, class Get>
TypeBuilder<T>& TypeBuilder<T>::addField(const char* name, Get get) {
    FieldInfo f;
    f.name = name;
    f.kind = detail::kindOf<M>();
    f.componentType = detail::RefTarget<M>::get;
    f.load = [get](Component& c, const nlohmann::json& j, LoadContext& ctx) {
        FieldCodec<M>::load(get(static_cast<T&>(c)), j, ctx);
    };
    f.copy = [get](const Component& s, Component& d, const CloneMap& map) {
        FieldCodec<M>::copy(get(static_cast<const T&>(s)), get(static_cast<T&>(d)), map);
    };
    if constexpr (detail::Saves<FieldCodec<M>, M>)
        f.save = [get](const Component& c, nlohmann::json& out) {
            FieldCodec<M>::save(get(static_cast<const T&>(c)), out);
        };
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::field(const char* name, M T::*member) {
    // auto& takes a const or a non-const T and gives a matching reference, so one getter serves
    // load, copy and save. M is named explicitly because addField cannot deduce it.
    return addField<M>(name, [member](auto& t) -> auto& { return t.*member; });
}

template <class T>
template <class S, class M>
TypeBuilder<T>& TypeBuilder<T>::field(const char* name, S T::*group, M S::*member) {
    return addField<M>(name, [group, member](auto& t) -> auto& { return (t.*group).*member; });
}

namespace detail {
template <class A>
bool convertArg(const OpArg& arg, A& out) {
    using D = std::decay_t<A>;
    // bool must be tested before the integers, as is_integral_v<bool> is true; otherwise a bool
    // argument would be refused for a bool parameter.
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) { out = *b; return true; }
        if (auto* i = std::get_if<int>(&arg)) { out = *i != 0; return true; }
    } else if constexpr (std::is_integral_v<D>) {
        if (auto* i = std::get_if<int>(&arg)) { out = D(*i); return true; }
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&arg)) { out = D(*f); return true; }
        if (auto* i = std::get_if<int>(&arg)) { out = D(*i); return true; }
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) { out = *s; return true; }
    }
    // Reached on a mismatch, such as a float for an int parameter: 2.0 is not narrowed to 2. out
    // is then untouched.
    return false;
}
// A node argument: nothing or "" is no node (nullptr); a path is looked up from the scene root; a path that
// names no node, or a node that is gone, is logged by the caller and the operation is not called.
bool resolveNodeArg(const Component& c, const OpArg& arg, Node*& out, std::string& why);

template <class A>
constexpr const char* argKind() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, Node*>) return "node";
    else if constexpr (std::is_same_v<D, bool>) return "bool";
    else if constexpr (std::is_integral_v<D>) return "int";
    else if constexpr (std::is_floating_point_v<D>) return "float";
    else return "text";
}
}  // namespace detail

template <class T>
template <class R>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name, R (T::*fn)()) {
    // An empty kind tells argFits to take anything, and the closure drops the argument. The two {}
    // fill offered and argNames by position, so OpInfo's member order matters here.
    info_.ops.push_back({name, "", [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }, {}, {}});
    return *this;
}

template <class T>
template <class R, class A>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name, R (T::*fn)(A)) {
    std::string opName = name;
    // Nodes are handled apart because a path is looked up in the component's world, which
    // convertArg is not given.
    if constexpr (std::is_same_v<std::decay_t<A>, Node*>) {
        info_.ops.push_back({name,
                             "node",
                             [fn, opName](Component& c, const OpArg& arg) {
                                 Node* target = nullptr;
                                 std::string why;
                                 if (!detail::resolveNodeArg(c, arg, target, why)) {
                                     log::error("Operation '", opName, "' on ", c.typeName(), " '", c.node().path(),
                                                "': ", why, "; nothing done");
                                     return;
                                 }
                                 (static_cast<T&>(c).*fn)(target);
                             },
                             {},
                             {}});
        return *this;
    }
    info_.ops.push_back({name,
                         detail::argKind<A>(),
                         [fn, opName](Component& c, const OpArg& arg) {
                             // A parameter such as const std::string& needs an object to refer to.
                             // This one ends with the call, so a method that keeps the text must
                             // copy it.
                             std::decay_t<A> value{};
                             if (!detail::convertArg(arg, value)) {
                                 log::error("Operation '", opName, "' on ", c.typeName(), " needs a ",
                                            detail::argKind<A>(), " argument, got ", describeArg(arg));
                                 return;
                             }
                             (static_cast<T&>(c).*fn)(value);
                         },
                         {},
                         {}});
    return *this;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
    static_assert(std::is_base_of_v<B, T>);
    // Calling staticType builds and registers B first if that has not happened yet, so a base is
    // registered before the types derived from it, whatever order the .cpp files initialise in.
    info_.base = &B::staticType();
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::offeredWhen(OfferedOn offered, const std::function<void(TypeBuilder&)>& describe) {
    // Relies on the builder only appending: with 3 fields before describe and 5 after, fields 3
    // and 4 get the condition. It replaces any condition set inside describe, so nested calls do
    // not combine. Names added by uses are not tied to it.
    size_t fields = info_.fields.size(), ops = info_.ops.size();
    describe(*this);
    for (size_t i = fields; i < info_.fields.size(); ++i) info_.fields[i].offered = offered;
    for (size_t i = ops; i < info_.ops.size(); ++i) info_.ops[i].offered = offered;
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::naming(const char* kind) {
    // Applies to the operation added last, so it must directly follow op; before any operation it
    // does nothing.
    if (!info_.ops.empty()) info_.ops.back().argNames = kind;
    return *this;
}

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::uses(F f) {
    info_.uses.push_back([f](const Component& c, std::vector<NameRef>& out) { f(static_cast<const T&>(c), out); });
    return *this;
}

template <class T>
TypeInfo* makeTypeInfo(const char* name) {
    auto* info = new TypeInfo;  // lives for the whole program, like the type itself
    info->name = name;
    info->type = typeid(T);
    // An abstract type cannot be built, so create stays empty and callers must test it, as
    // describeTypes does.
    if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> b(*info);
    T::describe(b);
    // Added only once describe has filled the record. If the name is taken, the record is still
    // returned, so staticType keeps working for that type.
    TypeRegistry::instance().add(info);
    return info;
}

}  // namespace tw

// The record is built on the first staticType call, which may come from a derived type's base() or
// from the namespace-scope reference. That reference forces the call at start-up, so a type can be
// named in files even if no code mentions it. __COUNTER__ gives each registration in a .cpp its
// own variable.
#define TW_REGISTER_AS(Class, Name)                                             \
    const ::tw::TypeInfo& Class::staticType() {                                 \
        static const ::tw::TypeInfo* info = ::tw::makeTypeInfo<Class>(Name);    \
        return *info;                                                           \
    }                                                                           \
    namespace {                                                                 \
    [[maybe_unused]] const ::tw::TypeInfo& TW_CONCAT(twReg_, __COUNTER__) = Class::staticType(); \
    }
#define TW_CONCAT_(a, b) a##b
// The extra layer expands __COUNTER__ first; pasting directly with ## would give the same name,
// twReg___COUNTER__, every time.
#define TW_CONCAT(a, b) TW_CONCAT_(a, b)
// The name in files is Class as it is spelled in the macro call, including any namespace prefix.
#define TW_REGISTER(Class) TW_REGISTER_AS(Class, #Class)
