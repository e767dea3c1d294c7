/*
 * Checks the font's measuring, its quad layout and the UTF-8 decoder against a single regular font
 * that is shared by the tests. Layout is verified through measurement: the size of the block
 * predicts where its edges should fall, and the bounding extent of the returned quads must land
 * there within a few pixels. Decoding is tested on its own, without a font.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// The function-local static loads the font on the first call and keeps it alive, so the returned
// reference stays valid across tests.
const Font& regular() {
    static std::unique_ptr<Font> font = Font::load(Font::kRegularPath);
    return *font;
}

struct Extent {
    // The limits start inverted so that the first quad replaces all four; an empty list leaves min
    // above max.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

Extent extentOf(const std::vector<GlyphQuad>& quads) {
    Extent e;
    for (const GlyphQuad& q : quads) {
        e.minX = std::min(e.minX, q.min.x);
        e.maxX = std::max(e.maxX, q.max.x);
        e.minY = std::min(e.minY, q.min.y);
        e.maxY = std::max(e.maxY, q.max.y);
    }
    return e;
}

} // namespace

TEST(Font, MeasuresLinesAndBlocksInPixels) {
    const Font& f = regular();
    glm::vec2 one = f.measure("Level 12", 32);
    EXPECT_NEAR(one.y, 32.0f, 0.01f) << "one line is as tall as the pixel size";
    EXPECT_GT(one.x, 32.0f * 2);
    EXPECT_NEAR(f.measure("Level 12", 64).x, one.x * 2, 0.01f);
    glm::vec2 two = f.measure("Level 12\nx", 32);
    EXPECT_EQ(two.x, one.x) << "the widest line decides";
    EXPECT_GT(two.y, 2 * 32.0f - 1);
    EXPECT_EQ(f.measure("", 32).x, 0.0f);
    EXPECT_EQ(f.measure("\xE2\x82\xAC", 32).x > 0, true) << "the euro sign is in the atlas";
}

TEST(Font, LayoutPlacesTheAlignedPointOfTheBlock) {
    const Font& f = regular();
    const glm::vec2 at(200, 300);
    glm::vec2 size = f.measure("Win!", 40);
    struct Case {
        TextAlign align;
        float left, bottom; // expected block corner relative to `at`
    };
    // clang-format off
    const Case cases[] = {
        {{HorizontalAlign::Left, VerticalAlign::Top}, 0, -size.y},
        {{HorizontalAlign::Center, VerticalAlign::Middle}, -size.x / 2, -size.y / 2},
        {{HorizontalAlign::Right, VerticalAlign::Bottom}, -size.x, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        Extent e = extentOf(f.layout("Win!", at, 40, c.align));
        // Glyph boxes carry the distance field's padding (5 atlas pixels = 4.2 px at 40 px).
        EXPECT_NEAR(e.minX, at.x + c.left, 6.0f);
        // For the centred case left is -size.x / 2, so the right edge is expected near 200 +
        // size.x / 2.
        EXPECT_NEAR(e.maxX, at.x + c.left + size.x, 6.0f);
        EXPECT_GE(e.minY, at.y + c.bottom - 5.0f);
        EXPECT_LE(e.maxY, at.y + c.bottom + size.y + 5.0f);
    }
    auto quads = f.layout("a b", at, 20, {});
    EXPECT_EQ(quads.size(), 2u) << "a space has no quad";
    EXPECT_EQ(f.layout("\xF0\x9F\x98\x80", at, 20, {}).size(), 1u) << "a missing glyph shows as '?'";
    for (const GlyphQuad& q : quads) {
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
}

TEST(Font, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              std::u32string(U"A\u00E9\u20AC\U0001F600"));
    EXPECT_EQ(decodeUtf8("\xFFok"), std::u32string(U"\uFFFDok"));
    // A sequence cut short gives one U+FFFD per byte, hence two here.
    EXPECT_EQ(decodeUtf8("x\xE2\x82"), std::u32string(U"x\uFFFD\uFFFD"));
    // The byte after a broken lead byte is decoded afresh, so "(" survives.
    EXPECT_EQ(decodeUtf8("\xC3("), std::u32string(U"\uFFFD("));
}
