// Scene files: any bytes are built into a scratch world as far as they make sense, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"

namespace {

enum class Mood { Calm, Busy };

// A component with a field of every kind the loader hands to codecs.
class FuzzPart : public tw::Behaviour {
    TW_COMPONENT(FuzzPart)
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    Mood mood = Mood::Calm;
    std::string text;
    tw::NodeRef target;
    tw::Ref<FuzzPart> other;
    tw::Vec2 size{};
    tw::Vec3 offset{};
    tw::Color tint{};
    tw::SpriteName sprite;
    tw::SoundName sound;
    std::vector<tw::NodeRef> list;
    std::vector<int> numbers;
    // Empty bodies are enough: describe() registers both as ops, one without an argument and one
    // taking an int.
    void Ping() {}
    void PingWith(int) {}
    static void describe(tw::TypeBuilder<FuzzPart>& t) {
        t.field("count", &FuzzPart::count)
            .field("speed", &FuzzPart::speed)
            .field("flag", &FuzzPart::flag)
            .field("mood", &FuzzPart::mood)
            .field("text", &FuzzPart::text)
            .field("target", &FuzzPart::target)
            .field("other", &FuzzPart::other)
            .field("size", &FuzzPart::size)
            .field("offset", &FuzzPart::offset)
            .field("tint", &FuzzPart::tint)
            .field("sprite", &FuzzPart::sprite)
            .field("sound", &FuzzPart::sound)
            .field("list", &FuzzPart::list)
            .field("numbers", &FuzzPart::numbers)
            .op("Ping", &FuzzPart::Ping)
            .op("PingWith", &FuzzPart::PingWith);
    }
};

// Built once and lent to the world of each input as a bare pointer, so it has to outlive them all.
std::unique_ptr<tw::AssetLibrary> library;
// At file scope because the exit handler is a lambda without captures and could not reach a local
// path.
std::filesystem::path treeRoot;

void write(const std::filesystem::path& p, std::string_view text) {
    // An ofstream does not create missing folders, and a failed open would go unnoticed here.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

TW_REGISTER(FuzzPart)

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every fault of a bad file is logged; printing them would only slow the run.
    tw::log::setConsoleLevel(static_cast<tw::log::Level>(99));
    // A few prefabs for inputs to instantiate, override and nest ("F/Box", "F/Nest", "F/Loop").
    std::string tmpl = (std::filesystem::temp_directory_path() / "tw-scene-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl holds the real path only after this call. Each
    // process gets its own folder, which lets several run side by side.
    if (!mkdtemp(tmpl.data())) std::abort();
    std::filesystem::path root = treeRoot = tmpl;
    std::atexit([] {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving an exit handler would end in std::terminate.
        std::error_code ec;
        std::filesystem::remove_all(treeRoot, ec);
    });
    write(root / "build.json", R"({ "scenes": [] })");
    write(root / "sprites/f/dot.svg", R"(<svg width="8" height="8"/>)");
    // Lid carries two parts of the same type, which gives the numbered key "FuzzPart#1" in Nest
    // something to tell apart.
    write(root / "prefabs/F/Box.prefab.json", R"({ "node": { "name": "Box", "ui": true,
        "components": [ { "type": "FuzzPart", "target": "Lid", "other": "Lid", "list": ["", "Lid"] } ],
        "children": [ { "name": "Lid", "components": [ { "type": "FuzzPart" }, { "type": "FuzzPart" } ] } ] } })");
    write(root / "prefabs/F/Nest.prefab.json", R"({ "node": { "name": "Nest", "children": [
        { "prefab": "F/Box", "overrides": { "Lid": { "FuzzPart#1": { "target": "Box" } } } } ] } })");
    // Names itself as its own child, so an input that uses it hangs or overflows the stack unless
    // the nesting is cut off.
    write(root / "prefabs/F/Loop.prefab.json",
          R"({ "node": { "name": "Loop", "children": [ { "prefab": "F/Loop" } ] } })");
    // Comes after the writes, so the files are on disk whenever the library reads them.
    library = std::make_unique<tw::AssetLibrary>(root);
    return 0;
}

// Builds the input in a world of its own, so no nodes carry over to the next run, while the
// library is reused. Reported errors are an accepted outcome as long as each has text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::World world;
    world.services().assets = library.get();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    library->buildSceneFromText(world, text, "fuzz.scene.json", &errors);
    for (auto& e : errors)
        if (e.empty()) std::abort();
    // Runs one frame, to reach faults that loading alone would not show.
    world.step(1.0 / 60);
    return 0;
}
