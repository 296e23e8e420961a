#pragma once
// Counts heap allocations of a benchmark program: operator new (tests/support/counting_allocator.h) and the
// C allocator's malloc, calloc and realloc, which SDL and the other libraries call directly. The C functions
// are replaced in the program itself, so every library of the process calls these; they pass on to glibc's
// own allocator, whose free() releases them. Include from exactly one file of a benchmark program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "tests/support/counting_allocator.h"

extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
}

inline std::atomic<uint64_t> gHeapAllocations{0};  // every malloc, calloc and realloc, operator new's too

extern "C" void* malloc(size_t n) {
    gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}

struct AllocSnapshot {
    uint64_t news = gAllocations.load(), heap = gHeapAllocations.load();
};

// Runs `frame` once per iteration and reports its allocations per frame: "allocs/frame" by operator new,
// "mallocs/frame" by the C allocator called directly (operator new's own malloc not counted twice).
template <class F>
void measureFrames(benchmark::State& state, F frame) {
    uint64_t news = 0, heap = 0, frames = 0;
    for (auto _ : state) {
        AllocSnapshot before;
        frame();
        AllocSnapshot after;
        news += after.news - before.news;
        heap += after.heap - before.heap;
        ++frames;
    }
    double n = frames ? double(frames) : 1;
    state.counters["allocs/frame"] = double(news) / n;
    state.counters["mallocs/frame"] = double(heap - news) / n;
}
