#pragma once
// A TrueType font turned into a signed-distance atlas, and text layout in pixels. No GL here, so
// text can be measured in headless runs too.

#include "Draw2D.h"
#include "Image.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// One glyph of laid-out text: a screen rectangle and where it sits in the atlas.
struct GlyphQuad {
    glm::vec2 min, max;     ///< screen pixels, bottom-left and top-right
    glm::vec2 uvMin, uvMax; ///< atlas texture coordinates (v = 0 at the bottom of the atlas)
};

/// A loaded font and its atlas; made by load(), non-copyable.
class Font {
  public:
    /// Where the packaged fonts live.
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Read a TTF file and build its atlas (Latin-1 and common punctuation). @throw RenderError naming the
    /// file
    static std::unique_ptr<Font> load(const std::string& path);
    /// Frees the font's file and atlas.
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// @return width of the widest line and height of the block (first ascent to last descent), pixels
    glm::vec2 measure(std::string_view utf8, float pixelSize) const;
    /// Lay out text (lines split at '\n') so that `position` is the aligned point of the block.
    /// Characters the font lacks show as '?'.
    std::vector<GlyphQuad> layout(std::string_view utf8, glm::vec2 position, float pixelSize,
                                  TextAlign align) const;

    // metrics for layouts of our own (the UI toolkit's text)
    /// Vertical metrics at a pixel size: ascent above the baseline, descent below it (positive), and the
    /// distance from one baseline to the next.
    struct LineMetrics {
        float ascent = 0.0f, descent = 0.0f, lineHeight = 0.0f;
    };
    LineMetrics lineMetrics(float pixelSize) const;
    /// @return how far the pen moves after the character, pixels ('?' for characters the font lacks)
    float advance(char32_t codepoint, float pixelSize) const;
    /// @return the kerning between two characters, pixels
    float kerning(char32_t left, char32_t right, float pixelSize) const;
    /// The quad of a character with its pen at `pen` on the baseline. @return false when the character
    /// draws nothing (a space)
    bool glyphQuad(char32_t codepoint, glm::vec2 pen, float pixelSize, GlyphQuad& out) const;

    /// @return the atlas: white RGB, the distance field in alpha (0.7 of 255 on the outline)
    const Image& atlas() const { return atlas_; }
    static constexpr float kAtlasSize = 48.0f; ///< glyphs are rendered at this pixel size

  private:
    struct Glyph {
        int index = 0;                ///< font glyph index
        float advance = 0.0f;         ///< at kAtlasSize
        glm::vec2 offset{0.0f};       ///< of the bitmap's top-left from the pen, y down, at kAtlasSize
        glm::vec2 size{0.0f};         ///< of the bitmap, atlas pixels
        glm::vec2 atlasTopLeft{0.0f}; ///< atlas pixels, y down
    };

    Font();
    const Glyph& glyph(char32_t codepoint) const;
    float lineWidth(const std::u32string& line, float scale) const;

    struct Info;
    std::unique_ptr<Info> info_;
    std::vector<unsigned char> file_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Image atlas_;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f; ///< at kAtlasSize, descent negative
};

/// @return the code points of UTF-8 text; malformed bytes become U+FFFD
std::u32string decodeUtf8(std::string_view utf8);

} // namespace engine
