#pragma once
// A sound clip named in a scene, template or settings asset.

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

#include <memory>
#include <string>

namespace engine {

/// A clip by asset name ("sounds/coin"), loaded when the asset is read; empty for none.
struct AudioClipRef {
    std::shared_ptr<const AudioClip> asset;
    const AudioClip* get() const { return asset.get(); }
    const AudioClip* operator->() const { return asset.get(); }
    const AudioClip& operator*() const { return *asset; }
    explicit operator bool() const { return static_cast<bool>(asset); }
    /// Same clip (or both empty).
    bool operator==(const AudioClipRef& other) const { return asset == other.asset; }
};

/// Clips in assets: "sounds/NAME" (a .wav or .ogg file of assets/) or null.
template <> struct Codec<AudioClipRef> {
    static void read(const Json& j, AudioClipRef& out, ReadContext& ctx);
};

} // namespace engine
