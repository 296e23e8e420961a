#pragma once
// The batch that the kv_crash helper writes each generation, and the check that a store holds exactly one
// generation of it. Shared by the helper and the crash-safety test.
#include <string>

#include "engine/store/kv_store.h"

namespace tw::kvcrash {

constexpr int kIntKeys = 120;

inline std::string intKey(int i) { return "k" + std::to_string(i); }
inline int intValue(int generation, int i) { return generation * 1000 + i; }
// Long enough to need overflow pages, so one save touches many pages.
inline std::string textValue(int generation) {
    return std::string(5000, char('a' + generation % 26)) + std::to_string(generation);
}

inline void writeBatch(KeyValueStore& store, int generation) {
    if (generation % 5 == 0) store.deleteAll();  // the clear must commit together with the rewrite
    for (int i = 0; i < kIntKeys; ++i) store.setInt(intKey(i), intValue(generation, i));
    store.setFloat("f", float(generation) + 0.5f);
    store.setString("t", textValue(generation));
    const bool odd = generation % 2 != 0;
    store.setInt(odd ? "odd" : "even", generation);
    store.deleteKey(odd ? "even" : "odd");
    store.setInt("gen", generation);
}

// Empty when the store holds generation's batch and nothing else; otherwise what differs.
inline std::string checkBatch(const KeyValueStore& store, int generation) {
    std::string wrong;
    for (int i = 0; i < kIntKeys; ++i)
        if (store.describe(intKey(i)) != "int " + std::to_string(intValue(generation, i)))
            wrong += intKey(i) + "=" + store.describe(intKey(i)).value_or("absent") + " ";
    if (store.getFloat("f", -1.0f) != float(generation) + 0.5f) wrong += "f ";
    if (store.getString("t") != textValue(generation)) wrong += "t ";
    const bool odd = generation % 2 != 0;
    if (store.getInt(odd ? "odd" : "even", -1) != generation || store.hasKey(odd ? "even" : "odd"))
        wrong += "odd/even ";
    if (store.keys().size() != size_t(kIntKeys + 4)) wrong += "key count " + std::to_string(store.keys().size());
    return wrong;
}

}  // namespace tw::kvcrash
