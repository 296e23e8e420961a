// Saves generation after generation of a batch of keys to a store until it is killed, or until it has
// saved GENERATIONS of them. The crash-safety test kills it at random moments.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/store/kv_store.h"
#include "tests/helpers/kv_crash_batch.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STORE [GENERATIONS]\n", argv[0]);
        return 64;
    }
    const long limit = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;
    tw::log::setConsoleLevel(tw::log::Level::Error);
    auto store = tw::KeyValueStore::open(argv[1]);
    int generation = store->getInt("gen");
    for (long n = 0; limit < 0 || n < limit; ++n) {
        tw::kvcrash::writeBatch(*store, ++generation);
        if (!store->save()) return 2;
        // Tell the test (once) that a save is done, so its kills also land after and between saves.
        if (n == 0 && write(STDOUT_FILENO, "s", 1) < 0) return 3;
    }
    return 0;
}
