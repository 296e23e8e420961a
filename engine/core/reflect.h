#pragma once
// Components declare their fields and operations once; scene files, prefabs, instantiate (copy),
// buttons and animation events all go through these descriptions.
//
//   class Spinner : public tw::Behaviour {
//       TW_COMPONENT(Spinner)
//   public:
//       float speed = 90;
//       tw::NodeRef target;
//       void Spin();
//       static void describe(tw::TypeBuilder<Spinner>& t) {
//           t.field("speed", &Spinner::speed).field("target", &Spinner::target).op("Spin", &Spinner::Spin);
//           t.op("Load", &Spinner::Load).naming("scene");  // its text argument names a scene
//           t.uses([](const Spinner& s, std::vector<tw::NameRef>& out) {  // names the code itself uses
//               out.push_back({"state", "Spinning", s.target ? s.target->get<tw::Animator>() : nullptr});
//           });
//       }
//   };
//   TW_REGISTER(Spinner)                  // in the .cpp; name in files: "Spinner"
//   TW_REGISTER_AS(Menu, "Menu")          // a chosen name; TypeRegistry::addName gives a type more names
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/handle.h"

namespace tw {

class Component;
class Node;

// Names of assets, kept apart from plain text so the asset check can verify them.
struct SpriteName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SpriteName&) const = default;
};
struct SoundName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SoundName&) const = default;
};
struct ControllerName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const ControllerName&) const = default;
};

// What the loader offers a field while it reads a file.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual void error(const std::string& message) = 0;
    // Node paths are resolved once the whole file is built; assign gets nullptr when unresolved.
    virtual void deferNode(const std::string& path, std::function<void(Node*)> assign) = 0;
    virtual void checkAsset(const std::string& kind, const std::string& name) = 0;  // "sprite", "sound", ...
    // A binding calls operation op on the node at targetPath (a path like deferNode's), on its first component
    // of type component, or on the first component that has op when component is empty. The asset check
    // reports bindings whose operation does not exist.
    virtual void checkOperation(const std::string& /*targetPath*/, const std::string& /*component*/,
                                const std::string& /*op*/) {}
    // A text that names a scene, sound or animator state (see NameRef); the asset check verifies it.
    virtual void checkName(const std::string& /*kind*/, const std::string& /*name*/, const Component* /*on*/) {}
};

// Maps nodes of an original subtree to their copies during instantiate; outside nodes map to themselves.
using CloneMap = std::function<Node*(Node*)>;

// An operation's argument. A node argument is written as a path; a binding loaded from a file holds the node
// it resolved to (NodeRef), a call from code or an animation event passes the path itself.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, NodeRef>;
std::string describeArg(const OpArg& a);
// Whether an argument can be passed to an operation whose argument is of kind ("" takes anything).
bool argFits(const std::string& kind, const OpArg& arg);

struct TypeInfo;
// Whether a component offers a field or an operation. One type may serve several kinds of node (a game
// class registered for five games) and offer some members on only some of them; empty: always offered.
using OfferedOn = std::function<bool(const Component&)>;

struct FieldInfo {
    std::string name;
    std::string kind;  // "float", "node", "list of sprite", ...
    const TypeInfo& (*componentType)() = nullptr;  // what a "component" field refers to
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<void(const Component& src, Component& dst, const CloneMap& map)> copy;
    // The value as a file would write it (a node as its path); stays null for a kind that cannot say.
    std::function<void(const Component&, nlohmann::json& out)> save;
    OfferedOn offered;
};

struct OpInfo {
    std::string name;
    std::string argKind;  // "", "bool", "int", "float", "text", "node"
    std::function<void(Component&, const OpArg&)> call;
    OfferedOn offered;
    std::string argNames;  // what a text argument names: "scene", "sound", "state", "parameter" or "" (NameRef)
};

// A name that code or a file uses: kind "scene" (a scene of the build list), "sound" (one of the game's sound
// manager names), "state" or "parameter" (of the controller of the animator on).
struct NameRef {
    std::string kind;
    std::string name;
    const Component* on = nullptr;
};
// The names a component's code uses, declared beside its fields so that the asset check can verify them.
using NameUses = std::function<void(const Component&, std::vector<NameRef>&)>;

struct TypeInfo {
    std::string name;                // the first of names
    std::vector<std::string> names;  // every name files may use for this type (TypeRegistry::addName)
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<NameUses> uses;
    const TypeInfo* base = nullptr;
    bool isBase(const TypeInfo& other) const;
    bool hasName(std::string_view n) const;
    // Members of this type or its bases, offered or not; offeredField/offeredOp ask for one component.
    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    // Every field of this type and its bases, base first.
    void forEachField(const std::function<void(const FieldInfo&)>& f) const;
    // The names c's code uses, by this type and its bases.
    std::vector<NameRef> namesUsed(const Component& c) const;
};

// The field or operation n as c offers it; nullptr when its type has none or does not offer it on c.
const FieldInfo* offeredField(const Component& c, std::string_view n);
const OpInfo* offeredOp(const Component& c, std::string_view n);

class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(TypeInfo* info);
    // One more name for a registered type: find answers it, all() still lists the type once. A name that is
    // already taken is refused with a log line.
    bool addName(const TypeInfo& info, std::string name);
    const TypeInfo* find(std::string_view name) const;  // by any of its names
    std::vector<const TypeInfo*> all() const;           // each type once, in registration order

    // Asked when a file places a component by `usedName` on a node; a non-empty answer is an authoring error
    // the loader reports. The engine knows nothing of what a name means for a node; the game installs this.
    using PlacementCheck = std::function<std::string(const TypeInfo&, std::string_view usedName, const Node&)>;
    void setPlacementCheck(PlacementCheck check) { placementCheck_ = std::move(check); }
    const PlacementCheck& placementCheck() const { return placementCheck_; }
    std::string checkPlacement(const TypeInfo& type, std::string_view usedName, const Node& node) const;

private:
    std::vector<TypeInfo*> types_;
    std::vector<std::pair<std::string, TypeInfo*>> byName_;  // sorted by name
    PlacementCheck placementCheck_;
};

// Every registered type with its fields (kind and default value) and operations, sorted by name: what a
// scene author may write. Stable text, one type a block.
std::string describeTypes();

// Copies every described field from src to dst (same type), re-targeting node references through map.
void copyFields(const Component& src, Component& dst, const CloneMap& map);

// Calls an operation by name on a component; logs and returns false when it has none or the argument does not fit.
bool callOperation(Component& c, std::string_view op, const OpArg& arg);

}  // namespace tw

#define TW_COMPONENT(Class)                                    \
public:                                                        \
    static const ::tw::TypeInfo& staticType();                 \
                                                               \
private:

namespace tw {
// Declared here, defined in reflect_builder.h (which the registering .cpp includes), so headers stay light.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class M>
    TypeBuilder& field(const char* name, M T::*member);
    // A field kept in a member struct, under its flat name in files:
    //   t.field("progressTime", &Tool::targets, &ToolTargets::progressTime)
    template <class S, class M>
    TypeBuilder& field(const char* name, S T::*group, M S::*member);
    template <class R>
    TypeBuilder& op(const char* name, R (T::*fn)());
    template <class R, class A>
    TypeBuilder& op(const char* name, R (T::*fn)(A));
    template <class B>
    TypeBuilder& base();
    // Fields and operations that `describe` adds are offered only on components where `offered` holds.
    TypeBuilder& offeredWhen(OfferedOn offered, const std::function<void(TypeBuilder&)>& describe);
    // The last operation's text argument names a scene, sound or state: .op("LoadScene", ...).naming("scene").
    TypeBuilder& naming(const char* kind);
    // Names the code uses: f(const T&, std::vector<NameRef>&) adds them (scenes it loads, sounds it plays,
    // states it plays on its animators).
    template <class F>
    TypeBuilder& uses(F f);
    TypeInfo& info() { return info_; }

private:
    template <class M, class Get>
    TypeBuilder& addField(const char* name, Get get);
    TypeInfo& info_;
};
}  // namespace tw
