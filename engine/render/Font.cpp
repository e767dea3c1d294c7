/*
 * Turns a TrueType file into a signed-distance glyph atlas through stb_truetype and places text
 * with it. Loading renders the glyphs at kAtlasSize, packs them and copies them into one RGBA
 * image; later calls only look glyphs up and scale their stored metrics by pixelSize / kAtlasSize.
 * Measuring and layout share the same decoding, line splitting and line widths, so alignment
 * agrees with measured sizes. Bitmap offsets and atlas rows run downwards while screen y and v run
 * upwards, so the quad code flips both.
 */
#include "Font.h"

#include "RenderError.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace engine {
namespace {

constexpr int kPadding = 5;
constexpr unsigned char kOnEdge = 180;
// The field falls by 180 / 5 = 36 per pixel outside the outline, so it reaches 0 just at the
// padding's edge. Inside, it saturates at 255 after about 2 pixels.
constexpr float kDistanceScale = float(kOnEdge) / float(kPadding);
constexpr int kAtlasWidth = 1024;

// The ranges skip the control codes 127 to 159. They include '?', which glyph() needs as its
// fallback.
std::vector<char32_t> atlasCodepoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c)
        cps.push_back(c);
    for (char32_t c = 160; c < 256; ++c)
        cps.push_back(c);
    for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2026',
                       U'\u20AC', U'\u2190', U'\u2191', U'\u2192', U'\u2193', U'\u00D7', U'\uFFFD'})
        cps.push_back(c);
    return cps;
}

} // namespace

// Holding the stb_truetype state behind a pointer keeps that library out of the header. The
// constructor and destructor are therefore defined below this struct, where unique_ptr can see the
// complete type.
struct Font::Info {
    stbtt_fontinfo font;
};

Font::Font() : info_(std::make_unique<Info>()) {}
Font::~Font() = default;

// The lead byte gives the number of continuation bytes, and each of those adds six bits. For E2 82
// AC, extra is 2, the lead byte keeps 0x2, and the steps give 0x82 and then 0x20AC.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        // A sequence cut off by the end of the text fails here, before its missing bytes would be
        // read.
        bool ok = extra >= 0 && i + extra < s.size();
        char32_t cp = ok ? (extra == 0 ? c : c & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so decoding resumes at the next one and a valid character
            // after a bad lead byte survives. A text ending in E2 82 gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::unique_ptr<Font> Font::load(const std::string& path) {
    std::unique_ptr<Font> font(new Font());
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RenderError(fmt::format("{}: cannot open the font file", path));
    font->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo& info = font->info_->font;
    // stb_truetype keeps a pointer to these bytes instead of copying them, so file_ must stay
    // alive and unchanged as long as info_ is used. The empty check comes first because the offset
    // lookup reads the data.
    if (font->file_.empty() ||
        !stbtt_InitFont(&info, font->file_.data(), stbtt_GetFontOffsetForIndex(font->file_.data(), 0)))
        throw RenderError(fmt::format("{}: not a TrueType font", path));

    float scale = stbtt_ScaleForPixelHeight(&info, kAtlasSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = ascent * scale;
    font->descent_ = descent * scale;
    font->lineGap_ = gap * scale;

    // Render every glyph's distance field, then pack them in shelves.
    struct Bitmap {
        char32_t cp;
        Glyph glyph;
        unsigned char* pixels;
    };
    std::vector<Bitmap> bitmaps;
    for (char32_t cp : atlasCodepoints()) {
        int index = stbtt_FindGlyphIndex(&info, int(cp));
        // Index 0 means the font has no such glyph. Leaving it out makes glyph() fall back to '?',
        // while U+FFFD is kept even if it is only the font's missing-glyph shape.
        if (index == 0 && cp != U'\uFFFD') continue;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        // A glyph without an outline, such as a space, gives a null bitmap. The zeros then remain
        // as its size, which later code takes to mean that there is nothing to draw.
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, index, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
        Glyph g;
        g.index = index;
        g.advance = advance * scale;
        g.offset = {float(xoff), float(yoff)};
        g.size = {float(w), float(h)};
        bitmaps.push_back({cp, g, sdf});
    }
    int x = 0, y = 0, shelf = 0;
    for (Bitmap& b : bitmaps) {
        int w = int(b.glyph.size.x), h = int(b.glyph.size.y);
        // A glyph that does not fit starts a new shelf below the tallest one of the current shelf:
        // at x = 1000 a width of 30 needs 1031 > 1024. The extra pixel keeps neighbours apart when
        // the atlas is sampled with filtering.
        if (x + w + 1 > kAtlasWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        b.glyph.atlasTopLeft = {float(x), float(y)};
        x += w + 1;
        shelf = std::max(shelf, h);
    }
    // The height is known only after packing, so the pixels are copied in a second pass over the
    // bitmaps.
    int height = y + shelf + 1;
    Image& atlas = font->atlas_;
    atlas.width = kAtlasWidth;
    atlas.height = height;
    atlas.pixels.assign(size_t(kAtlasWidth) * height * 4, 0);
    for (size_t i = 0; i < atlas.pixels.size(); i += 4)
        atlas.pixels[i] = atlas.pixels[i + 1] = atlas.pixels[i + 2] = 255;
    for (Bitmap& b : bitmaps) {
        int w = int(b.glyph.size.x), h = int(b.glyph.size.y);
        int ax = int(b.glyph.atlasTopLeft.x), ay = int(b.glyph.atlasTopLeft.y);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                atlas.pixels[(size_t(ay + row) * kAtlasWidth + ax + col) * 4 + 3] = b.pixels[row * w + col];
        if (b.pixels) stbtt_FreeSDF(b.pixels, nullptr);
        // emplace keeps the first entry of a code point. U+00D7 comes twice from
        // atlasCodepoints(), and its first copy is the one used.
        font->glyphs_.emplace(b.cp, b.glyph);
    }
    return font;
}

// The atlas must contain '?', or at() throws std::out_of_range for a missing character.
const Font::Glyph& Font::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.at(U'?');
}

float Font::lineWidth(const std::u32string& line, float scale) const {
    float width = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        const Glyph& g = glyph(line[i]);
        width += g.advance;
        // Kerning comes in font units, so it is brought to kAtlasSize pixels to match the stored
        // advances before the sum is scaled. The last character has no successor and adds its
        // advance alone.
        if (i + 1 < line.size())
            width += stbtt_GetGlyphKernAdvance(&info_->font, g.index, glyph(line[i + 1]).index) *
                     stbtt_ScaleForPixelHeight(&info_->font, kAtlasSize);
    }
    return width * scale;
}

namespace {
std::vector<std::u32string> splitLines(std::string_view utf8) {
    // Starting with one line means that empty text still has a line, so lines.size() - 1 in the
    // height sums cannot wrap below zero. A trailing '\n' adds an empty last line, and dropping
    // '\r' makes CRLF text split like LF text.
    std::vector<std::u32string> lines(1);
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    return lines;
}
} // namespace

Font::LineMetrics Font::lineMetrics(float pixelSize) const {
    const float scale = pixelSize / kAtlasSize;
    return {ascent_ * scale, -descent_ * scale, (ascent_ - descent_ + lineGap_) * scale};
}

float Font::advance(char32_t cp, float pixelSize) const {
    return glyph(cp).advance * pixelSize / kAtlasSize;
}

// Adding this to advance() for each neighbouring pair moves a pen just as layout() does.
// Characters the font lacks are kerned as '?'.
float Font::kerning(char32_t left, char32_t right, float pixelSize) const {
    return float(stbtt_GetGlyphKernAdvance(&info_->font, glyph(left).index, glyph(right).index)) *
           stbtt_ScaleForPixelHeight(&info_->font, kAtlasSize) * pixelSize / kAtlasSize;
}

bool Font::glyphQuad(char32_t cp, glm::vec2 pen, float pixelSize, GlyphQuad& q) const {
    const Glyph& g = glyph(cp);
    // On false q is left untouched, so the caller must not use it, but the pen still has to move
    // by advance().
    if (g.size.x <= 0 || g.size.y <= 0) return false;
    const float scale = pixelSize / kAtlasSize;
    const float atlasW = float(atlas_.width), atlasH = float(atlas_.height);
    // With offset.y = -35, size.y = 40 and scale 0.5, the quad runs from 2.5 pixels below the pen
    // to 17.5 above it.
    q.min = {pen.x + g.offset.x * scale, pen.y - (g.offset.y + g.size.y) * scale};
    q.max = {pen.x + (g.offset.x + g.size.x) * scale, pen.y - g.offset.y * scale};
    q.uvMin = {g.atlasTopLeft.x / atlasW, 1.0f - (g.atlasTopLeft.y + g.size.y) / atlasH};
    q.uvMax = {(g.atlasTopLeft.x + g.size.x) / atlasW, 1.0f - g.atlasTopLeft.y / atlasH};
    return true;
}

glm::vec2 Font::measure(std::string_view utf8, float pixelSize) const {
    float scale = pixelSize / kAtlasSize;
    auto lines = splitLines(utf8);
    float width = 0.0f;
    for (const auto& line : lines)
        width = std::max(width, lineWidth(line, scale));
    float lineHeight = (ascent_ - descent_ + lineGap_) * scale;
    // The line gap counts only between baselines, so a single line is just ascent plus descent
    // high.
    float height = (ascent_ - descent_) * scale + float(lines.size() - 1) * lineHeight;
    return {width, height};
}

std::vector<GlyphQuad> Font::layout(std::string_view utf8, glm::vec2 position, float pixelSize,
                                    TextAlign align) const {
    float scale = pixelSize / kAtlasSize;
    float kernScale = stbtt_ScaleForPixelHeight(&info_->font, kAtlasSize) * scale;
    auto lines = splitLines(utf8);
    float lineHeight = (ascent_ - descent_ + lineGap_) * scale;
    float blockHeight = (ascent_ - descent_) * scale + float(lines.size() - 1) * lineHeight;
    float firstBaseline = position.y;
    switch (align.vertical) {
    case VerticalAlign::Top:
        firstBaseline = position.y - ascent_ * scale;
        break;
    case VerticalAlign::Middle:
        firstBaseline = position.y + blockHeight * 0.5f - ascent_ * scale;
        break;
    case VerticalAlign::Bottom:
        // The block's top is at position.y + blockHeight, and the first baseline lies one ascent
        // below it. For a single line this leaves the baseline above position.y by the depth of
        // the descent.
        firstBaseline = position.y + blockHeight - ascent_ * scale;
        break;
    case VerticalAlign::Baseline:
        break;
    }
    std::vector<GlyphQuad> quads;
    const float atlasW = float(atlas_.width), atlasH = float(atlas_.height);
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        // Each line is aligned by its own width, so centred or right-aligned lines of different
        // lengths start at different x.
        float width = lineWidth(line, scale);
        float pen = position.x;
        if (align.horizontal == HorizontalAlign::Center) pen -= width * 0.5f;
        if (align.horizontal == HorizontalAlign::Right) pen -= width;
        float baseline = firstBaseline - float(l) * lineHeight;
        for (size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = glyph(line[i]);
            if (g.size.x > 0 && g.size.y > 0) {
                GlyphQuad q;
                q.min = {pen + g.offset.x * scale, baseline - (g.offset.y + g.size.y) * scale};
                q.max = {pen + (g.offset.x + g.size.x) * scale, baseline - g.offset.y * scale};
                q.uvMin = {g.atlasTopLeft.x / atlasW, 1.0f - (g.atlasTopLeft.y + g.size.y) / atlasH};
                q.uvMax = {(g.atlasTopLeft.x + g.size.x) / atlasW, 1.0f - g.atlasTopLeft.y / atlasH};
                quads.push_back(q);
            }
            // The pen moves for glyphs without a quad too, which is how spaces keep their width.
            pen += g.advance * scale;
            if (i + 1 < line.size())
                pen += stbtt_GetGlyphKernAdvance(&info_->font, g.index, glyph(line[i + 1]).index) * kernScale;
        }
    }
    return quads;
}

} // namespace engine
