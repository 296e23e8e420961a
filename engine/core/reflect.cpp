/*
 * Reads the type records that TypeBuilder fills, and turns values into text and back. TypeRegistry
 * lists a registered record once and indexes it under its names in a sorted vector; lookups by
 * member name walk from a type up its base chain. Running an operation goes from the component's
 * record through offeredOp to the stored closure, and copying goes through the fields' copy
 * closures. Records are held by plain pointer, so they must live as long as the registry is used.
 */
#include "engine/core/reflect_builder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/core/node.h"

#include "engine/core/world.h"

namespace tw {

std::string describeArg(const OpArg& a) {
    struct V {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const NodeRef& n) const {
            return n ? "node '" + n->path() + "'" : std::string("a node that is gone");
        }
    };
    return std::visit(V{}, a);
}

// Must agree with convertArg and resolveNodeArg, which do the conversion when the operation runs:
// an int passes for a bool or a float, but a float passes for neither an int nor a bool.
bool argFits(const std::string& kind, const OpArg& arg) {
    if (kind.empty()) return true;  // the operation ignores its argument
    if (kind == "bool") return std::holds_alternative<bool>(arg) || std::holds_alternative<int>(arg);
    if (kind == "int") return std::holds_alternative<int>(arg);
    if (kind == "float") return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
    // No argument passes no node (nullptr).
    if (kind == "node")
        return std::holds_alternative<std::string>(arg) || std::holds_alternative<NodeRef>(arg) ||
               std::holds_alternative<std::monostate>(arg);
    return std::holds_alternative<std::string>(arg);
}

namespace detail {
// A true result can come with a null out, meaning that no node was asked for, so callers must test
// the result and not the pointer. why is written only on failure.
bool resolveNodeArg(const Component& c, const OpArg& arg, Node*& out, std::string& why) {
    out = nullptr;
    if (std::holds_alternative<std::monostate>(arg)) return true;
    if (auto* ref = std::get_if<NodeRef>(&arg)) {
        // A NodeRef that yields null is a failure, unlike no argument or an empty path, which ask
        // for no node.
        out = ref->get();
        if (!out) why = "its node is gone";
        return out != nullptr;
    }
    auto* path = std::get_if<std::string>(&arg);
    if (!path) {
        why = "needs a node argument, got " + describeArg(arg);
        return false;
    }
    if (path->empty()) return true;
    out = c.world().findQuiet(*path);
    if (!out) why = "no node '" + *path + "' in scene '" + c.world().activeSceneName() + "'";
    return out != nullptr;
}
}  // namespace detail

namespace detail {
namespace {
// Writes at most `budget` characters of j, never descending deeper than a few levels: a hostile file can
// nest thousands of arrays, and a full dump would recurse through all of them.
void brief(const nlohmann::json& j, std::string& out, size_t budget, int depth) {
    if (out.size() >= budget) return;
    if (j.is_array() || j.is_object()) {
        // [[[[1]]]] comes out as [[[[...]]]]: three levels are opened and the fourth is only
        // marked.
        if (depth >= 3) {
            out += j.is_array() ? "[...]" : "{...}";
            return;
        }
        out += j.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() < budget; ++it) {
            if (!first) out += ", ";
            first = false;
            if (j.is_object()) out += nlohmann::json(it.key()).dump() + ": ";
            brief(*it, out, budget, depth + 1);
        }
        out += j.is_array() ? ']' : '}';
        return;
    }
    out += j.dump();
}
}  // namespace

std::string jsonBrief(const nlohmann::json& j) {
    std::string s;
    // The 64 must stay above the 60 tested below: brief skips elements only once 64 characters are
    // out, so a text that lost some is longer than 60 and ends in dots. The cut keeps 57
    // characters plus 3 dots, 60 in all.
    brief(j, s, 64, 0);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

double shortFloat(double v) {
    char buf[32];
    // Widening 0.92f to double gives about 0.92000002. The shortest text for the float is "0.92",
    // and reading that text as a double gives the value that prints as 0.92.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, float(v));
    if (ec != std::errc()) return v;
    double d = v;
    std::from_chars(buf, end, d);
    return d;
}

nlohmann::json nodePath(const Node* n) { return n ? nlohmann::json(n->path()) : nlohmann::json(); }
}  // namespace detail

std::string colorText(const Color& c) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, written 80. The clamp
    // keeps a channel within two hex digits, which the ten bytes below rely on: '#', eight digits
    // and the terminator.
    auto byte = [](float f) { return unsigned(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

Color parseColor(const nlohmann::json& j, bool& ok) {
    ok = false;
    Color c;
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return c;
        if (s[0] != '#') return c;
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            unsigned x = 0;
            for (int k = 0; k < 2; ++k) {
                // Pair i starts at 1 + 2i, past the '#': for "#ff8000" and i = 1 the digits are
                // '8' and '0', giving 8 * 16 + 0 = 128.
                char ch = s[1 + i * 2 + k];
                int d = (ch >= '0' && ch <= '9') ? ch - '0'
                        : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                        : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                                   : -1;
                if (d < 0) return c;
                x = x * 16 + unsigned(d);
            }
            v[i] = x;
        }
        c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        ok = true;
        return c;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return c;
            v[i] = j[i].get<float>();
        }
        ok = true;
        return {v[0], v[1], v[2], v[3]};
    }
    return c;
}

bool TypeInfo::isBase(const TypeInfo& other) const {
    // Starts at this, so a type counts as its own base. Comparing addresses is enough because
    // staticType keeps one record per type.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::hasName(std::string_view n) const {
    for (auto& x : names)
        if (x == n) return true;
    return false;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // Going from the type itself upward makes a derived field hide a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

void TypeInfo::forEachField(const std::function<void(const FieldInfo&)>& f) const {
    // Unlike field(), this also visits a base field that a derived one hides, so copyFields copies
    // both.
    if (base) base->forEachField(f);
    for (auto& x : fields) f(x);
}

const FieldInfo* offeredField(const Component& c, std::string_view n) {
    const FieldInfo* f = c.typeInfo().field(n);
    // Only the nearest declaration is asked: if it is not offered on c, a base field of the same
    // name is not tried.
    return f && (!f->offered || f->offered(c)) ? f : nullptr;
}

const OpInfo* offeredOp(const Component& c, std::string_view n) {
    const OpInfo* o = c.typeInfo().op(n);
    return o && (!o->offered || o->offered(c)) ? o : nullptr;
}

std::vector<NameRef> TypeInfo::namesUsed(const Component& c) const {
    std::vector<NameRef> out;
    if (base) out = base->namesUsed(c);
    for (auto& u : uses) u(c, out);
    return out;
}

// A local static is created on first use, so registrations that run during static initialisation
// find it ready whatever the order of the .cpp files.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::add(TypeInfo* info) {
    std::string name = info->name;
    // addName below puts the name back as the first entry. When the name is taken, the record
    // stays out of the registry with no names.
    info->names.clear();
    if (find(name)) {
        std::fprintf(stderr, "component type '%s' registered twice\n", name.c_str());
        return;
    }
    // Must come before addName, which refuses a type that is not in types_.
    types_.push_back(info);
    addName(*info, name);
}

bool TypeRegistry::addName(const TypeInfo& type, std::string name) {
    auto mine = std::find(types_.begin(), types_.end(), &type);
    if (mine == types_.end()) {
        std::fprintf(stderr, "component name '%s': '%s' is not registered\n", name.c_str(), type.name.c_str());
        return false;
    }
    TypeInfo& info = **mine;
    // One search serves two uses: it finds a duplicate, or the place where inserting keeps byName_
    // sorted, as find needs.
    auto at = std::lower_bound(byName_.begin(), byName_.end(), name,
                               [](const auto& entry, const std::string& n) { return entry.first < n; });
    if (at != byName_.end() && at->first == name) {
        if (at->second != &info)
            std::fprintf(stderr, "component name '%s' of '%s' is already taken by '%s'\n", name.c_str(),
                         info.name.c_str(), at->second->name.c_str());
        return at->second == &info;
    }
    info.names.push_back(name);
    byName_.insert(at, {std::move(name), &info});
    return true;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto at = std::lower_bound(byName_.begin(), byName_.end(), name,
                               [](const auto& entry, std::string_view n) { return entry.first < n; });
    return at != byName_.end() && at->first == name ? at->second : nullptr;
}

std::string TypeRegistry::checkPlacement(const TypeInfo& type, std::string_view usedName, const Node& node) const {
    return placementCheck_ ? placementCheck_(type, usedName, node) : std::string();
}

std::vector<const TypeInfo*> TypeRegistry::all() const { return {types_.begin(), types_.end()}; }

std::string describeTypes() {
    std::vector<const TypeInfo*> types = TypeRegistry::instance().all();
    std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
    std::ostringstream out;
    for (const TypeInfo* t : types) {
        out << t->name;
        if (t->base) out << " : " << t->base->name;
        if (!t->create) out << " (abstract)";
        out << "\n";
        for (size_t i = 1; i < t->names.size(); ++i) out << "  also " << t->names[i] << "\n";
        // Default values come from saving the fields of a fresh component; an abstract type has no
        // create, so its fields are listed without values.
        std::unique_ptr<Component> sample = t->create ? t->create() : nullptr;
        std::map<std::string, std::string> fields;  // by name: a derived field hides its base's
        for (const TypeInfo* b = t; b; b = b->base)
            for (auto& f : b->fields) {
                if (fields.count(f.name)) continue;
                std::string line = f.kind;
                if (f.componentType) line += " " + f.componentType().name;
                if (sample && f.save) {
                    nlohmann::json v;
                    f.save(*sample, v);
                    line += " = " + v.dump();
                }
                if (f.offered) line += " (on some nodes only)";
                fields[f.name] = line;
            }
        for (auto& [name, line] : fields) out << "  field " << name << ": " << line << "\n";
        std::map<std::string, std::string> ops;
        for (const TypeInfo* b = t; b; b = b->base)
            for (auto& o : b->ops)
                ops.emplace(o.name, (o.argKind.empty() ? "" : "(" + o.argKind + ")") +
                                        std::string(o.offered ? " (on some nodes only)" : ""));
        for (auto& [name, rest] : ops) out << "  op " << name << rest << "\n";
    }
    return out.str();
}

void copyFields(const Component& src, Component& dst, const CloneMap& map) {
    // Each copy closure casts both components, without a check, to the type that declared the
    // field, so dst must be of src's type. Fields that are not offered on src are copied as well.
    src.typeInfo().forEachField([&](const FieldInfo& f) { f.copy(src, dst, map); });
}

bool callOperation(Component& c, std::string_view op, const OpArg& arg) {
    // An operation that the type has but does not offer on c fails like an unknown name.
    const OpInfo* info = offeredOp(c, op);
    if (!info) {
        log::error("'", c.typeName(), "' on node '", c.node().path(), "' has no operation '", op, "'");
        return false;
    }
    info->call(c, arg);
    return true;
}

}  // namespace tw
