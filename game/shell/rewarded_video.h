#pragma once
// Where a game asks for a rewarded video (a video-locked tool, an entry that unlocks by watching). The ad layer,
// when the build has one, plugs itself in as the provider; without a provider, or when the provider has no
// video to play, the scene's "VideoNotAvailable" message opens and nothing else happens: the game never waits
// on a video.
//
//   requestRewardedVideo(world(), [ref = Ref<VideoItem>(this)] { if (auto* v = ref.get()) v->UnlockVideoItem(); });
#include <functional>

namespace tw {
class World;
}

namespace tw::game {

// Plays a rewarded video and calls `watched` once it was seen to the end; false when there is none to play
// (then `watched` is never called).
using RewardedVideoProvider = std::function<bool(World&, std::function<void()> watched)>;

struct RewardedVideoState {
    RewardedVideoProvider provider;  // empty when the build or the run has no ad layer
};

// False in the ad-free build: a choice locked behind a video reads as open there, and no unlock is stored, so
// progress reads the same in both builds.
#ifdef TW_AD_FREE
inline constexpr bool kVideoLocks = false;
#else
inline constexpr bool kVideoLocks = true;
#endif

void setRewardedVideoProvider(World& world, RewardedVideoProvider provider);
// True when a video started; false when "VideoNotAvailable" was opened instead (or logged, when the scene has
// no such message).
bool requestRewardedVideo(World& world, std::function<void()> watched);

}  // namespace tw::game
