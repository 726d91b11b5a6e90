/*
 * Turns a ColliderShape and its object's transform into world-space geometry, then answers rays,
 * sphere overlaps, face normals and triangle output from it. The queries rely on what From
 * establishes: positive sizes, an axis within 0 to 2, and the fields that belong to the stored
 * kind. Ray and sphere tests widen to double, and for boxes they rotate the query into the box's
 * frame, where the faces lie square to the axes. Meshes stay as pointers to borrowed lists;
 * Raycast and OverlapsSphere answer false for them, while AppendTriangles writes them out.
 */
#include "platform/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace hw {

namespace {

// Floor for radii and half extents: a box of size 0 along an axis still ends up 0.0002 thick.
constexpr float kMinSize = 1e-4f;

// Double-precision vector for the exact tests.
struct D3 {
    double x = 0, y = 0, z = 0;
    D3() = default;
    D3(double a, double b, double c) : x(a), y(b), z(c) {}
    explicit D3(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    Vector3 f() const { return {float(x), float(y), float(z)}; }
};
double Dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross(D3 a, D3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(D3 a) {
    return std::sqrt(Dot(a, a));
}
D3 Normalised(D3 a) {
    double l = Length(a);
    // A zero vector becomes straight up instead of dividing by zero, so a Raycast without a
    // direction looks upwards.
    return l > 0 ? a * (1.0 / l) : D3{0, 1, 0};
}

// Rotation by a unit quaternion, normalised in double first.
struct DRot {
    double x, y, z, w;
    explicit DRot(Quaternion q) {
        double l = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z +
                             double(q.w) * q.w);
        // An all-zero quaternion then stays zero, and Apply and Inverse return their vector
        // unchanged.
        if (l == 0) l = 1;
        x = q.x / l, y = q.y / l, z = q.z / l, w = q.w / l;
    }
    // Rotates with two cross products instead of a matrix; this form holds only for a unit
    // quaternion, which the constructor provides.
    D3 Apply(D3 v) const {
        D3 q{x, y, z};
        D3 t = Cross(q, v) * 2.0;
        return v + t * w + Cross(q, t);
    }
    D3 Inverse(D3 v) const {
        // For a unit quaternion, negating the vector part gives the opposite rotation.
        D3 q{-x, -y, -z};
        D3 t = Cross(q, v) * 2.0;
        return v + t * w + Cross(q, t);
    }
};

// An axis outside 0 to 2 would give a zero vector; From clamps it beforehand.
D3 AxisOf(const DRot& r, int axis) {
    return r.Apply(D3{axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0});
}

// Ray against a sphere seen from outside; false when the origin is inside.
bool RaySphere(D3 o, D3 d, D3 c, double r, double& t) {
    D3 oc = o - c;
    // With d of unit length, the hits solve t*t + 2*b*t + cc = 0. Aimed from 5 units away at the
    // centre of a sphere of radius 1: b = -5, cc = 24, disc = 1, so t = 4.
    double cc = Dot(oc, oc) - r * r;
    if (cc <= 0) return false;
    double b = Dot(oc, d);
    double disc = b * b - cc;
    // No real root means a miss. As cc is positive here, b > 0 puts both crossings behind the
    // origin.
    if (disc < 0 || b > 0) return false;
    t = -b - std::sqrt(disc);
    return true;
}

D3 ClosestOnSegment(D3 p, D3 a, D3 b) {
    D3 ab = b - a;
    double len2 = Dot(ab, ab);
    // The clamp holds the point between the ends; a segment of no length answers with `a`.
    double s = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return a + ab * s;
}

}  // namespace

ColliderGeometry ColliderGeometry::From(const ColliderShape& shape, Vector3 position,
                                        Quaternion rotation, Vector3 lossyScale) {
    ColliderGeometry g;
    g.kind = shape.kind;
    // Sizes take the scale without its sign, while the centre below keeps the sign, so a mirrored
    // object moves its collider to the other side without negative extents.
    const Vector3 s{std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
    // An upright capsule drops the rotation for its axis only; its centre offset still turns with
    // the object.
    g.rotation = shape.upright ? Quaternion::identity() : rotation;
    g.center = position + rotation * Vector3::Scale(shape.center, lossyScale);
    switch (shape.kind) {
        case ColliderKind::Box: {
            Vector3 h = Vector3::Scale(shape.size, s) * 0.5f;
            g.halfExtents = {std::max(std::fabs(h.x), kMinSize), std::max(std::fabs(h.y), kMinSize),
                             std::max(std::fabs(h.z), kMinSize)};
            break;
        }
        case ColliderKind::Sphere:
            // A sphere cannot stretch, so the largest scale of the three axes applies.
            g.radius = std::max(std::fabs(shape.radius) * std::max({s.x, s.y, s.z}), kMinSize);
            break;
        case ColliderKind::Capsule: {
            // The length follows the scale along the axis, the radius the larger of the other two.
            const int a = std::clamp(shape.axis, 0, 2);
            const float along = a == 0 ? s.x : (a == 1 ? s.y : s.z);
            const float across =
                a == 0 ? std::max(s.y, s.z) : (a == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
            g.axis = a;
            g.radius = std::max(std::fabs(shape.radius) * across, kMinSize);
            // The height includes both caps, so the radius comes off each half. Height 2, radius
            // 0.5 and a scale of 2 along the axis give 2 * 2 * 0.5 - 0.5 = 1.5. A capsule shorter
            // than its diameter gets 0 and acts as a sphere.
            g.halfSegment = std::max(0.0f, std::fabs(shape.height) * along * 0.5f - g.radius);
            break;
        }
        case ColliderKind::Mesh:
            // Meshes ignore shape.center, and keep the signed scale for MeshVertex to apply to
            // each vertex.
            g.center = position;
            g.scale = lossyScale;
            // Only the pointers are taken: both lists have to outlive this geometry.
            g.vertices = shape.vertices;
            g.triangles = shape.triangles;
            break;
    }
    return g;
}

Vector3 ColliderGeometry::FaceNormalAt(Vector3 point, Vector3 contactNormal) const {
    // Finds the box faces that the point lies on and returns the most upward of their normals;
    // other kinds keep the contact normal.
    if (kind != ColliderKind::Box) return contactNormal;
    constexpr double kOnFace = 0.01;  // sweeps place their contact point within this
    const DRot r(rotation);
    const D3 p = r.Inverse(D3(point) - D3(center));
    const D3 h(halfExtents);
    bool found = false;
    D3 best;
    for (int i = 0; i < 3; ++i) {
        // Skips an axis on which the point lies deeper than the tolerance below the face. On the
        // upper edge of an unrotated step both the side and the top pass, and the top wins with
        // n.y = 1 against 0.
        if (std::fabs(p[i]) < h[i] - kOnFace) continue;
        const double sign = p[i] < 0 ? -1 : 1;
        const D3 n = r.Apply(D3{i == 0 ? sign : 0, i == 1 ? sign : 0, i == 2 ? sign : 0});
        if (!found || n.y > best.y) best = n, found = true;
    }
    return found ? best.f() : contactNormal;
}

// Gives the centres of the two caps; the radius is not included, and a halfSegment of 0 puts both
// at the centre.
void ColliderGeometry::Segment(Vector3& a, Vector3& b) const {
    DRot r(rotation);
    D3 half = AxisOf(r, axis) * double(halfSegment);
    a = (D3(center) - half).f();
    b = (D3(center) + half).f();
}

// The index is not checked here, and `vertices` must not be null; AppendTriangles makes sure of
// both before it calls.
Vector3 ColliderGeometry::MeshVertex(int index) const {
    return center + rotation * Vector3::Scale((*vertices)[static_cast<size_t>(index)], scale);
}

// Finds where a ray first enters the shape. A start inside gives no hit, and `distance` and
// `normal` are written only on success.
bool ColliderGeometry::Raycast(Vector3 originF, Vector3 directionF, double maxDistance,
                               double& distance, Vector3& normal) const {
    const D3 o(originF);
    const D3 d = Normalised(D3(directionF));
    const D3 c(center);
    const DRot r(rotation);
    double t = 0;
    D3 n;
    switch (kind) {
        case ColliderKind::Box: {
            // In the box's frame each axis bounds the ray to an interval between two faces, and
            // the ray is in the box where all the intervals overlap. With half extents of 1, a ray
            // from (-3, 0, 0) along +x gets 2 to 4 on x, and the other axes allow everything, so
            // it enters at 2 with normal -x.
            const D3 lo = r.Inverse(o - c), ld = r.Inverse(d);
            const D3 h(halfExtents);
            double tNear = -INFINITY, tFar = INFINITY;
            int nearAxis = -1;
            double nearSign = 0;
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                const double oi = lo[i], di = ld[i], hi = h[i];
                if (std::fabs(oi) > hi) inside = false;
                // A ray parallel to these faces never crosses them: it misses when it starts
                // outside them, and otherwise the axis sets no limit.
                if (std::fabs(di) < 1e-300) {
                    if (std::fabs(oi) > hi) return false;
                    continue;
                }
                double t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
                double sign = -1;  // entering through the -hi face
                // Travelling towards the negative side, the ray meets the +hi face first, so the
                // interval and the normal's sign both flip.
                if (t1 > t2) std::swap(t1, t2), sign = 1;
                // The last face to be entered is the one hit, hence the largest of the near
                // distances.
                if (t1 > tNear) tNear = t1, nearAxis = i, nearSign = sign;
                tFar = std::min(tFar, t2);
                if (tNear > tFar) return false;
            }
            // A start exactly on a face counts as inside. A negative tNear puts the entry behind
            // the origin.
            if (inside || nearAxis < 0 || tNear < 0) return false;
            t = tNear;
            n = r.Apply(D3{nearAxis == 0 ? nearSign : 0, nearAxis == 1 ? nearSign : 0,
                           nearAxis == 2 ? nearSign : 0});
            break;
        }
        case ColliderKind::Sphere:
            if (!RaySphere(o, d, c, radius, t)) return false;
            n = Normalised(o + d * t - c);
            break;
        case ColliderKind::Capsule: {
            const D3 axisDir = AxisOf(r, axis);
            const D3 a = c - axisDir * double(halfSegment), b = c + axisDir * double(halfSegment);
            const double rr = radius;
            const D3 closest = ClosestOnSegment(o, a, b);
            if (Dot(o - closest, o - closest) <= rr * rr) return false;  // starts inside
            const D3 ba = b - a, oa = o - a;
            const double baba = Dot(ba, ba), bard = Dot(ba, d), baoa = Dot(ba, oa),
                         rdoa = Dot(d, oa), oaoa = Dot(oa, oa);
            bool found = false;
            if (baba > 0) {
                // Quadratic for the endless cylinder round the segment, multiplied by baba to
                // avoid dividing. Segment from (0, -1, 0) to (0, 1, 0), radius 0.5, ray from (-3,
                // 0, 0) along +x: qa = 4, qb = -12, qc = 35, h = 4, so tc = (12 - 2) / 4 = 2.5.
                const double qa = baba - bard * bard;
                const double qb = baba * rdoa - baoa * bard;
                const double qc = baba * oaoa - baoa * baoa - rr * rr * baba;
                const double h = qb * qb - qa * qc;
                // qa falls to 0 as the ray turns parallel to the axis, where it can only enter
                // through a cap.
                if (qa > 1e-12 && h >= 0) {
                    const double tc = (-qb - std::sqrt(h)) / qa;
                    const double y = baoa + tc * bard;
                    // y is the position along the segment times its length, so 0 to baba is the
                    // straight part; beyond that the caps decide.
                    if (y > 0 && y < baba && tc >= 0) t = tc, found = true;
                }
            }
            if (!found) {
                double best = INFINITY, tcap = 0;
                // Both caps are tried because a slanted ray may cross both spheres, and the nearer
                // crossing is the entry.
                if (RaySphere(o, d, a, rr, tcap)) best = std::min(best, tcap);
                if (RaySphere(o, d, b, rr, tcap)) best = std::min(best, tcap);
                if (best == INFINITY) return false;
                t = best;
            }
            const D3 p = o + d * t;
            // On the straight part this points away from the axis, on a cap away from the cap's
            // centre, so one formula serves both.
            n = Normalised(p - ClosestOnSegment(p, a, b));
            break;
        }
        case ColliderKind::Mesh:
            return false;
    }
    // Report whole micrometres: a surface placed at a round distance then compares equal
    // to that distance as the game writes it.
    t = std::round(t * 1e6) / 1e6;
    // The limit is compared after rounding, so a surface at 10.0000003 still counts for a
    // maxDistance of 10.
    if (t > maxDistance) return false;
    distance = t;
    normal = n.f();
    return true;
}

bool ColliderGeometry::OverlapsSphere(Vector3 centreF, float sphereRadius) const {
    const D3 p(centreF), c(center);
    const double rr = sphereRadius;
    switch (kind) {
        case ColliderKind::Box: {
            const DRot r(rotation);
            const D3 lp = r.Inverse(p - c);
            // Clamping the centre to the extents gives the box point nearest to it, or the centre
            // itself when it is inside, which makes the distance 0.
            D3 q{std::clamp(lp.x, -double(halfExtents.x), double(halfExtents.x)),
                 std::clamp(lp.y, -double(halfExtents.y), double(halfExtents.y)),
                 std::clamp(lp.z, -double(halfExtents.z), double(halfExtents.z))};
            // Touching counts as overlap: a centre 1.5 out from a half extent of 1 with a radius
            // of 0.5 gives 0.25 <= 0.25.
            return Dot(lp - q, lp - q) <= rr * rr;
        }
        case ColliderKind::Sphere: {
            const double sum = rr + radius;
            return Dot(p - c, p - c) <= sum * sum;
        }
        case ColliderKind::Capsule: {
            const DRot r(rotation);
            const D3 axisDir = AxisOf(r, axis);
            // The capsule is all points within its radius of the segment, so this reduces to two
            // spheres, one at the nearest segment point.
            const D3 q = ClosestOnSegment(p, c - axisDir * double(halfSegment),
                                          c + axisDir * double(halfSegment));
            const double sum = rr + radius;
            return Dot(p - q, p - q) <= sum * sum;
        }
        case ColliderKind::Mesh:
            return false;
    }
    return false;
}

Vector3 ColliderGeometry::ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Voronoi regions of the triangle (Ericson, Real-Time Collision Detection 5.1.5).
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    // The corners and edges are ruled out one by one before the interior, each return relying on
    // the tests above it having failed.
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = va + vb + vc;
    // A triangle without area can leave nothing to divide by; corner `a` stands for it.
    if (denom == 0) return a;
    // Weights of b and c for a point over the interior. For a = (0, 0, 0), b = (1, 0, 0), c = (0,
    // 1, 0) and p = (0.25, 0.25, 1), va = 0.5 and vb = vc = 0.25, so the result is (0.25, 0.25,
    // 0).
    const float v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

void ColliderGeometry::AppendTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
    // Indices count from the vertices already in `out`, so several colliders can be appended to
    // the same two lists.
    const int base = static_cast<int>(out.size());
    auto add = [&](int i0, int i1, int i2) {
        indices.push_back(base + i0);
        indices.push_back(base + i1);
        indices.push_back(base + i2);
    };
    switch (kind) {
        case ColliderKind::Box: {
            const Vector3 h = halfExtents;
            const Vector3 corners[8] = {
                {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
                {-h.x, h.y, -h.z},  {h.x, h.y, -h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z},
            };
            for (const Vector3& k : corners) out.push_back(center + rotation * k);
            // Each triple is wound so that the cross product of its edges points out of the box;
            // 4, 7, 6 on top gives +y. The round shapes below keep the same winding.
            static constexpr int kFaces[36] = {4, 7, 6, 4, 6, 5, 0, 1, 2, 0, 2, 3,
                                               0, 4, 5, 0, 5, 1, 3, 2, 6, 3, 6, 7,
                                               0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
            for (int i = 0; i < 36; i += 3) add(kFaces[i], kFaces[i + 1], kFaces[i + 2]);
            break;
        }
        case ColliderKind::Sphere:
        case ColliderKind::Capsule: {
            // Rings from the bottom pole to the top one; a capsule splits at its equator.
            constexpr int kSegments = 12, kHalfRings = 3;
            const Vector3 up =
                kind == ColliderKind::Capsule
                    ? rotation * Vector3(axis == 0 ? 1.f : 0.f, axis == 1 ? 1.f : 0.f,
                                         axis == 2 ? 1.f : 0.f)
                    : rotation * Vector3::up();
            // Any direction square to `up` will do, but the cross product with world up shrinks to
            // nothing as the two align, so a steep axis uses world right instead.
            const Vector3 side = std::fabs(up.y) < 0.9f
                                     ? Vector3::Cross(up, Vector3::up()).normalized()
                                     : Vector3::Cross(up, Vector3::right()).normalized();
            const Vector3 side2 = Vector3::Cross(up, side);
            const float seg = kind == ColliderKind::Capsule ? halfSegment : 0.0f;
            out.push_back(center - up * (seg + radius));
            int rings = 0;
            for (int half = 0; half < 2; ++half) {
                for (int k = 1; k <= kHalfRings; ++k) {
                    // The lower half has rings at -60, -30 and 0 degrees, the upper one at 0, 30
                    // and 60. The two equator rings are a capsule's ends of the straight part; for
                    // a sphere they coincide.
                    const float lat =
                        Mathf::PI * 0.5f *
                        (half == 0 ? -1.0f + float(k) / kHalfRings : float(k - 1) / kHalfRings);
                    const float y = std::sin(lat) * radius, rad = std::cos(lat) * radius;
                    const Vector3 ringCentre = center + up * (y + (half == 0 ? -seg : seg));
                    for (int s = 0; s < kSegments; ++s) {
                        const float a = 2.0f * Mathf::PI * float(s) / kSegments;
                        out.push_back(ringCentre +
                                      (side * std::cos(a) + side2 * std::sin(a)) * rad);
                    }
                    ++rings;
                }
            }
            out.push_back(center + up * (seg + radius));
            // The bottom pole is vertex 0 and the rings start at 1, so six rings of 12 put the top
            // pole at 73.
            const int top = 1 + rings * kSegments;
            // The modulo closes each ring: s = 12 leads back to its first vertex.
            auto ring = [](int r, int s) { return 1 + r * kSegments + (s % kSegments); };
            // The bottom fan runs against the ring order and the top one with it, so that both
            // face outwards.
            for (int s = 0; s < kSegments; ++s) add(0, ring(0, s + 1), ring(0, s));
            for (int r = 0; r + 1 < rings; ++r)
                for (int s = 0; s < kSegments; ++s) {
                    add(ring(r, s), ring(r, s + 1), ring(r + 1, s + 1));
                    add(ring(r, s), ring(r + 1, s + 1), ring(r + 1, s));
                }
            for (int s = 0; s < kSegments; ++s)
                add(top, ring(rings - 1, s), ring(rings - 1, s + 1));
            break;
        }
        case ColliderKind::Mesh: {
            if (!vertices || !triangles) return;
            // Every vertex is appended, used or not, to keep the mesh's own indices valid once
            // `base` is added.
            for (size_t i = 0; i < vertices->size(); ++i) out.push_back(MeshVertex(int(i)));
            const int n = static_cast<int>(vertices->size());
            // Stops before an incomplete last triple.
            for (size_t i = 0; i + 2 < triangles->size(); i += 3) {
                const int a = (*triangles)[i], b = (*triangles)[i + 1], c = (*triangles)[i + 2];
                // Drops a triangle that names a vertex outside the list and carries on with the
                // rest.
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
                add(a, b, c);
            }
            break;
        }
    }
}

}  // namespace hw
