#pragma once
// Shared by the sprite and text caches: textures by key under a byte budget, and the rule that decides when
// a new size is worth rasterising.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tw {

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // null: making it failed; kept so that it is not retried every frame
    int w = 0, h = 0;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    bool opaque = false;  // every pixel's alpha is full: drawn unblended when nothing makes it translucent
};

// Least recently used goes first, but never a texture drawn in the current frame.
template <class Key, class Hash, class Eq>
class TextureLru {
public:
    using Map = std::unordered_map<Key, CachedTexture, Hash, Eq>;
    TextureLru() { map_.reserve(1024); }
    ~TextureLru() { clear(); }
    TextureLru(const TextureLru&) = delete;
    TextureLru& operator=(const TextureLru&) = delete;

    template <class K>
    CachedTexture* find(const K& key) {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    // Takes ownership of the texture (which may be null for a failure).
    CachedTexture& insert(Key key, SDL_Texture* texture, int w, int h, uint64_t frame) {
        CachedTexture e{texture, w, h, texture ? size_t(w) * size_t(h) * 4 : 0, frame};
        bytes_ += e.bytes;
        auto [it, fresh] = map_.try_emplace(std::move(key), e);
        if (!fresh) {  // cannot happen through the caches, but never leak
            bytes_ -= it->second.bytes;
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it->second = e;
        }
        return it->second;
    }
    void trim(size_t budget, uint64_t frame) {
        while (bytes_ > budget) {
            auto victim = map_.end();
            for (auto it = map_.begin(); it != map_.end(); ++it)
                if (it->second.lastUsed < frame &&
                    (victim == map_.end() || it->second.lastUsed < victim->second.lastUsed))
                    victim = it;
            if (victim == map_.end()) return;
            erase(victim);
        }
    }
    void clear() {
        for (auto& [k, e] : map_)
            if (e.texture) SDL_DestroyTexture(e.texture);
        map_.clear();
        bytes_ = 0;
    }
    Map& entries() { return map_; }
    size_t bytes() const { return bytes_; }
    size_t size() const { return map_.size(); }

private:
    void erase(typename Map::iterator it) {
        bytes_ -= it->second.bytes;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        map_.erase(it);
    }
    Map map_;
    size_t bytes_ = 0;
};

// A size asked for while a neighbouring size can stand in is rasterised only once it has been asked for
// frame after frame for a while, so that scale animations draw from the neighbour instead of rasterising
// every frame. Requests are known by a hash; a collision only makes a raster happen early.
class SettleTracker {
public:
    static constexpr uint64_t kFrames = 6;
    SettleTracker() { seen_.reserve(kCapacity); }
    bool settled(uint64_t hash, uint64_t frame) {
        for (auto& s : seen_) {
            if (s.hash != hash) continue;
            if (s.last + 1 < frame) s.first = frame;  // a gap starts the count again
            s.last = frame;
            return frame - s.first >= kFrames;
        }
        std::erase_if(seen_, [frame](const Seen& s) { return s.last + 1 < frame; });
        if (seen_.size() >= kCapacity) return true;  // too much at once: rasterise rather than track
        seen_.push_back({hash, frame, frame});
        return false;
    }
    void clear() { seen_.clear(); }

private:
    static constexpr size_t kCapacity = 256;
    struct Seen {
        uint64_t hash, first, last;
    };
    std::vector<Seen> seen_;
};

// How far a neighbouring size may be stretched while a new one settles or while a size is in motion.
inline constexpr float kStandInRatio = 1.25f;
// Unsmoothed (software) drawing scales pixel by pixel at several times the cost of a copy: a stand-in this close to
// a size in motion is copied at its own size instead.
inline constexpr float kUnscaledRatio = 1.03f;
inline bool withinRatio(float ratio, float limit) { return ratio <= limit && ratio * limit >= 1; }

inline uint64_t mixHash(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace tw
