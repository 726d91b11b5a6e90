/*
 * Turns UTF-8 text into textured quads for one block. LayoutText decodes the bytes to code points,
 * BreakLines splits these into index ranges, and a last pass walks each range with a pen and emits
 * the quads. Measuring and placing both go through Advance, so the pen ends where the measured
 * width says. Line widths are kept for a font size of 1 and scaled when the lines are aligned and
 * placed.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <string>

#include "platform/render/FontAtlas.h"

namespace hw {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow, or -1 if it cannot start a
        // sequence. E2 82 AC has two: the lead leaves 2, then (2 << 6) | 2 = 0x82, then (0x82 <<
        // 6) | 0x2C = 0x20AC.
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // Skips just the lead byte, so the bytes after a broken sequence are decoded afresh: E2 41
        // gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {
struct Line {
    size_t begin, end;  // code points [begin, end)
    float width;
};

// Kerning looks at the next code point of the whole text, even when that one lies past the end of
// the line.
float Advance(const FontAtlas& font, const std::u32string& text, size_t i) {
    float a = font.Find(text[i]).advance;
    if (i + 1 < text.size()) a += font.Kerning(text[i], text[i + 1]);
    return a;
}

float Width(const FontAtlas& font, const std::u32string& text, size_t begin, size_t end) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += Advance(font, text, i);
    return w;
}

// Breaks at '\n', and at spaces where a line would pass `maxWidth` (in size-1 units);
// a single word wider than the box keeps a line of its own.
std::vector<Line> BreakLines(const FontAtlas& font, const std::u32string& text, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    // `<=` gives empty text one line, and text ending in '\n' an empty last line: "a\n" makes two.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        size_t lineStart = start;
        while (maxWidth > 0 && Width(font, text, lineStart, end) > maxWidth) {
            size_t cut = std::u32string::npos;
            float w = 0;
            for (size_t i = lineStart; i < end; ++i) {
                // Remembers the last space whose preceding text still fits. With advances of 1, no
                // kerning and a limit of 5, "aa bb cc" is cut at index 5 into "aa bb" and "cc".
                if (text[i] == U' ' && i > lineStart && w <= maxWidth) cut = i;
                w += Advance(font, text, i);
                if (w > maxWidth && cut != std::u32string::npos) break;
            }
            if (cut == std::u32string::npos) break;
            lines.push_back({lineStart, cut, Width(font, text, lineStart, cut)});
            // The space at the cut belongs to neither line.
            lineStart = cut + 1;
        }
        lines.push_back({lineStart, end, Width(font, text, lineStart, end)});
        start = end + 1;
    }
    return lines;
}
}  // namespace

std::vector<TextQuad> LayoutText(const FontAtlas& font, std::string_view utf8,
                                 const TextBlock& block, float* extentWidth, float* extentHeight) {
    std::vector<TextQuad> quads;
    if (!font.loaded() || block.fontSize <= 0) {
        if (extentWidth) *extentWidth = 0;
        if (extentHeight) *extentHeight = 0;
        return quads;
    }
    const float size = block.fontSize;
    const std::u32string text = DecodeUtf8(utf8);
    // Zero turns wrapping off; otherwise a width of 140 at font size 14 gives a limit of 10.
    const float maxWidth = block.wrap && block.width > 0 ? block.width / size : 0;
    const std::vector<Line> lines = BreakLines(font, text, maxWidth);
    const float lineHeight = font.lineHeight() * block.lineSpacing * size;
    const float textHeight = lineHeight * static_cast<float>(lines.size());

    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width * size);
    // Without a width the widest line serves as the box, and shorter lines align against it.
    const float boxWidth = block.width > 0 ? block.width : widest;
    const float boxHeight = block.height > 0 ? block.height : textHeight;
    float y = block.vAlign == TextVAlign::Top      ? 0
              : block.vAlign == TextVAlign::Middle ? (boxHeight - textHeight) / 2
                                                   : boxHeight - textHeight;
    for (const Line& l : lines) {
        const float w = l.width * size;
        float x = block.hAlign == TextHAlign::Left     ? 0
                  : block.hAlign == TextHAlign::Center ? (boxWidth - w) / 2
                                                       : boxWidth - w;
        const float baseline = y + font.ascent() * size;
        for (size_t i = l.begin; i < l.end; ++i) {
            const FontAtlas::Glyph& g = font.Find(text[i]);
            if (text[i] != U' ' && g.x1 > g.x0)
                quads.push_back({x + g.x0 * size, baseline + g.y0 * size, x + g.x1 * size,
                                 baseline + g.y1 * size, g.s0, g.t0, g.s1, g.t1});
            x += Advance(font, text, i) * size;
        }
        y += lineHeight;
    }
    if (extentWidth) *extentWidth = widest;
    if (extentHeight) *extentHeight = textHeight;
    return quads;
}

}  // namespace hw
