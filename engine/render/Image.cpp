/*
 * Moves pictures between image files and tightly packed 8-bit RGBA rows, with stb decoding and
 * encoding and failures turned into RenderError.
 */
#include "Image.h"

#include "RenderError.h"

#include <cstring>
#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

glm::u8vec4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // Widening y first keeps the product out of int; in an image 10 wide, pixel (3, 2) starts at
    // byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Image loadImage(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; channels receives the file's
    // own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) throw RenderError(fmt::format("{}: cannot read the image: {}", path, stbi_failure_reason()));
    Image image{w, h, std::vector<std::uint8_t>(size_t(w) * h * 4)};
    std::memcpy(image.pixels.data(), data, image.pixels.size());
    stbi_image_free(data);
    return image;
}

void savePng(const Image& image, const std::string& path) {
    if (image.empty() || image.pixels.size() != size_t(image.width) * image.height * 4)
        throw RenderError(fmt::format("{}: cannot write an empty or malformed image", path));
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
        throw RenderError(fmt::format("{}: cannot write the PNG file", path));
}

} // namespace engine
