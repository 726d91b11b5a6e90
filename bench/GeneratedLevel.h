#pragma once
// Writes scene files of any size for the level benchmarks: a square floor of 2 m × 2 m per
// object, and on it, on a grid, 60 % static boxes, 20 % crates resting on the floor, 10 %
// spinning props and 10 % blinking lamps. The same count gives the same scene. Its navigation
// cells are 0.2 m, a designer's choice for a wide open floor (the levels' rooms use 0.15 m).
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "platform/nav/NavGeometry.h"

namespace hw::bench {

class GeneratedLevel {
public:
    enum class Kind { StaticBox, Crate, Spinner, Lamp };

    // 6 of every 10 objects are static boxes, 2 crates, 1 a spinner and 1 a lamp.
    static Kind KindOf(int index) {
        const int k = index % 10;
        return k < 6 ? Kind::StaticBox : k < 8 ? Kind::Crate : k < 9 ? Kind::Spinner : Kind::Lamp;
    }
    static float FloorSide(int objects) { return 2.0f * std::sqrt(static_cast<float>(objects)); }

    static std::string SceneJson(int objects) {
        const float side = FloorSide(objects);
        std::string out = fmt::format(
            R"({{ "scene": "Generated{}",
  "settings": {{ "navigation": {{ "cellSize": 0.2, "partition": "monotone", "detailSampleDistance": 0, "agentRadius": 0.3, "agentHeight": 1.8, "maxClimb": 0.35, "maxSlope": 45 }} }},
  "objects": [
    {{ "name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [60, 0, 0],
      "components": [ {{ "type": "Camera" }} ] }},
    {{ "name": "Floor", "static": true, "position": [0, -0.5, 0], "scale": [{}, 1, {}],
      "components": [ {{ "type": "BoxCollider" }}, {{ "type": "MeshRenderer", "mesh": "cube" }} ] }})",
            objects, side, side);
        for (int i = 0; i < objects; ++i) {
            const Spot spot = SpotOf(i, objects);
            out += ",\n    " + Object(i, spot.x, spot.z, spot.size);
        }
        out += "\n  ]\n}\n";
        return out;
    }

    // Where object `i` of `objects` stands on the floor (centred on the origin) and its size.
    struct Spot {
        float x, z, size;
    };
    static Spot SpotOf(int i, int objects) {
        const float side = FloorSide(objects);
        const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(objects))));
        const float cell = side / static_cast<float>(perRow);
        return {-side / 2 + cell * (static_cast<float>(i % perRow) + 0.5f),
                -side / 2 + cell * (static_cast<float>(i / perRow) + 0.5f), Size(i)};
    }

    // The level's static part as the navigation bake is given it: the floor and the static
    // boxes.
    static NavGeometry NavFloor(int objects) {
        NavGeometry geometry;
        const float side = FloorSide(objects);
        geometry.AddBox({0, -0.5f, 0}, {side / 2, 0.5f, side / 2});
        for (int i = 0; i < objects; ++i) {
            if (KindOf(i) != Kind::StaticBox) continue;
            const Spot spot = SpotOf(i, objects);
            geometry.AddBox({spot.x, spot.size, spot.z}, {spot.size / 2, spot.size, spot.size / 2});
        }
        return geometry;
    }

private:
    // 0.4 .. 1.0 m, varied by index so that boxes do not all line up.
    static float Size(int index) {
        const uint32_t h = static_cast<uint32_t>(index) * 2654435761u;
        return 0.4f + 0.6f * static_cast<float>(h >> 24) / 255.0f;
    }

    static std::string Object(int i, float x, float z, float s) {
        switch (KindOf(i)) {
            case Kind::StaticBox:
                return fmt::format(
                    R"({{ "name": "Box{}", "static": true, "position": [{}, {}, {}], "scale": [{}, {}, {}], "components": [ {{ "type": "BoxCollider" }}, {{ "type": "MeshRenderer", "mesh": "cube" }} ] }})",
                    i, x, s, z, s, 2 * s, s);
            case Kind::Crate:
                return fmt::format(
                    R"({{ "name": "Crate{}", "position": [{}, {}, {}], "scale": [{}, {}, {}], "components": [ {{ "type": "BoxCollider" }}, {{ "type": "Rigidbody", "mass": 4 }}, {{ "type": "MeshRenderer", "mesh": "cube" }} ] }})",
                    i, x, s / 2, z, s, s, s);
            case Kind::Spinner:
                return fmt::format(
                    R"({{ "name": "Spinner{}", "position": [{}, 1, {}], "components": [ {{ "type": "MeshRenderer", "mesh": "cube" }}, {{ "type": "BenchSpinner", "degreesPerSecond": {} }} ] }})",
                    i, x, z, 30 + i % 90);
            case Kind::Lamp:
                return fmt::format(
                    R"({{ "name": "Lamp{}", "position": [{}, 2.5, {}], "components": [ {{ "type": "Light", "kind": "point", "range": 4 }}, {{ "type": "BenchBlinker", "period": {} }} ] }})",
                    i, x, z, 0.25 + 0.05 * (i % 20));
        }
        return {};
    }
};

}  // namespace hw::bench
