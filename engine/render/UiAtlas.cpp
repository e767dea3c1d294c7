/*
 * Packs images left to right onto shelves that stack down one square page, and keeps each region
 * under its key. The constructor places the white block through the same add() as later images, so
 * it takes the top-left corner. A new placement sets the dirty flag until markUploaded() clears
 * it.
 */
#include "UiAtlas.h"

#include "RenderError.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

namespace {
constexpr int kWhite = 16; ///< side of the white block: wide enough that mipmaps keep it white
constexpr int kGap = 2;    ///< pixels between images, against bleeding when filtered
} // namespace

UiAtlas::UiAtlas(bool keepPixels) : keepPixels_(keepPixels) {
    image_.width = image_.height = kSize;
    if (keepPixels_) image_.pixels.assign(std::size_t(kSize) * kSize * 4, 0);
    Image white{kWhite, kWhite, std::vector<std::uint8_t>(std::size_t(kWhite) * kWhite * 4, 255)};
    const AtlasRegion& r = add("#white", white);
    white_ = (r.uvMin + r.uvMax) * 0.5f;
}

const AtlasRegion* UiAtlas::find(const std::string& key) const {
    auto it = regions_.find(key);
    return it == regions_.end() ? nullptr : &it->second;
}

const AtlasRegion& UiAtlas::add(const std::string& key, const Image& image) {
    if (const AtlasRegion* r = find(key)) return *r;
    if (image.empty()) throw RenderError(fmt::format("{}: an empty image cannot go into the UI atlas", key));
    // A new shelf starts below the tallest image of the old one: after heights 16 and 40 at y = 0,
    // it opens at y = 42.
    if (shelfX_ + image.width > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kGap;
        shelfHeight_ = 0;
    }
    if (image.width > kSize || shelfY_ + image.height > kSize)
        throw RenderError(fmt::format("{}: the UI atlas ({} x {}) has no room for an image of {} x {}", key,
                                      kSize, kSize, image.width, image.height));
    const int x = shelfX_, y = shelfY_;
    // Without kept pixels the page has no storage to copy into, so the loop is skipped.
    for (int row = 0; keepPixels_ && row < image.height; ++row)
        std::copy_n(&image.pixels[std::size_t(row) * image.width * 4], std::size_t(image.width) * 4,
                    &image_.pixels[(std::size_t(y + row) * kSize + x) * 4]);
    shelfX_ += image.width + kGap;
    shelfHeight_ = std::max(shelfHeight_, image.height);
    AtlasRegion region;
    region.size = {image.width, image.height};
    // Rows run top to bottom in the page; v = 0 is its bottom row.
    region.uvMin = {float(x) / kSize, 1.0f - float(y + image.height) / kSize};
    region.uvMax = {float(x + image.width) / kSize, 1.0f - float(y) / kSize};
    dirty_ = true;
    // Map nodes do not move, so references returned earlier stay valid as more images are added.
    return regions_.emplace(key, region).first->second;
}

} // namespace engine
