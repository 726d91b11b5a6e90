#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace levelgen {

using Json = nlohmann::ordered_json;

// A hole in one side of a room: a door (gets a frame), a window (gets a pane) or a bare gap.
struct Opening {
    std::string kind = "door";
    double at = 0;  // centre along the side, in world coordinates
    double width = 1;
    double height = 2.1;
    double sill = 0;  // bottom of the hole above the floor
};

// A solid piece of one side: along the side from..to, heights above the floor bottom..top.
struct WallSpan {
    double from = 0, to = 0, bottom = 0, top = 0;
};

// The solid pieces of a side running from..to with the given height: full-height pieces
// between the openings, a lintel over and a sill under each. An opening that leaves the side,
// reaches above the ceiling or overlaps another sets `error` and gives no pieces.
std::vector<WallSpan> SplitWall(double from, double to, double height,
                                std::vector<Opening> openings, std::string& error);

// One room of a level source (README, "Building a level") as a scene object: floor, ceiling,
// walls split around their openings, door frames and window panes, all from the room-part
// prefabs. Sets `error` (naming the room and key) and returns null on a bad room.
Json BuildRoom(const Json& room, std::string& error);

}  // namespace levelgen
