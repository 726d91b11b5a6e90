/*
 * Turns the JSON of one room into a scene object whose children are placed and scaled prefabs.
 * BuildRoom has ReadRoom check the input into a Room, adds the slabs, then calls AddSide for each
 * side that is not open. AddSide takes the side's position from LineOf, has SplitWall cut the wall
 * around the openings, and makes the pieces, frames and panes with Part. Failures travel up
 * through one shared `error` string: empty means good, so it must be empty when BuildRoom is
 * called.
 */
#include "RoomBuilder.h"

#include "JsonLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace levelgen {
namespace {

// Also the limit that a room's height and wall and an opening's width and height must exceed.
constexpr double kTiny = 0.005;  // pieces thinner than this are left out
// This order is also the order of the wall pieces in the output, so changing it changes the text
// of the scenes.
constexpr std::array<const char*, 4> kSides = {"north", "south", "east", "west"};
// A key that ReadRoom learns to read must be listed here too, or UnknownKeys rejects the room
// first.
const std::set<std::string> kRoomKeys = {"name",           "min",     "max",          "floor",
                                         "height",         "wall",    "floorTexture", "wallTexture",
                                         "ceilingTexture", "ceiling", "floorSlab",    "open",
                                         "openings"};
const std::set<std::string> kOpeningKeys = {"side", "kind", "at", "width", "height", "sill"};

// x0, z0 is the min corner and x1, z1 the max corner, both on the outer faces: the walls take
// their thickness from inside this rectangle. The values set here stand for keys the source leaves
// out.
struct Room {
    std::string name;
    double x0 = 0, z0 = 0, x1 = 0, z1 = 0, floor = 0, height = 2.8, wall = 0.12;
    std::string floorTexture, wallTexture, ceilingTexture;
    bool ceiling = true, floorSlab = true;
    std::set<std::string> open;
    std::vector<std::pair<std::string, Opening>> openings;
};

// What an optional key of each kind must hold, and what the error says otherwise.
bool Holds(const Json& v, double*) {
    return v.is_number();
}
bool Holds(const Json& v, std::string*) {
    return v.is_string();
}
bool Holds(const Json& v, bool*) {
    return v.is_boolean();
}
const char* Expected(double*) {
    return "expected a number";
}
const char* Expected(std::string*) {
    return "expected a name";
}
const char* Expected(bool*) {
    return "expected true or false";
}

// A key left out keeps `out` as it is.
template <class T>
bool ReadOptional(const Json& j, const char* key, T& out, std::string& error) {
    if (!j.contains(key)) return true;
    // &out is passed for its type alone, to pick the Holds and Expected overloads; nothing reads
    // through it. A new T needs one of each.
    if (!Holds(j[key], &out)) {
        error = std::string(key) + ": " + Expected(&out);
        return false;
    }
    out = j[key].get<T>();
    return true;
}

bool ReadPair(const Json& j, const char* key, double& a, double& b, std::string& error) {
    // A missing key becomes null, which fails the array test below and gives the same error as a
    // malformed pair.
    const Json& v = j.contains(key) ? j[key] : Json();
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error = std::string(key) + ": expected [x, z]";
        return false;
    }
    a = v[0].get<double>();
    b = v[1].get<double>();
    return true;
}

// True means a bad key was found and `error` is set, the opposite sense to the Read functions.
bool UnknownKeys(const Json& j, const std::set<std::string>& known, std::string& error) {
    for (auto& [k, v] : j.items()) {
        if (!known.count(k)) {
            error = "unknown key \"" + k + "\"";
            return true;
        }
    }
    return false;
}

bool IsSide(const std::string& s) {
    return std::find(kSides.begin(), kSides.end(), s) != kSides.end();
}

// Expects `side` empty and `o` holding the Opening defaults. A missing side then stays empty and
// fails IsSide, and a missing kind stays a door.
bool ReadOpening(const Json& j, std::string& side, Opening& o, std::string& error) {
    if (!j.is_object()) {
        error = "openings: expected objects";
        return false;
    }
    if (UnknownKeys(j, kOpeningKeys, error)) return false;
    if (!ReadOptional(j, "side", side, error) || !ReadOptional(j, "kind", o.kind, error))
        return false;
    if (!IsSide(side)) {
        error = "openings: side \"" + side + "\" is not north, south, east or west";
        return false;
    }
    if (o.kind != "door" && o.kind != "window" && o.kind != "gap") {
        error = "openings: kind \"" + o.kind + "\" is not door, window or gap";
        return false;
    }
    // The window defaults must be set after the kind is known and before the sizes are read, so
    // that keys in the source win. A window with only "width": 2 ends up 2 wide, 1.2 high, with
    // its sill at 0.9.
    if (o.kind == "window") {
        o.sill = 0.9;
        o.height = 1.2;
        o.width = 1.2;
    }
    if (!j.contains("at")) {
        error = "openings: \"at\" is missing";
        return false;
    }
    return ReadOptional(j, "at", o.at, error) && ReadOptional(j, "width", o.width, error) &&
           ReadOptional(j, "height", o.height, error) && ReadOptional(j, "sill", o.sill, error);
}

bool ReadRoom(const Json& j, Room& r, std::string& error) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        error = "a room needs a \"name\"";
        return false;
    }
    // Stored before the other checks so that BuildRoom can name the room in their errors.
    r.name = j["name"].get<std::string>();
    if (UnknownKeys(j, kRoomKeys, error)) return false;
    if (!ReadPair(j, "min", r.x0, r.z0, error) || !ReadPair(j, "max", r.x1, r.z1, error))
        return false;
    if (!ReadOptional(j, "floor", r.floor, error) || !ReadOptional(j, "height", r.height, error) ||
        !ReadOptional(j, "wall", r.wall, error) ||
        !ReadOptional(j, "floorTexture", r.floorTexture, error) ||
        !ReadOptional(j, "wallTexture", r.wallTexture, error) ||
        !ReadOptional(j, "ceilingTexture", r.ceilingTexture, error) ||
        !ReadOptional(j, "ceiling", r.ceiling, error) ||
        !ReadOptional(j, "floorSlab", r.floorSlab, error))
        return false;
    // With the default wall of 0.12 a room must measure at least 0.245 each way. For such a wall
    // this also catches min and max given the wrong way round, as the difference is then negative.
    if (r.x1 - r.x0 < 2 * r.wall + kTiny || r.z1 - r.z0 < 2 * r.wall + kTiny) {
        error = "min/max: the room is smaller than its walls";
        return false;
    }
    if (r.height <= kTiny || r.wall <= kTiny) {
        error = "height and wall must be above zero";
        return false;
    }
    if (j.contains("open")) {
        if (!j["open"].is_array()) {
            error = "open: expected a list of sides";
            return false;
        }
        for (const Json& s : j["open"]) {
            if (!s.is_string() || !IsSide(s.get<std::string>())) {
                error = "open: " + s.dump() + " is not north, south, east or west";
                return false;
            }
            r.open.insert(s.get<std::string>());
        }
    }
    if (j.contains("openings")) {
        if (!j["openings"].is_array()) {
            error = "openings: expected a list";
            return false;
        }
        for (const Json& oj : j["openings"]) {
            std::string side;
            // A fresh Opening each time, so that a window's defaults do not carry over to the next
            // entry.
            Opening o;
            if (!ReadOpening(oj, side, o, error)) return false;
            r.openings.emplace_back(side, o);
        }
    }
    return true;
}

Json Vec(double a, double b, double c) {
    return Json::array({a, b, c});
}

// A room part: a prefab placed and scaled, its texture swapped when the room names another.
Json Part(const std::string& name, const std::string& prefab, Json position, Json scale,
          const std::string& texture) {
    Json o = {{"name", name}, {"prefab", prefab}, {"position", std::move(position)}};
    if (!scale.is_null()) o["scale"] = std::move(scale);
    // The doubled braces matter: a single pair in one set of braces would become a two-element
    // array, not an object with one key.
    if (!texture.empty())
        o["overrides"] = {{".", {{"MeshRenderer", {{"texture", "texture:" + texture}}}}}};
    return o;
}

struct SideLine {
    bool alongX;      // the side runs along x (north, south) or z (east, west)
    double fixed;     // the wall's centre line across the side
    double from, to;  // the side's extent along it
    double rotation;  // heading of a frame or pane set in it
    char letter;
};

// North is the high z side and east the high x side. North and south run the full width and own
// the corners; east and west stop one wall thickness short at both ends so that pieces do not
// overlap there. For z from 0 to 4 and a wall of 0.12, the north centre line is at z = 3.94 and
// the east wall runs from 0.12 to 3.88.
SideLine LineOf(const Room& r, const std::string& side) {
    const double h = r.wall / 2;
    if (side == "north") return {true, r.z1 - h, r.x0, r.x1, 0, 'N'};
    if (side == "south") return {true, r.z0 + h, r.x0, r.x1, 180, 'S'};
    if (side == "east") return {false, r.x1 - h, r.z0 + r.wall, r.z1 - r.wall, 90, 'E'};
    return {false, r.x0 + h, r.z0 + r.wall, r.z1 - r.wall, 270, 'W'};
}

Json PointOn(const SideLine& l, double along, double y) {
    return l.alongX ? Vec(along, y, l.fixed) : Vec(l.fixed, y, along);
}

// Adds the wall pieces of one side, then its frames and panes. SplitWall runs before anything is
// added, so a bad opening leaves `children` as it was.
void AddSide(const Room& r, const std::string& side, Json& children, std::string& error) {
    const SideLine l = LineOf(r, side);
    std::vector<Opening> openings;
    for (const auto& [s, o] : r.openings)
        if (s == side) openings.push_back(o);
    const std::vector<WallSpan> spans = SplitWall(l.from, l.to, r.height, openings, error);
    if (!error.empty()) {
        error = "openings on the " + side + " side: " + error;
        return;
    }
    int n = 0;
    for (const WallSpan& s : spans) {
        // Spans are measured from the floor and parts are placed by their centre. A lintel from
        // 2.1 to 2.8 gets a height of 0.7 and sits at floor + 2.45.
        const double len = s.to - s.from;
        const double tall = s.top - s.bottom;
        Json scale = l.alongX ? Vec(len, tall, r.wall) : Vec(r.wall, tall, len);
        children.push_back(Part("Wall_" + std::string(1, l.letter) + std::to_string(n++), "Wall",
                                PointOn(l, (s.from + s.to) / 2, r.floor + (s.bottom + s.top) / 2),
                                std::move(scale), r.wallTexture));
    }
    // SplitWall sorted its own copy, so this list is still in source order. Sorting it makes the
    // numbers below follow the side.
    std::sort(openings.begin(), openings.end(),
              [](const Opening& a, const Opening& b) { return a.at < b.at; });
    // Gaps use up a number though they add no part: a gap followed by a door on the north side
    // gives Frame_N1.
    n = 0;
    for (const Opening& o : openings) {
        const std::string suffix = std::string(1, l.letter) + std::to_string(n++);
        if (o.kind == "door") {
            Json frame = Part("Frame_" + suffix, "DoorFrame", PointOn(l, o.at, r.floor),
                              Vec(o.width, o.height / 2.1, 1), "");
            frame["rotation"] = Vec(0, l.rotation, 0);
            children.push_back(std::move(frame));
        } else if (o.kind == "window") {
            // Unlike a frame, which is placed at floor level, a pane is placed at the middle of
            // its hole: 0.9 + 1.2 / 2 = 1.5 above the floor by default.
            Json pane = Part("Window_" + suffix, "Window",
                             PointOn(l, o.at, r.floor + o.sill + o.height / 2),
                             Vec(o.width / 1.2, o.height / 1.2, 1), "");
            pane["rotation"] = Vec(0, l.rotation, 0);
            children.push_back(std::move(pane));
        }
    }
}

}  // namespace

// Sweeps along the side in order of the openings' centres, with `cursor` at the end of what is
// already covered. In a side from 0 to 5 and 2.8 high, a default window at 3 gives 0 to 2.4 at
// full height, then 2.4 to 3.6 above 2.1 and again below 0.9, then 3.6 to 5 at full height.
std::vector<WallSpan> SplitWall(double from, double to, double height,
                                std::vector<Opening> openings, std::string& error) {
    std::sort(openings.begin(), openings.end(),
              [](const Opening& a, const Opening& b) { return a.at < b.at; });
    std::vector<WallSpan> spans;
    double cursor = from;
    for (const Opening& o : openings) {
        const double left = o.at - o.width / 2, right = o.at + o.width / 2;
        const double top = o.sill + o.height;
        if (o.width <= kTiny || o.height <= kTiny || o.sill < 0) {
            error = "an opening needs a width and height above zero and a sill of 0 or more";
            return {};
        }
        // The 1e-9 lets openings touch each other, the side's end or the ceiling despite
        // floating-point noise. After sorting, comparing with `cursor` is enough to find an
        // overlap.
        if (left < cursor - 1e-9 || right > to + 1e-9 || top > height + 1e-9) {
            error = "the opening at " + std::to_string(o.at).substr(0, 8) +
                    (left < from - 1e-9 || right > to + 1e-9 ? " leaves the side"
                     : top > height + 1e-9                   ? " reaches above the ceiling"
                                                             : " overlaps the one before it");
            return {};
        }
        if (left - cursor > kTiny) spans.push_back({cursor, left, 0, height});
        if (height - top > kTiny) spans.push_back({left, right, top, height});
        if (o.sill > kTiny) spans.push_back({left, right, 0, o.sill});
        cursor = right;
    }
    if (to - cursor > kTiny) spans.push_back({cursor, to, 0, height});
    return spans;
}

Json BuildRoom(const Json& room, std::string& error) {
    Room r;
    if (!ReadRoom(room, r, error)) {
        error = "room \"" + r.name + "\": " + error;
        return nullptr;
    }
    const double cx = (r.x0 + r.x1) / 2, cz = (r.z0 + r.z1) / 2;
    const double w = r.x1 - r.x0, d = r.z1 - r.z0;
    Json children = Json::array();
    // Both slabs cover the whole outer rectangle. Their centres are offset by half their
    // thickness, the floor's downwards from floor level and the ceiling's upwards from the top of
    // the walls.
    if (r.floorSlab)
        children.push_back(
            Part("Floor", "Floor", Vec(cx, r.floor - 0.1, cz), Vec(w, 0.2, d), r.floorTexture));
    if (r.ceiling)
        children.push_back(Part("Ceiling", "Ceiling", Vec(cx, r.floor + r.height + 0.05, cz),
                                Vec(w, 0.1, d), r.ceilingTexture));
    for (const char* side : kSides) {
        const bool hasOpenings = std::any_of(r.openings.begin(), r.openings.end(),
                                             [&](const auto& so) { return so.first == side; });
        // An open side has no wall to cut, so openings listed for it are an error rather than
        // being dropped.
        if (r.open.count(side)) {
            if (hasOpenings) error = std::string("the open ") + side + " side has openings";
        } else {
            AddSide(r, side, children, error);
        }
        if (!error.empty()) {
            error = "room \"" + r.name + "\": " + error;
            return nullptr;
        }
    }
    return {{"name", r.name}, {"static", true}, {"children", std::move(children)}};
}

}  // namespace levelgen
