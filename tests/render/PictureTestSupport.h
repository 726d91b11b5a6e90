#pragma once
// Reading pictures the GL back end drew (RGBA, top row first).
#include <cstdint>
#include <vector>

namespace hw::test {

// Mean brightness, 0..255, of the box [x0, x1) × [y0, y1) of a picture `width` wide.
inline float Brightness(const std::vector<uint8_t>& rgba, int width, int x0, int y0, int x1,
                        int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t p =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            sum += (rgba[p] + rgba[p + 1] + rgba[p + 2]) / 3.0;
        }
    return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
}

}  // namespace hw::test
