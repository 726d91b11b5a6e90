/*
 * Turns a JSON recipe into a texture that is painted later. Build checks the whole recipe first:
 * ReadShape fills a Shape in fractions of the image, ToPixels converts it, and the finished list
 * goes into a function held by the texture. When that runs, PaintAll visits each pixel and takes
 * the shapes in list order; Paint gives a colour whose alpha includes the coverage of the pixel,
 * and Over lays it on the result so far. The first mistake ends the reading, and its message
 * travels through the RecipeReader to the caller's `error`.
 */
#include "platform/render/SpriteRecipe.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/math/Mathf.h"
#include "platform/render/RecipePatterns.h"
#include "platform/render/RecipeReader.h"

namespace hw {

namespace {

enum class ShapeKind { Solid, Gradient, Circle, Ring, Rect, Line, Polygon, Noise, Bricks, Stripes };
enum class Direction { Vertical, Horizontal, Radial };

// One record for all kinds, so fields change meaning: `color` and `endColor` are the two ends of a
// gradient or noise, but brick and joint for bricks. The values here are the defaults for keys a
// recipe leaves out, unless the reader sets others for its kind.
struct Shape {
    ShapeKind kind = ShapeKind::Solid;
    Color color = Color::white();
    Color endColor = Color::white();
    Direction direction = Direction::Vertical;
    Vector2 a, b;  // centre, or min and max, or the two ends of a line
    float radius = 0, width = 0, corner = 0;
    std::vector<Vector2> points;
    // Patterns: noise cells and octaves; brick courses and columns; stripes in `count`.
    int cells = 4, octaves = 4, seed = 0, rows = 8, columns = 4, count = 8;
    float offset = 0.5f, joint = 0.08f, variation = 0.15f, fill = 0.5f;
};

struct KindInfo {
    const char* name;
    ShapeKind kind;
    std::set<std::string> keys;
};

// The keys each kind accepts besides "shape". A new kind needs a row here, its reading in
// ReadShape, its drawing in Paint and its name in the "unknown shape" message.
const KindInfo kKinds[] = {
    {"solid", ShapeKind::Solid, {"color"}},
    {"gradient", ShapeKind::Gradient, {"colors", "direction", "center", "radius"}},
    {"circle", ShapeKind::Circle, {"center", "radius", "color"}},
    {"ring", ShapeKind::Ring, {"center", "radius", "width", "color"}},
    {"rect", ShapeKind::Rect, {"min", "max", "cornerRadius", "color"}},
    {"line", ShapeKind::Line, {"from", "to", "width", "color"}},
    {"polygon", ShapeKind::Polygon, {"points", "color"}},
    {"noise", ShapeKind::Noise, {"colors", "cells", "octaves", "seed"}},
    {"bricks",
     ShapeKind::Bricks,
     {"color", "jointColor", "rows", "columns", "offset", "joint", "variation", "seed"}},
    {"stripes", ShapeKind::Stripes, {"color", "count", "fill", "direction"}},
};

bool ReadColors(const Json& j, RecipeReader& r, Shape& s) {
    if (!j.contains("colors") || !j["colors"].is_array() || j["colors"].size() != 2)
        return r.Fail("'colors' expected [from, to]");
    return r.ColorValue(j["colors"][0], "colors", s.color) &&
           r.ColorValue(j["colors"][1], "colors", s.endColor);
}

// Shifted rows alternate; an odd count would repeat with two alike meeting.
bool EvenRowsWhenOffset(RecipeReader& r, const Shape& s) {
    // With 7 rows the first and the last are shifted alike and would meet where the image repeats.
    // Without an offset all rows are alike, so an odd count is fine.
    if (s.offset > 0 && s.rows % 2 != 0)
        return r.Fail("'rows' must be even when every other row is offset");
    return true;
}

bool ReadPattern(const Json& j, RecipeReader& r, Shape& s) {
    switch (s.kind) {
        case ShapeKind::Noise:
            return ReadColors(j, r, s) && r.Whole(j, "cells", s.cells, 1, 64) &&
                   r.Whole(j, "octaves", s.octaves, 1, 6) && r.Whole(j, "seed", s.seed, 0, 1 << 30);
        case ShapeKind::Bricks:
            // Set before reading, so that a recipe without "jointColor" gets this colour instead
            // of the white of Shape.
            s.endColor = {0.55f, 0.53f, 0.5f, 1};
            // The check for even rows comes last because it needs both `rows` and `offset` as
            // read.
            return r.ColorAt(j, "jointColor", s.endColor) && r.Whole(j, "rows", s.rows, 1, 256) &&
                   r.Whole(j, "columns", s.columns, 1, 256) &&
                   r.Number(j, "offset", s.offset, 0, 1) &&
                   r.Number(j, "joint", s.joint, 0, 0.9f) &&
                   r.Number(j, "variation", s.variation, 0, 1) &&
                   r.Whole(j, "seed", s.seed, 0, 1 << 30) && EvenRowsWhenOffset(r, s);
        case ShapeKind::Stripes: {
            // Stripes are vertical unless told otherwise; "radial", which a gradient takes, is
            // refused.
            const Json* given = j.contains("direction") ? &j["direction"] : nullptr;
            const std::string dir = !given               ? "vertical"
                                    : given->is_string() ? given->get<std::string>()
                                                         : "";
            if (dir != "vertical" && dir != "horizontal")
                return r.Fail("'direction' is vertical or horizontal");
            s.direction = dir == "vertical" ? Direction::Vertical : Direction::Horizontal;
            return r.Whole(j, "count", s.count, 1, 1024) && r.Number(j, "fill", s.fill, 0, 1);
        }
        default:
            return true;
    }
}

bool ReadShape(const Json& j, RecipeReader& r, Shape& s) {
    if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string())
        return r.Fail("expected an object with a \"shape\" name");
    const std::string name = j["shape"].get<std::string>();
    const KindInfo* info = nullptr;
    for (const auto& k : kKinds)
        if (name == k.name) info = &k;
    if (!info)
        return r.Fail("unknown shape \"" + name +
                      "\" (solid, gradient, circle, ring, rect, line, polygon, noise, bricks, "
                      "stripes)");
    // A key that belongs to another kind is an error and not silently ignored: "width" in a circle
    // gives "a circle has no 'width'".
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "shape" && !info->keys.contains(it.key()))
            return r.Fail("a " + name + " has no '" + it.key() + "'");
    s.kind = info->kind;
    constexpr float kBig = 1e4f;
    // Read without asking for the kind, since keys foreign to it have been refused above.
    bool ok = r.ColorAt(j, "color", s.color) && r.Number(j, "radius", s.radius, 0, kBig) &&
              r.Number(j, "width", s.width, 0, kBig) &&
              r.Number(j, "cornerRadius", s.corner, 0, kBig);
    if (!ok) return false;
    switch (s.kind) {
        case ShapeKind::Solid:
            return true;
        case ShapeKind::Noise:
        case ShapeKind::Bricks:
        case ShapeKind::Stripes:
            return ReadPattern(j, r, s);
        case ShapeKind::Gradient: {
            s.a = {0.5f, 0.5f};
            // A gradient reaches half the shorter side by default, not 0. This overwrites the
            // radius read above, so the key has to be read a second time.
            s.radius = 0.5f;
            if (!r.PointAt(j, "center", s.a) || !r.Number(j, "radius", s.radius, 0, kBig))
                return false;
            if (!ReadColors(j, r, s)) return false;
            if (j.contains("direction") && !j["direction"].is_string())
                return r.Fail("'direction' is vertical, horizontal or radial");
            std::string dir = j.value("direction", std::string("vertical"));
            if (dir == "vertical")
                s.direction = Direction::Vertical;
            else if (dir == "horizontal")
                s.direction = Direction::Horizontal;
            else if (dir == "radial")
                s.direction = Direction::Radial;
            else
                return r.Fail("'direction' is vertical, horizontal or radial");
            return true;
        }
        case ShapeKind::Circle:
        case ShapeKind::Ring:
            s.a = {0.5f, 0.5f};
            return r.PointAt(j, "center", s.a);
        case ShapeKind::Rect:
            // Without corners a rect fills the whole image.
            s.a = {0, 0};
            s.b = {1, 1};
            return r.PointAt(j, "min", s.a) && r.PointAt(j, "max", s.b);
        case ShapeKind::Line:
            if (!j.contains("from") || !j.contains("to"))
                return r.Fail("a line needs 'from' and 'to'");
            return r.PointAt(j, "from", s.a) && r.PointAt(j, "to", s.b);
        case ShapeKind::Polygon: {
            if (!j.contains("points") || !j["points"].is_array() || j["points"].size() < 3)
                return r.Fail("'points' expected a list of at least 3 [x, y]");
            // The points stay in the given order, which may run either way round, and the last
            // joins the first without being repeated. Three is the least, so PolygonDistance can
            // rely on a first point.
            for (const Json& p : j["points"]) {
                Vector2 v;
                if (!r.Point(p, "points", v)) return false;
                s.points.push_back(v);
            }
            return true;
        }
    }
    return true;
}

// Recipe coordinates to pixels: points per axis, lengths by the shorter side.
void ToPixels(Shape& s, float w, float h) {
    auto point = [&](Vector2 p) { return Vector2{p.x * w, p.y * h}; };
    // One unit for both axes keeps circles round. In a 200 x 100 image the centre (0.5, 0.5)
    // becomes (100, 50) and a radius of 0.4 becomes 40 pixels. The shape is changed in place, so
    // this must run just once for each.
    const float unit = std::min(w, h);
    s.a = point(s.a);
    s.b = point(s.b);
    for (Vector2& p : s.points) p = point(p);
    s.radius *= unit;
    s.width *= unit;
    s.corner *= unit;
}

// Beyond an end the nearest point is the end itself, which gives lines their round caps. From (0,
// 0) to (10, 0), the point (13, 4) has t = 1.3, cut to 1, and a distance of 5. A segment of no
// length counts as a point.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = Vector2::Dot(ab, ab);
    float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(ap, ab) / len2) : 0.0f;
    return (ap - ab * t).magnitude();
}

// Signed distance in pixels: negative inside.
float PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
    float d = (p - v[0]).sqrMagnitude();
    float sign = 1;
    // `j` trails `i` by one and starts at the last point, so the closing edge is included. `d`
    // holds squared distances until the end, which saves a root for each edge.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        float len2 = Vector2::Dot(e, e);
        float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(w, e) / len2) : 0.0f;
        d = std::min(d, (w - e * t).sqrMagnitude());
        // The sign flips for each edge that crosses the horizontal line from p towards +x, so an
        // odd number means inside, whichever way the points run. One end is compared with >= and
        // the other with <, so a corner at exactly p's height is not counted twice.
        bool above = p.y >= v[i].y, below = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float RoundedBoxDistance(Vector2 p, Vector2 lo, Vector2 hi, float corner) {
    Vector2 c = (lo + hi) * 0.5f;
    // The absolute values let "min" and "max" come in either order.
    Vector2 half = {std::abs(hi.x - lo.x) * 0.5f, std::abs(hi.y - lo.y) * 0.5f};
    // A corner can be no rounder than half the shorter side; larger values give a pill or a
    // circle.
    corner = std::min({corner, half.x, half.y});
    Vector2 q = {std::abs(p.x - c.x) - half.x + corner, std::abs(p.y - c.y) - half.y + corner};
    Vector2 outside = {std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // The first term counts outside the box shrunk by the corner, the second inside it. For a box
    // from (0, 0) to (10, 10) with corner 2, the centre gives 0 - 3 - 2 = -5, and the point (10,
    // 10) gives 2.83 - 2 = 0.83, outside the rounding.
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

// The shape's colour at pixel centre `p`, its alpha scaled by how much of the pixel it covers.
Color Paint(const Shape& s, Vector2 p, float w, float h) {
    // Turns a signed distance into a soft edge one pixel wide: -0.5 or less is fully covered, 0 is
    // half covered, and 0.5 or more leaves alpha 0.
    auto covered = [&](float distance) {
        Color c = s.color;
        c.a *= Mathf::Clamp01(0.5f - distance);
        return c;
    };
    switch (s.kind) {
        case ShapeKind::Solid:
            return s.color;
        case ShapeKind::Gradient: {
            float t = 0;
            if (s.direction == Direction::Vertical)
                t = p.y / h;
            else if (s.direction == Direction::Horizontal)
                t = p.x / w;
            else
                t = s.radius > 0 ? (p - s.a).magnitude() / s.radius : 1.0f;
            return Color::Lerp(s.color, s.endColor, t);
        }
        case ShapeKind::Circle:
            return covered((p - s.a).magnitude() - s.radius);
        case ShapeKind::Ring:
            // The band lies half on each side of the radius: radius 20 and width 4 cover 18 to 22
            // pixels from the centre.
            return covered(std::abs((p - s.a).magnitude() - s.radius) - s.width * 0.5f);
        case ShapeKind::Rect:
            return covered(RoundedBoxDistance(p, s.a, s.b, s.corner));
        case ShapeKind::Line:
            return covered(SegmentDistance(p, s.a, s.b) - s.width * 0.5f);
        case ShapeKind::Polygon:
            return covered(PolygonDistance(p, s.points));
        case ShapeKind::Noise:
            return Color::Lerp(s.color, s.endColor,
                               TileableNoise({p.x / w, p.y / h}, s.cells, s.octaves,
                                             static_cast<uint32_t>(s.seed)));
        case ShapeKind::Bricks: {
            // The last argument is the height of one pixel measured in rows, the unit of `joint`:
            // 8 rows on 64 pixels make it 0.125.
            const BrickSample b = SampleBricks({p.x / w, p.y / h}, s.rows, s.columns, s.offset,
                                               s.joint, static_cast<float>(s.rows) / h);
            // The hash depends on the brick and the seed, not on the pixel, so a brick has a
            // single shade. With a variation of 0.15, a hash of 0 gives 0.85, 0.5 gives 1 and 1
            // gives 1.15.
            const float shade =
                1 + s.variation * (Hash01(b.id, static_cast<uint32_t>(s.seed)) * 2 - 1);
            Color brick{s.color.r * shade, s.color.g * shade, s.color.b * shade, s.color.a};
            return Color::Lerp(brick, s.endColor, b.joint);
        }
        case ShapeKind::Stripes: {
            // Vertical stripes stand side by side and so are counted along x, while a vertical
            // gradient changes along y.
            const float t = s.direction == Direction::Vertical ? p.x / w : p.y / h;
            const float pixel = s.count / (s.direction == Direction::Vertical ? w : h);
            // The place within the current period, from 0 up to 1. The second distance below is to
            // the stripe of the next period, so that its near edge is softened too. With 8 stripes
            // on 64 pixels and fill 0.5, pixel 7 has phase 0.9375 and lies 0.0625 of a period, or
            // 0.5 pixels, before the next stripe: not covered.
            const float phase = t * s.count - std::floor(t * s.count);
            // Distance outside the stripe [0, fill) of each period, in pixels.
            const float outside = std::min(std::abs(phase - s.fill * 0.5f) - s.fill * 0.5f,
                                           std::abs(phase - 1 - s.fill * 0.5f) - s.fill * 0.5f) /
                                  pixel;
            return covered(outside);
        }
    }
    return Color::clear();
}

// Straight-alpha "over".
Color Over(Color src, Color dst) {
    float a = src.a + dst.a * (1 - src.a);
    // Nothing visible in either colour; returning here also avoids dividing by an alpha of 0
    // below.
    if (a <= 0) return Color::clear();
    // Colours are weighted by alpha and divided by the total, since they are stored unmultiplied.
    // White at alpha 0.5 over opaque black gives a = 1 and 0.5 for each channel.
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

uint8_t ToByte(float v) {
    // Clamping comes first because a bright brick can exceed 1, which would not fit a byte.
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

std::vector<uint8_t> PaintAll(const std::vector<Shape>& shapes, Color background, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distances are taken from the middle of the pixel. Recipe points count from the
            // lower-left corner, so the row y = 0, written first, is the bottom one.
            Vector2 p{x + 0.5f, y + 0.5f};
            Color c = background;
            for (const Shape& s : shapes) c = Over(Paint(s, p, fw, fh), c);
            uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = ToByte(c.r);
            px[1] = ToByte(c.g);
            px[2] = ToByte(c.b);
            px[3] = ToByte(c.a);
        }
    }
    return rgba;
}

}  // namespace

std::shared_ptr<Texture> SpriteRecipe::Build(const Json& recipe, const std::string& name,
                                             const std::string& source, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = source + ": " + what;
        return nullptr;
    };
    if (!recipe.is_object()) return fail("a sprite recipe is one object");
    static const std::set<std::string> kTopKeys = {"size", "pixelsPerUnit", "pivot", "background",
                                                   "shapes"};
    // A misspelt key is reported here rather than leaving its default in force unnoticed.
    for (auto it = recipe.begin(); it != recipe.end(); ++it)
        if (!kTopKeys.contains(it.key())) return fail("unknown key '" + it.key() + "'");

    const Json* size = recipe.contains("size") ? &recipe["size"] : nullptr;
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
        !(*size)[1].is_number_integer())
        return fail("'size' expected [width, height] in whole pixels");
    // There is no default size. It has to be known before the shapes are read, because ToPixels
    // needs it.
    const int w = (*size)[0].get<int>(), h = (*size)[1].get<int>();
    if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize)
        return fail("'size' lies in 1.." + std::to_string(kMaxSize) + " pixels a side");

    RecipeReader r;
    Color background = Color::clear();
    Vector2 pivot{0.5f, 0.5f};
    float ppu = 100.0f;
    if (!r.ColorAt(recipe, "background", background) || !r.PointAt(recipe, "pivot", pivot) ||
        !r.Number(recipe, "pixelsPerUnit", ppu, 1e-3f, 1e6f))
        return fail(r.error);

    std::vector<Shape> shapes;
    if (recipe.contains("shapes")) {
        const Json& list = recipe["shapes"];
        if (!list.is_array()) return fail("'shapes' expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            Shape s;
            // The same reader serves all shapes and holds the message of the one that failed.
            // Counting starts at 0, so the second shape is reported as "shape 1".
            if (!ReadShape(list[i], r, s))
                return fail("shape " + std::to_string(i) + ": " + r.error);
            ToPixels(s, static_cast<float>(w), static_cast<float>(h));
            shapes.push_back(std::move(s));
        }
    }

    // Everything the painting needs is captured by value, because these locals are gone when it
    // runs.
    auto texture =
        std::make_shared<Texture>(name, w, h, [w, h, background, shapes = std::move(shapes)] {
            return PaintAll(shapes, background, w, h);
        });
    texture->pivot = pivot;
    texture->pixelsPerUnit = ppu;
    return texture;
}

}  // namespace hw
