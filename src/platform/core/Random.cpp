/*
 * Draws floats and ints from a seeded generator; the static calls use the current World's, so they
 * share one sequence.
 */
#include "platform/core/Random.h"

#include "platform/core/World.h"

namespace hw {

float RandomState::Range(float lo, float hi) {
    // Dividing by the largest draw makes both ends reachable.
    double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

int RandomState::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // This distribution includes both its ends, hence hi - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(gen_);
}

float Random::Range(float lo, float hi) {
    return World::Current()->random().Range(lo, hi);
}
int Random::Range(int lo, int hi) {
    return World::Current()->random().Range(lo, hi);
}
int Random::RangeExcept(int lo, int hi, int last) {
    if (hi - lo < 2) return Range(lo, hi);
    // Starting at `last` forces at least one draw.
    int pick = last;
    while (pick == last) pick = Range(lo, hi);
    return pick;
}
float Random::value() {
    return World::Current()->random().value();
}

}  // namespace hw
