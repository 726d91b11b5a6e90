#pragma once
#include <cstdint>
#include <random>

namespace hw {

// The World's seedable generator. A float range includes both ends; an int range
// includes the lower end and excludes the upper.
class RandomState {
public:
    explicit RandomState(uint32_t seed = 0) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }
    float Range(float lo, float hi);
    int Range(int lo, int hi);
    float value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

struct Random {
    static float Range(float lo, float hi);
    static int Range(int lo, int hi);
    // A draw of Range(lo, hi) other than `last`, so that a pick never repeats back to back;
    // a range of fewer than two values has nothing else to give.
    static int RangeExcept(int lo, int hi, int last);
    static float value();
};

}  // namespace hw
