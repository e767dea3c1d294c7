#pragma once
// RGBA images in memory: textures before upload and screenshots after read-back.

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

/// 8-bit RGBA pixels, rows from the top of the picture to the bottom (as in image files).
struct Image {
    int width = 0;                    ///< pixels
    int height = 0;                   ///< pixels
    std::vector<std::uint8_t> pixels; ///< width * height * 4 bytes

    /// @return true when the image has no pixels (a zero width or height)
    bool empty() const { return width == 0 || height == 0; }
    /// @return the pixel in column x of row y counted from the top; (0, 0, 0, 0) outside the image
    glm::u8vec4 at(int x, int y) const;
    /// @return the pixel at screen coordinates (origin bottom-left, y up); (0, 0, 0, 0) outside
    glm::u8vec4 atScreen(int x, int y) const { return at(x, height - 1 - y); }
};

/// Decode a PNG (or JPEG, TGA, BMP) file into RGBA. @throw RenderError naming the file and the reason
Image loadImage(const std::string& path);
/// Write the image as a PNG file. @throw RenderError naming the file when it cannot be written
void savePng(const Image& image, const std::string& path);

} // namespace engine
