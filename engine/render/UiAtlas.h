#pragma once
// One texture page shared by everything the UI draws: a white block for plain shapes, the distance
// fields of the fonts and the sprites, so that a whole screen of UI draws in a few draw calls. No GL
// here: the Renderer uploads the page when it changed.

#include "Image.h"

#include <glm/vec2.hpp>
#include <map>
#include <string>

namespace engine {

/// Where an image sits in the atlas.
struct AtlasRegion {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f}; ///< texture coordinates, v = 0 at the bottom of the page
    glm::ivec2 size{0};                 ///< pixels of the image placed there

    /// @return a point of the region for uv in 0..1 of the placed image (v up)
    glm::vec2 map(glm::vec2 uv) const { return uvMin + (uvMax - uvMin) * uv; }
};

/// A square RGBA page packed in shelves. Not copyable (the Renderer owns one).
class UiAtlas {
  public:
    static constexpr int kSize = 2048; ///< pixels per side

    /// An empty page with the white block placed. Without keepPixels (a renderer that draws nothing)
    /// the images are placed as usual but their pixels are not copied and the page has none.
    explicit UiAtlas(bool keepPixels = true);
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    /// Place an image under a key; the same key gives the region placed first.
    /// @throw RenderError naming the key when the page is full or the image is empty
    const AtlasRegion& add(const std::string& key, const Image& image);
    /// @return the region placed under the key, or null
    const AtlasRegion* find(const std::string& key) const;
    /// @return the centre of the white block: plain shapes sample it
    glm::vec2 whiteUv() const { return white_; }

    /// @return the page (its pixels are empty when made without keeping them)
    const Image& image() const { return image_; }
    /// @return true when images were placed since the last markUploaded()
    bool dirty() const { return dirty_; }
    void markUploaded() { dirty_ = false; }

  private:
    bool keepPixels_ = true;
    Image image_;
    std::map<std::string, AtlasRegion> regions_;
    glm::vec2 white_{0.0f};
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0; ///< the open shelf, pixels from the top-left
    bool dirty_ = true;
};

} // namespace engine
