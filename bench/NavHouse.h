#pragma once
// A deterministic 40 x 40 m house for the navigation benchmarks: outer walls, inner walls
// with a doorway in the middle of each, open corridors along one row and one column,
// furniture along the room walls and a flight of steps up to a landing.
#include <cstdint>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/nav/NavGeometry.h"

namespace bench {

using hw::NavGeometry;
using hw::Quaternion;
using hw::Vector3;

constexpr int kCells = 6;  // 6 x 6 rooms and corridor cells over 40 x 40 m
constexpr float kSize = 40.0f;
constexpr float kCell = kSize / kCells;
constexpr float kWallHeight = 2.6f;
constexpr float kWallHalfThickness = 0.1f;
constexpr float kDoorHalfWidth = 0.5f;
constexpr int kCorridorRow = 2;
constexpr int kCorridorColumn = 3;

inline bool IsCorridor(int cx, int cz) {
    return cx == kCorridorColumn || cz == kCorridorRow;
}

struct House {
    struct Box {
        Vector3 centre, half;
        float yaw = 0;  // degrees
    };
    NavGeometry geometry;
    std::vector<Box> boxes;
    Vector3 from, to;

    void AddBox(Vector3 c, Vector3 h, float yaw = 0) {
        geometry.AddBox(c, h, Quaternion::Euler(0, yaw, 0));
        boxes.push_back({c, h, yaw});
    }

    // Wall along x (alongX) or z from `a` to `b` at `at`, optionally with a doorway.
    void Wall(bool alongX, float at, float a, float b, bool door) {
        auto piece = [&](float p0, float p1) {
            const float mid = (p0 + p1) / 2, half = (p1 - p0) / 2;
            if (alongX)
                AddBox({mid, kWallHeight / 2, at}, {half, kWallHeight / 2, kWallHalfThickness});
            else
                AddBox({at, kWallHeight / 2, mid}, {kWallHalfThickness, kWallHeight / 2, half});
        };
        const float mid = (a + b) / 2;
        if (door) {
            piece(a, mid - kDoorHalfWidth);
            piece(mid + kDoorHalfWidth, b);
        } else {
            piece(a, b);
        }
    }

    House() {
        AddBox({kSize / 2, -0.1f, kSize / 2}, {kSize / 2, 0.1f, kSize / 2});
        for (int line = 0; line <= kCells; ++line) {
            const float at = line * kCell;
            for (int seg = 0; seg < kCells; ++seg) {
                const float a = seg * kCell, b = a + kCell;
                const bool outer = line == 0 || line == kCells;
                // Wall along x between rows line-1 and line, in column seg.
                if (outer ||
                    !(IsCorridor(seg, line - 1) && IsCorridor(seg, line) && seg == kCorridorColumn))
                    Wall(true, at, a, b, !outer);
                // Wall along z between columns line-1 and line, in row seg.
                if (outer ||
                    !(IsCorridor(line - 1, seg) && IsCorridor(line, seg) && seg == kCorridorRow))
                    Wall(false, at, a, b, !outer);
            }
        }
        uint32_t seed = 12345;
        auto rnd = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
        };
        for (int cz = 0; cz < kCells; ++cz) {
            for (int cx = 0; cx < kCells; ++cx) {
                if (IsCorridor(cx, cz)) continue;
                const float x0 = cx * kCell, z0 = cz * kCell;
                for (int k = 0; k < 7; ++k) {
                    // Against one of the four walls, near a corner, clear of the doorways.
                    const Vector3 h{rnd(0.2f, 0.6f), rnd(0.2f, 1.0f), rnd(0.2f, 0.6f)};
                    const float along = rnd(0.3f, 1.8f) + 0.6f;
                    const float fromCorner = rnd(0, 1) < 0.5f ? along : kCell - along;
                    const float off = kWallHalfThickness + 0.65f;
                    Vector3 c;
                    switch (k % 4) {
                        case 0:
                            c = {x0 + fromCorner, h.y, z0 + off};
                            break;
                        case 1:
                            c = {x0 + fromCorner, h.y, z0 + kCell - off};
                            break;
                        case 2:
                            c = {x0 + off, h.y, z0 + fromCorner};
                            break;
                        default:
                            c = {x0 + kCell - off, h.y, z0 + fromCorner};
                            break;
                    }
                    AddBox(c, h, rnd(-25, 25));
                }
            }
        }
        // Steps up to a landing in the corridor crossing.
        const float sx = kCorridorColumn * kCell + 1, sz = kCorridorRow * kCell + 1;
        for (int i = 0; i < 5; ++i) {
            const float top = 0.18f * (i + 1);
            AddBox({sx + 0.15f + 0.3f * i, top / 2, sz + 0.6f}, {0.15f, top / 2, 0.6f});
        }
        AddBox({sx + 1.5f + 0.6f, 0.45f, sz + 0.6f}, {0.6f, 0.45f, 0.6f});

        from = {kCell * 0.5f, 0, kCell * 0.5f};
        to = {kSize - kCell * 0.5f, 0, kSize - kCell * 0.5f};
    }
};

}  // namespace bench
