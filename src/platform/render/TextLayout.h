#pragma once
#include <string_view>
#include <vector>

namespace hw {

class FontAtlas;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// One glyph placed in a box whose origin is its top-left corner, y down.
struct TextQuad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

struct TextBlock {
    float width = 0;  // 0: no box, the text's own extent
    float height = 0;
    float fontSize = 14;
    float lineSpacing = 1;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    bool wrap = true;  // break lines at spaces to stay inside the width
};

// Lays out UTF-8 text ('\n' breaks lines). Returns the quads; `extentWidth/Height` get
// the size the text covers.
std::vector<TextQuad> LayoutText(const FontAtlas& font, std::string_view utf8,
                                 const TextBlock& block, float* extentWidth = nullptr,
                                 float* extentHeight = nullptr);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace hw
