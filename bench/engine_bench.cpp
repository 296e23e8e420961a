// Frame update, frame render and scene load of a synthetic scene (500 nodes, 150 visible SVG sprites,
// some rotating, some fading) on the software renderer at 720 x 1280, against the same draw list pushed
// through plain SDL calls. Also: allocations per steady-state frame, start-up to the first drawn frame,
// peak RSS.
//
//   engine_bench                                   Google Benchmark run
//   engine_bench --frames N --mode engine|render|raw|update   N frames and exit (for callgrind: run twice, subtract)
//   engine_bench --startup                         start-up timing and peak RSS
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_library.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/contacts.h"
#include "engine/render/scene_walk.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

// Counting allocators: steady-state frames should allocate nothing.
#include "bench/alloc_counter.h"

namespace {

namespace fs = std::filesystem;
// Writes a small asset tree to a temporary folder, loads it into one headless world and times that
// world's stepping, drawing and reloading. The engine benchmarks and the command-line modes share
// the world through rig(), so each run starts from the state the one before left. The plain SDL
// comparison takes its sprites from that same world once, then replays them without the engine.
// The contact benchmark builds a separate world of boxes and needs neither assets nor backend. In
// main the environment defaults come first, because the backend starts on the first call of rig().
constexpr int kWidth = 720, kHeight = 1280;

// Behaviours of the synthetic scene.
class BenchSpin : public tw::Behaviour {
    TW_COMPONENT(BenchSpin)
public:
    float speed = 45;
    static void describe(tw::TypeBuilder<BenchSpin>& t) { t.field("speed", &BenchSpin::speed); }
    // The turn is scaled by the frame's time: at speed 45 and a step of 1/60 s it grows by 0.75 a
    // frame.
    void update() override { node().setLocalRotation(node().localRotation() + speed * world().deltaTime()); }
};

class BenchFade : public tw::Behaviour {
    TW_COMPONENT(BenchFade)
public:
    float phase = 0;
    static void describe(tw::TypeBuilder<BenchFade>& t) { t.field("phase", &BenchFade::phase); }
    void update() override {
        // Alpha swings between 0 and 1 about 0.5 and repeats every pi seconds of game time. With
        // phase 0 it is 0.5 at time 0. A node without an Image is left alone.
        if (auto* img = node().get<tw::Image>()) img->color.a = 0.5f + 0.5f * std::sin(float(world().time()) * 2 + phase);
    }
};

class BenchIdle : public tw::Behaviour {
    TW_COMPONENT(BenchIdle)
public:
    int counter = 0;
    static void describe(tw::TypeBuilder<BenchIdle>& t) { t.field("counter", &BenchIdle::counter); }
    // The least work an update can do, so the 300 nodes that carry it mostly measure the cost of
    // calling behaviours.
    void update() override { ++counter; }
};

// One colour for each sprite file: the count must match the loop of 8 in writeAssets and its idx %
// 8.
const char* kColours[] = {"#ff6b6b", "#ffd93d", "#6bcb77", "#4d96ff", "#c77dff", "#ff9f1c", "#2ec4b6", "#e71d36"};

void writeAssets(const fs::path& root) {
    fs::create_directories(root / "sprites/bench");
    fs::create_directories(root / "scenes/Bench");
    for (int i = 0; i < 8; ++i) {
        std::ofstream f(root / "sprites/bench" / ("s" + std::to_string(i) + ".svg"));
        f << "<svg xmlns='http://www.w3.org/2000/svg' width='128' height='128' viewBox='0 0 128 128'>"
          << "<circle cx='64' cy='64' r='56' fill='" << kColours[i] << "' stroke='#2b2d42' stroke-width='8'/>"
          << "<circle cx='46' cy='52' r='8' fill='#2b2d42'/><circle cx='82' cy='52' r='8' fill='#2b2d42'/>"
          << "<path d='M40 80 Q64 104 88 80' fill='none' stroke='#2b2d42' stroke-width='8' stroke-linecap='round'/>"
          << "</svg>";
    }
    // The same scene as data, for the load benchmark.
    nlohmann::json groups = nlohmann::json::array();
    int sprites = 0;
    // 50 groups of 9 children, with the groups themselves and the Canvas, make 501 nodes.
    // Positions and sizes come from the index alone, so every run gets the same scene. For g = 2,
    // k = 1 the index is 19: position (343, -833), size 144, sprite s3, speed 49.
    for (int g = 0; g < 50; ++g) {
        nlohmann::json children = nlohmann::json::array();
        for (int k = 0; k < 9; ++k) {
            int idx = g * 9 + k;
            nlohmann::json n = {{"name", "N" + std::to_string(idx)},
                                {"position", {float((idx * 97) % 1000) - 500, float((idx * 193) % 1800) - 900, 0}},
                                {"size", {96 + (idx % 4) * 16, 96 + (idx % 4) * 16}}};
            nlohmann::json comps = nlohmann::json::array();
            // The first three children of each group are sprites, 3 x 50 = 150, so the limit is
            // reached only after the last of them.
            if (k < 3 && sprites < 150) {
                comps.push_back({{"type", "Image"}, {"sprite", "bench/s" + std::to_string(idx % 8)}});
                // One sprite in each group spins, 50 in all; the third fades except in every
                // fourth group, which leaves 37 fading and 63 plain sprites.
                if (k == 1) comps.push_back({{"type", "BenchSpin"}, {"speed", 30 + idx % 60}});
                if (k == 2 && g % 4 != 0) comps.push_back({{"type", "BenchFade"}, {"phase", idx * 0.1}});
                ++sprites;
            } else {
                comps.push_back({{"type", "BenchIdle"}});
            }
            n["components"] = comps;
            children.push_back(n);
        }
        groups.push_back({{"name", "G" + std::to_string(g)}, {"children", children}});
    }
    nlohmann::json scene = {
        {"context", "Bench"},
        {"nodes",
         {{{"name", "Canvas"}, {"ui", true}, {"components", {{{"type", "Canvas"}}}}, {"children", groups}}}}};
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // asset library is opened on the folder.
    std::ofstream(root / "scenes/Bench/BenchScene.scene.json") << scene.dump();
    std::ofstream(root / "build.json") << R"({"scenes": ["BenchScene"]})";
}

// Owns the asset folder, the world and the backend for the life of the process. The constructor's
// order matters: files first, then the library that reads them, then the world that is pointed at
// the library, and the scene last.
struct Rig {
    fs::path root;
    // Declared before the world, and so destroyed after it: the world is given only a raw pointer
    // to the library.
    std::unique_ptr<tw::AssetLibrary> assets;
    tw::World world;
    tw::SdlBackend backend;
    Rig() {
        // The process id keeps two runs at the same time from writing to, or deleting, each
        // other's folder.
        root = fs::temp_directory_path() / ("tw-bench-" + std::to_string(getpid()));
        writeAssets(root);
        assets = std::make_unique<tw::AssetLibrary>(root);
        world.services().assets = assets.get();
        world.setSceneSource(assets.get());
        tw::BackendOptions o;
        o.headless = true;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        if (!backend.init(o)) {
            std::fprintf(stderr, "backend init failed\n");
            std::exit(1);
        }
        world.camera().setScreenSize(kWidth, kHeight);
        world.loadSceneNow("BenchScene");
        for (int i = 0; i < 5; ++i) frame(true);  // warm the caches
    }
    ~Rig() {
        backend.shutdown();
        // With an error code a failed removal does not throw, which would end the program from
        // inside a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void frame(bool render) {
        // A fixed step instead of the real clock: game time advances equally in every frame,
        // however long the frame took to compute.
        world.step(1.0 / 60);
        if (render) backend.render(world);
    }
};

Rig& rig() {
    // Built on the first call, so the --startup timing holds only if nothing has called this
    // earlier.
    static Rig r;
    return r;
}

// Plain SDL: the engine's own draw list of one frame, each sprite pre-rasterised at its drawn size.
struct RawSdl {
    // The software renderer draws into this surface, so the surface must outlive it.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    struct Item {
        // Borrowed from `textures`; several items may share one.
        SDL_Texture* texture;
        SDL_FRect dst;
        double angle;
        Uint8 r, g, b, a;
    };
    std::vector<Item> items;
    std::map<std::pair<uint32_t, int>, SDL_Texture*> textures;
    // Takes a snapshot: positions, angles and fades stay as they were at this moment, and later
    // steps of the rig's world do not reach the items.
    explicit RawSdl(Rig& rig) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        tw::DrawList list;
        std::vector<tw::WalkItem> walk;
        tw::walkScene(rig.world, walk);
        tw::buildDrawList(rig.world, walk, list);
        for (auto& c : list.commands) {
            if (c.kind != tw::DrawKind::Sprite) continue;
            const tw::SpriteInfo* info = rig.assets->sprite(c.asset);
            if (!info) continue;
            int w = int(std::ceil(c.size.x)), h = int(std::ceil(c.size.y));
            // Width and height packed into one number, 96 x 112 giving 960112; distinct as long as
            // the height stays below 10000.
            auto key = std::make_pair(c.asset, w * 10000 + h);
            // A reference into the map: a new key starts as null, and the assignment below fills
            // the entry for later sprites of the same asset and size.
            SDL_Texture*& tex = textures[key];
            if (!tex) {
                SDL_RWops* rw = SDL_RWFromFile(info->file.c_str(), "rb");
                SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
                // The sized SVG loader leaves the stream open, so it is closed here.
                SDL_RWclose(rw);
                tex = SDL_CreateTextureFromSurface(renderer, s);
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_FreeSurface(s);
            }
            // Whole pixels at the texture's own size: the cheapest copy plain SDL offers.
            SDL_FRect dst{std::round(c.center.x - float(w) / 2), std::round(float(kHeight) - c.center.y - float(h) / 2),
                          float(w), float(h)};
            // Clamps, then rounds to the nearest byte: 0.5 becomes 128, and a value above 1
            // becomes 255.
            auto u8 = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
            // The draw list has y up and SDL has y down, so the angle changes sign just as dst was
            // flipped: a centre at y = 900 with height 100 gives a top edge at 1280 - 900 - 50 =
            // 330.
            items.push_back({tex, dst, -c.rotation, u8(c.color.r), u8(c.color.g), u8(c.color.b), u8(c.color.a)});
        }
    }
    void frame() {
        SDL_SetRenderDrawColor(renderer, 26, 26, 31, 255);
        SDL_RenderClear(renderer);
        for (auto& it : items) {
            // Tint and alpha belong to the texture, not to the copy, so they are set again for
            // each item; otherwise a shared texture would keep the previous item's values.
            SDL_SetTextureColorMod(it.texture, it.r, it.g, it.b);
            SDL_SetTextureAlphaMod(it.texture, it.a);
            // Unrotated sprites take the plain copy, which spares SDL the rotation path.
            if (it.angle == 0)
                SDL_RenderCopyF(renderer, it.texture, nullptr, &it.dst);
            else
                SDL_RenderCopyExF(renderer, it.texture, nullptr, &it.dst, it.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
    }
    ~RawSdl() {
        // Textures go before their renderer, since destroying the renderer frees its textures too,
        // and the surface goes last.
        for (auto& [k, t] : textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_FrameUpdate(benchmark::State& state) {
    Rig& r = rig();
    // Only the step is measured; nothing is drawn.
    measureFrames(state, [&] { r.frame(false); });
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameRender(benchmark::State& state) {
    Rig& r = rig();
    // The world is not stepped in between, so every iteration draws the same moment.
    measureFrames(state, [&] { r.backend.render(r.world); });
}
BENCHMARK(BM_FrameRender)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RawSdlRender(benchmark::State& state) {
    // Rasterising the sprites happens here, outside the timed loop.
    RawSdl raw(rig());
    for (auto _ : state) raw.frame();
    state.counters["sprites"] = double(raw.items.size());
}
BENCHMARK(BM_RawSdlRender)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SceneLoad(benchmark::State& state) {
    Rig& r = rig();
    // Times the load alone, with no frame after it.
    for (auto _ : state) r.world.loadSceneNow("BenchScene");
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One contact step among 300 boxes (a fifth of them triggers, as tools and spots are) under rotated and
// scaled groups four levels deep, a few of them touching.
struct ContactRig {
    tw::World world;
    ContactRig() {
        tw::Node* chain = &world.createNode("Root");
        // Three nested levels below Root, each stretched 1.1 by 0.9 and turned by 3, so the boxes
        // inherit a skewed transform and not a plain scale.
        for (int d = 0; d < 3; ++d) {
            chain = &world.createNode("Level" + std::to_string(d), chain);
            chain->setLocalScale({1.1f, 0.9f, 1});
            chain->setLocalRotation(3);
        }
        for (int g = 0; g < 10; ++g) {
            tw::Node& group = world.createNode("G" + std::to_string(g), chain);
            // Two rows of five groups; g / 5 is meant as a whole-number division. Group 7 stands
            // at (24, 12), turned by 49.
            group.setLocalPosition({float(g % 5) * 12, float(g / 5) * 12, 0});
            group.setLocalRotation(float(g) * 7);
            for (int i = 0; i < 30; ++i) {
                tw::Node& n = world.createNode("B" + std::to_string(i), &group);
                // A grid of six columns and five rows with a spacing of 1.9 against boxes of 1.5 x
                // 1.2. Box 8 stands at (3.8, 1.9), turned by 88.
                n.setLocalPosition({float(i % 6) * 1.9f, float(i / 6) * 1.9f, 0});
                n.setLocalRotation(float(i) * 11);
                auto& box = n.add<tw::BoxCollider>();
                box.size = {1.5f, 1.2f};
                // Six of the 30 boxes in each group, 60 in all.
                box.isTrigger = i % 5 == 0;
            }
        }
        world.step(1.0 / 60);
    }
};

void BM_ContactStep(benchmark::State& state) {
    ContactRig r;
    // Calls the contact step directly, without the rest of a world step, so the boxes stand still
    // between iterations.
    for (auto _ : state) r.world.contacts().step(r.world);
    state.counters["contacts"] = double(r.world.contacts().contactCount());
}
BENCHMARK(BM_ContactStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The highest resident size the process has reached so far, in KiB on Linux. It never falls, so
// after a benchmark run it covers everything that ran, setup included.
long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

// The scene data refers to these behaviours by name, as in "type": "BenchSpin".
TW_REGISTER(BenchSpin)
TW_REGISTER(BenchFade)
TW_REGISTER(BenchIdle)

int main(int argc, char** argv) {
    tw::log::setConsoleLevel(tw::log::Level::Warning);
    // The last argument 0 keeps a value already set in the environment, so another driver can be
    // chosen from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int frames = 0;
    std::string mode;
    bool startup = false;
    for (int i = 1; i < argc; ++i) {
        // A missing value leaves 0 frames, as does text that is not a number, and the program then
        // goes on to the Google Benchmark run.
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--mode") && i + 1 < argc) mode = argv[++i];
        else if (!std::strcmp(argv[i], "--startup")) startup = true;
    }
    if (startup) {
        auto t0 = std::chrono::steady_clock::now();
        Rig& r = rig();  // assets, backend, scene load, five warm frames
        auto t1 = std::chrono::steady_clock::now();
        (void)r;
        std::printf("start-up to warm frames: %.1f ms, peak RSS %ld KiB\n",
                    std::chrono::duration<double, std::milli>(t1 - t0).count(), peakRssKb());
        return 0;
    }
    if (frames > 0) {
        Rig& r = rig();
        // The rig is built in every mode, even for raw, which needs its draw list; that fixed cost
        // is what subtracting two runs cancels out.
        if (mode == "raw") {
            RawSdl raw(r);
            for (int i = 0; i < frames; ++i) raw.frame();
        } else if (mode == "render") {
            for (int i = 0; i < frames; ++i) r.backend.render(r.world);
        } else {
            // Any mode other than raw, render and update, an absent one included, steps and draws.
            for (int i = 0; i < frames; ++i) r.frame(mode != "update");
        }
        std::printf("%s: %d frames, peak RSS %ld KiB\n", mode.c_str(), frames, peakRssKb());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("peak RSS %ld KiB\n", peakRssKb());
    return 0;
}
