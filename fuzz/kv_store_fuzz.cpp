// The key-value store file lives on the player's disk: any bytes there open as a store (a bad file is set
// aside), and a value saved afterwards reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/kv_store.h"

namespace {
std::filesystem::path folder;  // one per process, emptied after every input

void clean() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    clean();  // libFuzzer keeps the input itself; the folder would only pile up
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::log::setConsoleLevel(static_cast<tw::log::Level>(99));  // every bad file is logged as an error
    folder = std::filesystem::temp_directory_path() / ("tw-kv-fuzz-" + std::to_string(getpid()));
    clean();
    std::atexit(clean);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "store.db";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        auto store = tw::KeyValueStore::open(file);
        if (!store) die("no store");
        for (auto& key : store->keys())
            if (!store->describe(key)) die("a listed key has no value");
        // The folder is writable, so whatever the old file held, the store must be able to save: a bad file
        // left in place would keep every later run in memory and lose the player's progress.
        store->setInt("fuzz.marker", 7);
        if (!store->save()) die("a store opened over these bytes cannot save");
    }
    auto again = tw::KeyValueStore::open(file);
    if (!again || again->getInt("fuzz.marker", -1) != 7) die("the saved value does not read back");
    again.reset();
    clean();
    return 0;
}
