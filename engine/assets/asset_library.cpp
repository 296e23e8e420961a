/*
 * Turns asset names into files under one or more root folders and serves parsed JSON, texts,
 * sprite and font ids, and the ordered list of scenes. Lookups go through find(), which refuses
 * malformed names and tries the roots in order, so an earlier root wins over a later one. JSON
 * results are cached together with their failures, and sprite and font names are remembered as
 * small integer ids into growing lists. The build list joins the build.json of each root into one
 * numbering, while the index of short scene names is built on first use.
 */
#include "engine/assets/asset_library.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/image_size.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/system_fonts.h"
#include "engine/core/log.h"

// Where an install puts the assets, from the binary's folder (CMake passes it for the prefix's layout).
#ifndef TW_INSTALLED_ASSETS
#define TW_INSTALLED_ASSETS "../share/tumbleward/assets"
#endif

namespace tw {
namespace fs = std::filesystem;

namespace {

struct KindInfo {
    const char* folder;
    std::vector<const char*> suffixes;
};

// The table is indexed by the enum's value, so its rows must stay in the order of AssetKind. The
// order of suffixes is the order of preference: an .svg is found before a .png of the same name.
const KindInfo& kindInfo(AssetKind k) {
    static const KindInfo kinds[] = {
        {"scenes", {".scene.json"}},    {"prefabs", {".prefab.json"}},       {"animators", {".controller.json"}},
        {"animations", {".clip.json"}}, {"sprites", {".svg", ".png"}},       {"sounds", {".wav", ".ogg"}},
        {"fonts", {".ttf", ".otf"}},    {"text", {".xml", ".txt", ".json"}},
    };
    return kinds[int(k)];
}

// 32 MiB, and 16 MiB for texts below; readFile refuses anything larger before allocating memory
// for it.
constexpr uintmax_t kMaxJsonBytes = 32u << 20;
constexpr uintmax_t kMaxTextBytes = 16u << 20;
constexpr size_t kMaxJsonDepth = 200;

// Reads at most limit bytes; nullopt when the file cannot be opened or is larger than limit.
std::optional<std::string> readFile(const fs::path& p, uintmax_t limit, std::string* why) {
    // The error_code overload reports a missing or unreadable file through ec instead of throwing.
    std::error_code ec;
    uintmax_t size = fs::file_size(p, ec);
    if (ec) {
        if (why) *why = "cannot read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > limit) {
        if (why) *why = "file too large (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot open";
        return std::nullopt;
    }
    // The buffer is cut to what was really read, so a file that shrank after its size was taken
    // leaves no trailing zero bytes.
    std::string out(size_t(size), '\0');
    in.read(out.data(), std::streamsize(size));
    out.resize(size_t(in.gcount()));
    return out;
}

// Reads just the start of a file, enough for an image header. A file that cannot be opened gives
// an empty string, as gcount() is then 0.
std::string readHead(const fs::path& p, size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string out(n, '\0');
    in.read(out.data(), std::streamsize(n));
    out.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return out;
}

// Deeper documents are refused: the printers and loaders that walk them recurse.
size_t jsonDepth(const nlohmann::json& root) {
    size_t deepest = 0;
    // An explicit stack instead of recursion, so that measuring a very deep document cannot
    // exhaust the call stack. The root counts as 1: [[1]] has depth 3, for the outer list, the
    // inner list and the number.
    std::vector<std::pair<const nlohmann::json*, size_t>> todo{{&root, 1}};
    while (!todo.empty()) {
        auto [j, d] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, d);
        // Past the limit the exact depth no longer matters, so a result above kMaxJsonDepth means
        // "too deep" and not the true depth.
        if (d > kMaxJsonDepth) break;
        if (j->is_structured())
            for (auto& e : *j) todo.emplace_back(&e, d + 1);
    }
    return deepest;
}

// A static inside a function is created on first use, so checks can be registered from static
// initialisers of other files whatever order those run in.
std::vector<AssetLibrary::Check>& checks() {
    static std::vector<AssetLibrary::Check> c;
    return c;
}

}  // namespace

// Returns null and sets error on failure; on success error is left as it was. shown is the name
// put in front of messages, normally a path a person can find. Comments in the JSON are accepted.
std::unique_ptr<nlohmann::json> parseJsonText(const std::string& text, const std::string& shown, std::string& error) {
    try {
        auto doc =
            std::make_unique<nlohmann::json>(nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true));
        if (jsonDepth(*doc) > kMaxJsonDepth) {
            error = shown + ": nested more than " + std::to_string(kMaxJsonDepth) + " deep";
            return nullptr;
        }
        return doc;
    } catch (const nlohmann::json::parse_error& e) {
        // Position as line:column, counted from the byte offset the parser stopped at.
        size_t at = std::min<size_t>(e.byte, text.size());
        // The loop stops before the offending character, so line and col point at it. For "{", a
        // newline, a space and "x" with byte 4, it walks three characters and ends at 2:2, the
        // "x".
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        // The library's message repeats its own position; the text after "column N: " is kept,
        // since line and column are already in front.
        std::string what = e.what();
        if (size_t c = what.find("column"); c != std::string::npos)
            if (size_t colon = what.find(": ", c); colon != std::string::npos) what = what.substr(colon + 2);
        error = shown + ":" + std::to_string(line) + ":" + std::to_string(col) + ": malformed JSON: " + what;
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // e.g. a number too large for any type
        std::string what = e.what();
        // Cuts off the library's bracketed exception id.
        if (size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        error = shown + ": malformed JSON: " + what;
        return nullptr;
    }
}

// The names are also prefixes of the JSON cache keys, so two kinds must not share one.
const char* assetKindName(AssetKind k) {
    switch (k) {
        case AssetKind::Scene:
            return "scene";
        case AssetKind::Prefab:
            return "prefab";
        case AssetKind::Controller:
            return "controller";
        case AssetKind::Clip:
            return "clip";
        case AssetKind::Sprite:
            return "sprite";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Font:
            return "font";
        case AssetKind::Text:
            return "text";
    }
    return "?";
}

// The main root goes first and the layers follow in the order given, which is the search order.
// The default face must be the first font, because id 0 stands for it, and the build list is read
// last because it needs the full set of roots.
AssetLibrary::AssetLibrary(fs::path root, std::vector<fs::path> layers) : roots_{std::move(root)} {
    roots_.insert(roots_.end(), std::make_move_iterator(layers.begin()), std::make_move_iterator(layers.end()));
    fonts_.push_back(fonts::defaultFace());
    loadBuildList();
}

// Leaves the build list unread and logs nothing about it, so sceneCount() is 0 until
// loadBuildList() runs. readBuildList() can be used to collect the errors instead.
AssetLibrary::AssetLibrary(Quiet, std::vector<fs::path> roots) : roots_(std::move(roots)) {
    fonts_.push_back(fonts::defaultFace());
}

AssetLibrary::~AssetLibrary() = default;

// The first match wins: TW_ASSETS if set and not empty, taken as it is without checking that it
// exists; then "assets" beside the binary, beside its parent folder, and in the install layout;
// last the source tree.
fs::path AssetLibrary::defaultRoot() {
    if (const char* env = std::getenv("TW_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Gives the binary's real path on Linux, independent of the working directory. If it fails,
    // the source tree is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        if (fs::is_directory(dir / "assets", ec)) return dir / "assets";
        if (fs::is_directory(dir / ".." / "assets", ec)) return (dir / ".." / "assets").lexically_normal();
        if (fs::is_directory(dir / TW_INSTALLED_ASSETS, ec)) return (dir / TW_INSTALLED_ASSETS).lexically_normal();
    }
    return fs::path(TW_SOURCE_DIR) / "assets";
}

// Keeps names relative and below their folder: "UI/Panel" passes, "/UI", "UI//Panel" and "UI/" do
// not. Two dots are refused anywhere, so "a..b" fails too.
bool AssetLibrary::validName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find("..") != std::string_view::npos) return false;
    // The unsigned cast matters: bytes of UTF-8 text from 0x80 up could be negative as char and
    // would be refused as control characters.
    for (char c : name)
        if (c == '\\' || (unsigned char)c < 0x20 || c == 0x7f) return false;
    // Every segment must be a real name: no "a//b", "./a" or trailing slash.
    size_t start = 0;
    // For "UI/Panel" the parts are "UI" from 0 and "Panel" from 3, where no slash is left and the
    // name is accepted. A trailing slash leaves an empty last part, which fails.
    for (;;) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == ".") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Root order outranks suffix order: a .png in the first root is taken before an .svg in the
// second. A refused name is logged, but a missing file is left to the caller to report.
std::optional<fs::path> AssetLibrary::find(AssetKind kind, std::string_view name) const {
    if (!validName(name)) {
        log::warn("Refused ", assetKindName(kind), " name '", name, "'");
        return std::nullopt;
    }
    const KindInfo& k = kindInfo(kind);
    std::error_code ec;
    for (const fs::path& root : roots_) {
        fs::path base = root / k.folder;
        for (const char* suffix : k.suffixes) {
            fs::path p = base / (std::string(name) + suffix);
            if (fs::is_regular_file(p, ec)) return p;
        }
        // Packaged texts may also be named with their extension.
        if (kind == AssetKind::Text) {
            fs::path p = base / std::string(name);
            if (fs::is_regular_file(p, ec)) return p;
        }
    }
    return std::nullopt;
}

std::vector<std::string> AssetLibrary::list(AssetKind kind) const {
    const KindInfo& k = kindInfo(kind);
    // The set merges a name present in several roots into one entry and returns the names sorted,
    // which sceneFullName relies on for a steady choice.
    std::set<std::string> names;
    for (const fs::path& root : roots_) {
        fs::path base = root / k.folder;
        std::error_code ec;
        if (!fs::is_directory(base, ec)) continue;
        // A folder that fails during the walk ends it for that root without an exception, and the
        // next root is still listed.
        for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            std::string rel = it->path().lexically_relative(base).generic_string();
            for (const char* suffix : k.suffixes) {
                std::string_view sv = suffix;
                // Strictly longer, so a file called just ".svg" yields no empty name;
                // "UI/Panel.svg" becomes "UI/Panel".
                if (rel.size() > sv.size() && rel.compare(rel.size() - sv.size(), sv.size(), sv) == 0) {
                    std::string name = rel.substr(0, rel.size() - sv.size());
                    if (validName(name)) names.insert(name);
                    break;
                }
            }
        }
    }
    return {names.begin(), names.end()};
}

// Uses the first root that contains the file; a relative path starting with ".." lies outside that
// root. A file under none of them is shown with its full path.
std::string AssetLibrary::displayPath(const fs::path& file) const {
    for (const fs::path& root : roots_) {
        fs::path rel = file.lexically_relative(root);
        if (!rel.empty() && !rel.native().starts_with("..")) return rel.generic_string();
    }
    return file.generic_string();
}

// Failures are cached with their message, so a missing or malformed file is not read again on the
// next request. The document belongs to jsonCache_; callers must not delete it.
const nlohmann::json* AssetLibrary::parsedJson(AssetKind kind, std::string_view name, std::string* error) {
    std::string key = std::string(assetKindName(kind)) + ":" + std::string(name);
    auto it = jsonCache_.find(key);
    if (it == jsonCache_.end()) {
        CachedJson entry;
        auto file = find(kind, name);
        if (!file) {
            const KindInfo& k = kindInfo(kind);
            // With no file to name, the message uses the place it would be expected:
            // "prefabs/UI/Panel.prefab.json: missing prefab 'UI/Panel'".
            entry.error = std::string(k.folder) + "/" + std::string(name) + k.suffixes.front() + ": missing " +
                          assetKindName(kind) + " '" + std::string(name) + "'";
        } else {
            std::string shown = displayPath(*file);
            std::string why;
            auto text = readFile(*file, kMaxJsonBytes, &why);
            if (!text) {
                entry.error = shown + ": " + why;
            } else {
                entry.doc = parseJsonText(*text, shown, entry.error);
            }
        }
        it = jsonCache_.emplace(std::move(key), std::move(entry)).first;
    }
    if (error) *error = it->second.error;
    return it->second.doc.get();
}

const nlohmann::json* AssetLibrary::json(AssetKind kind, std::string_view name) {
    // Must be read before parsedJson(), which fills the cache. This way a failure is logged on the
    // first request and not on repeated ones; it is also not logged here if parsedJson() was asked
    // for it earlier.
    bool fresh = jsonCache_.find(std::string(assetKindName(kind)) + ":" + std::string(name)) == jsonCache_.end();
    std::string error;
    const nlohmann::json* doc = parsedJson(kind, name, &error);
    if (!doc && fresh) log::error(error);
    return doc;
}

// Not cached: each call reads the file again.
std::optional<std::string> AssetLibrary::text(std::string_view name) const {
    auto file = find(AssetKind::Text, name);
    if (!file) return std::nullopt;
    std::string why;
    auto out = readFile(*file, kMaxTextBytes, &why);
    if (!out) log::warn(displayPath(*file), ": ", why);
    return out;
}

// 0 means no sprite; other ids are the position in sprites_ plus one. A missing sprite is
// remembered as 0, so its warning appears once.
uint32_t AssetLibrary::spriteId(std::string_view name) {
    if (name.empty()) return 0;
    if (auto it = spriteIds_.find(name); it != spriteIds_.end()) return it->second;
    auto file = find(AssetKind::Sprite, name);
    if (!file) {
        log::warn("Sprite '", name, "' not found under ", displayPath(root() / "sprites"));
        spriteIds_.emplace(std::string(name), 0);
        return 0;
    }
    SpriteInfo info;
    info.name = std::string(name);
    info.file = *file;
    info.svg = file->extension() == ".svg";
    // The size is taken from the start of the file: up to 64 KiB for an SVG, which is text, and 64
    // bytes for a PNG header. If no size is found the sprite is still registered and gets an id.
    auto size = info.svg ? svgSize(readHead(*file, 64 * 1024)) : pngSize(readHead(*file, 64));
    if (size) {
        info.width = size->width;
        info.height = size->height;
    } else {
        log::warn(displayPath(*file), ": no size found in the file");
    }
    sprites_.push_back(std::move(info));
    uint32_t id = uint32_t(sprites_.size());
    spriteIds_.emplace(std::string(name), id);
    return id;
}

// A name that already has a sprite keeps its id and its entry is overwritten, so ids handed out
// earlier now lead to the new file and size.
uint32_t AssetLibrary::addRuntimeSprite(std::string_view name, const std::filesystem::path& file, float width,
                                       float height) {
    if (name.empty()) return 0;
    SpriteInfo info;
    info.name = std::string(name);
    info.file = file;
    info.width = width;
    info.height = height;
    if (auto it = spriteIds_.find(name); it != spriteIds_.end() && it->second != 0) {
        sprites_[it->second - 1] = std::move(info);
        return it->second;
    }
    sprites_.push_back(std::move(info));
    uint32_t id = uint32_t(sprites_.size());
    // insert_or_assign is needed because an earlier failed lookup may have stored 0 for this name,
    // which emplace would leave in place.
    spriteIds_.insert_or_assign(std::string(name), id);
    return id;
}

const SpriteInfo* AssetLibrary::sprite(uint32_t id) const {
    if (id == 0 || id > sprites_.size()) return nullptr;
    return &sprites_[id - 1];
}

// Font ids index fonts_ directly, without the offset sprites use, because slot 0 holds the default
// face. A missing font is stored as 0 and so falls back to it.
uint32_t AssetLibrary::fontId(std::string_view name) {
    if (name.empty() || name == "default") return 0;
    if (auto it = fontIds_.find(name); it != fontIds_.end()) return it->second;
    auto file = find(AssetKind::Font, name);
    uint32_t id = 0;
    if (file) {
        fonts_.push_back(*file);
        id = uint32_t(fonts_.size() - 1);
    } else {
        log::warn("Font '", name, "' not found; using the default font");
    }
    fontIds_.emplace(std::string(name), id);
    return id;
}

// An unknown id gives the default font; fonts_[0] exists because both constructors add it.
fs::path AssetLibrary::fontFile(uint32_t id) const { return id < fonts_.size() ? fonts_[id] : fonts_[0]; }

// Build list.

std::vector<std::string> AssetLibrary::readBuildList(std::vector<std::string>* errors) {
    // Scene numbers run on across the roots: if the first list has 3 scenes, the first scene of
    // the next one is number 3.
    std::vector<std::string> out;
    for (size_t r = 0; r < roots_.size(); ++r) {
        // A layer's list is named by its full path: its scenes come after the ones before it.
        fs::path file = roots_[r] / "build.json";
        appendBuildList(file, r == 0 ? std::string("build.json") : file.generic_string(), out, errors);
    }
    return out;
}

// Appends one file's scenes to out. A file that cannot be used adds an error and leaves out
// unchanged. errors may be null, in which case problems are dropped.
void AssetLibrary::appendBuildList(const fs::path& file, const std::string& label, std::vector<std::string>& out,
                                   std::vector<std::string>* errors) {
    auto fail = [&](const std::string& m) {
        if (errors) errors->push_back(label + ": " + m);
    };
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        fail("missing");
        return;
    }
    std::string why;
    auto text = readFile(file, kMaxJsonBytes, &why);
    if (!text) {
        fail(why);
        return;
    }
    std::string parseError;
    auto parsed = parseJsonText(*text, label, parseError);
    if (!parsed) {
        if (errors) errors->push_back(parseError);
        return;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        fail("expected { \"scenes\": [names] }");
        return;
    }
    const auto& scenes = doc.at("scenes");
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (!scenes[i].is_string()) {
            fail("scenes[" + std::to_string(i) + "]: expected a scene name, got " + scenes[i].dump());
            out.emplace_back();  // keeps the later positions where the file puts them
            continue;
        }
        std::string name = scenes[i].get<std::string>();
        // A duplicate is reported but still appended, so the numbers of the scenes after it do not
        // shift.
        if (std::find(out.begin(), out.end(), name) != out.end()) fail("scene '" + name + "' is listed twice");
        out.push_back(std::move(name));
    }
}

// Reads the list from root() alone, not from the layers. Entries that are not texts are reported
// and skipped, without a placeholder, since positions have no meaning here.
std::vector<std::string> AssetLibrary::readMissingScenes(std::vector<std::string>& errors) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_regular_file(root() / kMissingScenesFile, ec)) return out;  // nothing is missing
    std::string why;
    auto text = readFile(root() / kMissingScenesFile, kMaxJsonBytes, &why);
    if (!text) {
        errors.push_back(std::string(kMissingScenesFile) + ": " + why);
        return out;
    }
    std::string parseError;
    auto doc = parseJsonText(*text, kMissingScenesFile, parseError);
    if (!doc) {
        errors.push_back(parseError);
        return out;
    }
    // Stricter than build.json: any key beside "scenes" makes the whole file refused.
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array() || doc->size() != 1) {
        errors.push_back(std::string(kMissingScenesFile) + ": expected { \"scenes\": [names] }");
        return out;
    }
    for (auto& e : (*doc)["scenes"]) {
        if (!e.is_string()) {
            errors.push_back(std::string(kMissingScenesFile) + ": expected a scene name, got " + e.dump());
            continue;
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

// Replaces the current list, so it can be called again to pick up changes. False means that
// something was reported; the scenes that could be read are in use all the same.
bool AssetLibrary::loadBuildList() {
    std::vector<std::string> errors;
    build_ = readBuildList(&errors);
    buildLoaded_ = true;
    for (auto& e : errors) log::error(e);
    return errors.empty();
}

int AssetLibrary::sceneCount() const { return int(build_.size()); }

std::string AssetLibrary::sceneName(int buildIndex) const {
    if (buildIndex < 0 || size_t(buildIndex) >= build_.size()) return {};
    return build_[size_t(buildIndex)];
}

// Empty names are turned away first because malformed entries sit in the list as empty
// placeholders and would match. For a scene listed twice the first position is returned.
int AssetLibrary::buildIndex(const std::string& name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return int(i);
    return -1;
}

// Maps the last part of a name to the full names that end in it, so "Levels/Forest" is filed under
// "Forest". The folders are scanned once; scenes added on disk later are not seen.
const std::map<std::string, std::vector<std::string>, std::less<>>& AssetLibrary::sceneIndex() {
    if (!sceneIndexBuilt_) {
        sceneIndexBuilt_ = true;
        for (auto& full : list(AssetKind::Scene)) {
            size_t slash = full.rfind('/');
            sceneIndex_[slash == std::string::npos ? full : full.substr(slash + 1)].push_back(full);
        }
    }
    return sceneIndex_;
}

// A name with a slash is taken as complete and must exist as written. A short name goes through
// the index, and if several folders have it the first in sorted order wins: "A/Menu" before
// "B/Menu".
std::optional<std::string> AssetLibrary::sceneFullName(std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        if (exists(AssetKind::Scene, name)) return std::string(name);
        return std::nullopt;
    }
    auto& index = sceneIndex();
    auto it = index.find(name);
    if (it == index.end() || it->second.empty()) return std::nullopt;
    return it->second.front();
}

void AssetLibrary::addCheck(Check check) { checks().push_back(std::move(check)); }

const std::vector<AssetLibrary::Check>& registeredAssetChecks() { return checks(); }

}  // namespace tw
