/*
 * Turns UTF-8 text into positioned, coloured glyphs. readMarkup first strips the colour tags and
 * gives each character its colour, so that line breaking and measuring work on visible characters
 * only. layoutText then gathers words and spaces, breaks them into lines, and places each line by
 * the anchor with y pointing up. The line widths and the pen use the same advances and kerning, so
 * alignment matches what is drawn.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace engine {
namespace {

struct Char {
    char32_t code;
    glm::vec4 color;
};

// Accepts a lower-case colour name or # with 6 or 8 hex digits. Returns false and leaves out
// untouched for anything else.
bool parseColor(const std::u32string& value, glm::vec4& out) {
    static const std::map<std::u32string, glm::vec4> names = {
        {U"white", {1, 1, 1, 1}},     {U"black", {0, 0, 0, 1}},        {U"red", {1, 0, 0, 1}},
        {U"green", {0, 1, 0, 1}},     {U"blue", {0, 0, 1, 1}},         {U"yellow", {1, 0.92f, 0.016f, 1}},
        {U"orange", {1, 0.5f, 0, 1}}, {U"grey", {0.5f, 0.5f, 0.5f, 1}}};
    if (auto it = names.find(value); it != names.end()) {
        out = it->second;
        return true;
    }
    if (value.size() != 7 && value.size() != 9) return false;
    if (value[0] != U'#') return false;
    std::string hex;
    for (std::size_t i = 1; i < value.size(); ++i) {
        // Code points from 128 up become 0 first, because isxdigit is undefined for values outside
        // unsigned char.
        if (!std::isxdigit(int(value[i] < 128 ? value[i] : 0))) return false;
        hex.push_back(char(value[i]));
    }
    const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    // Six digits mean opaque: #ff8000 gives 1, 128/255, 0 and alpha 1.
    if (hex.size() == 6)
        out = {float((v >> 16) & 255) / 255, float((v >> 8) & 255) / 255, float(v & 255) / 255, 1.0f};
    else
        out = {float((v >> 24) & 255) / 255, float((v >> 16) & 255) / 255, float((v >> 8) & 255) / 255,
               float(v & 255) / 255};
    return true;
}

std::vector<Char> readMarkup(std::string_view utf8, const TextLayoutSettings& s) {
    const std::u32string text = decodeUtf8(utf8);
    std::vector<Char> out;
    // A stack of nested colours. The label's own colour stays at the bottom, so back() is always
    // valid.
    std::vector<glm::vec4> colors{s.color};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (s.richText && text[i] == U'<') {
            const std::size_t close = text.find(U'>', i);
            if (close != std::u32string::npos) {
                const std::u32string tag = text.substr(i + 1, close - i - 1);
                glm::vec4 c;
                if (tag.rfind(U"color=", 0) == 0 && parseColor(tag.substr(6), c)) {
                    // Markup colours take the label's alpha too, so fading the label fades them.
                    c.a *= s.color.a;
                    colors.push_back(c);
                    // Moves to the closing bracket; the loop's increment then steps past it.
                    i = close;
                    continue;
                }
                // A closing tag with no open colour is not consumed and shows as text.
                if (tag == U"/color" && colors.size() > 1) {
                    colors.pop_back();
                    i = close;
                    continue;
                }
            }
        }
        // Dropping carriage returns makes a CR LF pair count as one line break.
        if (text[i] != U'\r') out.push_back({text[i], colors.back()});
    }
    return out;
}

} // namespace

TextLayout layoutText(const Font& font, std::string_view text, const Rect& box, const TextLayoutSettings& s) {
    const std::vector<Char> chars = readMarkup(text, s);
    const float size = s.pixelSize;
    auto width = [&](const std::vector<Char>& line) {
        float w = 0.0f;
        for (std::size_t i = 0; i < line.size(); ++i) {
            w += font.advance(line[i].code, size);
            if (i + 1 < line.size()) w += font.kerning(line[i].code, line[i + 1].code, size);
        }
        return w;
    };

    // break into lines
    std::vector<std::vector<Char>> lines(1);
    // Adds a word to the last line, or starts a new one if it does not fit. The spaces before the
    // word are kept only when it joins existing text.
    auto appendWord = [&](std::vector<Char> word, const std::vector<Char>& spaces) {
        std::vector<Char>& line = lines.back();
        if (!line.empty()) {
            std::vector<Char> joined = line;
            joined.insert(joined.end(), spaces.begin(), spaces.end());
            joined.insert(joined.end(), word.begin(), word.end());
            if (!s.wrap || width(joined) <= box.width) {
                line = std::move(joined);
                return;
            }
            // This may reallocate lines, so the reference line must not be used after it.
            lines.emplace_back();
        }
        // at the start of a line: a word too wide for the box is broken between characters
        while (s.wrap && word.size() > 1 && width(word) > box.width) {
            // At least one character is taken even if it is wider than the box, so the loop always
            // ends.
            std::size_t fit = 1;
            while (fit < word.size() &&
                   width(std::vector<Char>(word.begin(), word.begin() + long(fit) + 1)) <= box.width)
                ++fit;
            lines.back().assign(word.begin(), word.begin() + long(fit));
            word.erase(word.begin(), word.begin() + long(fit));
            lines.emplace_back();
        }
        lines.back() = std::move(word);
    };
    std::vector<Char> word, spaces;
    bool wordStarted = false;
    // Ends the pending word. Spaces with no word after them are kept only without wrap and on a
    // line that already has text.
    auto flush = [&] {
        if (wordStarted)
            appendWord(std::move(word), spaces);
        else if (!spaces.empty() && !lines.back().empty() && !s.wrap)
            lines.back().insert(lines.back().end(), spaces.begin(), spaces.end());
        word.clear();
        spaces.clear();
        wordStarted = false;
    };
    for (const Char& c : chars) {
        if (c.code == U'\n') {
            flush();
            // Added even when nothing was pending, so consecutive newlines give empty lines.
            lines.emplace_back();
        } else if (c.code == U' ') {
            if (wordStarted) flush();
            spaces.push_back(c);
        } else {
            wordStarted = true;
            word.push_back(c);
        }
    }
    // The last word has no separator after it to flush it.
    flush();

    // place them
    TextLayout out;
    const Font::LineMetrics m = font.lineMetrics(size);
    const float lineHeight = m.lineHeight * s.lineSpacing;
    const float blockHeight = m.ascent + m.descent + float(lines.size() - 1) * lineHeight;
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, hence column 2, row 1.
    const int column = int(s.anchor) % 3, row = int(s.anchor) / 3;
    const float top = box.y + box.height;
    float firstBaseline = top - m.ascent;
    if (row == 1) firstBaseline = box.y + box.height * 0.5f + blockHeight * 0.5f - m.ascent;
    if (row == 2) firstBaseline = box.y + blockHeight - m.ascent;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::vector<Char>& line = lines[l];
        const float w = width(line);
        out.size.x = std::max(out.size.x, w);
        float pen = box.x;
        if (column == 1) pen = box.x + (box.width - w) * 0.5f;
        if (column == 2) pen = box.x + box.width - w;
        const float baseline = firstBaseline - float(l) * lineHeight;
        std::u32string plain;
        for (std::size_t i = 0; i < line.size(); ++i) {
            plain.push_back(line[i].code);
            GlyphQuad q;
            if (font.glyphQuad(line[i].code, {pen, baseline}, size, q))
                out.glyphs.push_back({q, line[i].color});
            // The pen advances even when the character has no quad to draw.
            pen += font.advance(line[i].code, size);
            if (i + 1 < line.size()) pen += font.kerning(line[i].code, line[i + 1].code, size);
        }
        out.lines.push_back(std::move(plain));
    }
    out.size.y = blockHeight;
    return out;
}

} // namespace engine
