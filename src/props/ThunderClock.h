#pragma once

namespace ward {

// The timetable both lightnings keep: dark until `nextThunder` (game time), a flash of
// `flashTime` s, then dark again for `timeBetween` s from the flash's end.
struct ThunderClock {
    // Before the first frame: a negative `timeBetween` becomes 0; the first flash comes at
    // game time `timeBetween`.
    static void Begin(float& timeBetween, float& flashTime, float& nextThunder, float& stopThunder);
    // True in the frame that ends a flash, with the next one scheduled.
    static bool FlashEnds(float t, float timeBetween, float flashTime, float& nextThunder,
                          float& stopThunder);
};

}  // namespace ward
