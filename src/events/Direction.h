/*
 * Holds one flag for each direction along the three axes and describes them by name for the field
 * codec. The flags are independent, so several may be true at once and the reader has to choose
 * between them.
 */
#pragma once
#include <tuple>

#include "platform/core/FieldCodec.h"

namespace ward {

// The push directions a level may tick; the last ticked in this order wins.
struct Direction {
    bool forward = false;
    bool back = false;
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
};

}  // namespace ward

// Pairs each member with its name as text; a flag added to the struct needs an entry here too
// before the codec can know of it.
template <>
struct hw::StructFields<ward::Direction> {
    static constexpr const char* name = "Direction";
    static constexpr auto fields = std::tuple{StructField{"forward", &ward::Direction::forward},
                                              StructField{"back", &ward::Direction::back},
                                              StructField{"left", &ward::Direction::left},
                                              StructField{"right", &ward::Direction::right},
                                              StructField{"up", &ward::Direction::up},
                                              StructField{"down", &ward::Direction::down}};
};
