/*
 * Turns a parsed JSON recipe into a Model. For each entry Build has ReadPart check and fill a
 * Part, BuildPart make its mesh, and Append merge that mesh into the surface with the same look.
 * The readers return false at the first problem and leave its text in the shared RecipeReader;
 * Build adds the source and the part's label. One bad part fails the whole recipe, so no partial
 * model is returned.
 */
#include "platform/render/ModelRecipe.h"

#include <cmath>
#include <optional>

#include "platform/core/FieldCodec.h"
#include "platform/render/RecipeReader.h"
#include "platform/render/ShapeBuilder.h"

namespace hw {

namespace {

const std::set<std::string> kCommonKeys = {"name",  "shape", "position", "rotation",
                                           "scale", "color", "emission", "doubleSided"};

// One recipe entry before it becomes geometry. `depth` matters only to an extrude and `segments`
// only to a lathe; `points` stays empty for the built-in meshes.
struct Part {
    std::string shape;
    ShapePlacement placement;
    Color color = Color::white();
    Color emission = Color::black();
    bool doubleSided = false;
    std::vector<Vector2> points;  // outline or profile
    float depth = 0.1f;
    int segments = 16;
};

// An empty result is how ReadShape recognises an unknown shape.
std::optional<MeshKind> Primitive(const std::string& shape) {
    for (auto& [kind, name] : EnumNames<MeshKind>::values)
        if (shape == name) return kind;
    return std::nullopt;
}

bool ReadPlacement(const Json& j, RecipeReader& r, ShapePlacement& at) {
    Vector3 euler;
    if (!r.VectorAt(j, "position", at.position) || !r.VectorAt(j, "rotation", euler) ||
        !r.VectorAt(j, "scale", at.scale))
        return false;
    at.rotation = Quaternion::Euler(euler);
    const Vector3 s = at.scale;
    // The absolute value lets negative scales through: -1 passes, while 0 and 1e-7 are refused.
    if (std::abs(s.x) < 1e-6f || std::abs(s.y) < 1e-6f || std::abs(s.z) < 1e-6f)
        return r.Fail("'scale' has a zero axis");
    return true;
}

bool ReadShape(const Json& j, RecipeReader& r, Part& p) {
    // A copy, so each shape adds its own keys without changing the common set: "depth" is listed
    // for an extrude but not for a cube.
    std::set<std::string> keys = kCommonKeys;
    if (p.shape == "extrude") {
        keys.insert({"outline", "depth"});
        if (!j.contains("outline")) return r.Fail("an extrude needs an 'outline'");
        if (!r.OnlyKeys(j, keys, "an extrude") ||
            !r.PointsAt(j, "outline", 3, ShapeBuilder::kMaxPoints, p.points) ||
            !r.Number(j, "depth", p.depth, 1e-4f, 1e3f))
            return false;
        // The triangulation is only a trial, and its result is dropped. It runs after the crossing
        // test, so it is given simple outlines only.
        if (!PolygonIsSimple(p.points) || TriangulatePolygon(p.points).empty())
            return r.Fail("'outline' crosses itself or encloses no area");
        return true;
    }
    if (p.shape == "lathe") {
        keys.insert({"profile", "segments"});
        if (!j.contains("profile")) return r.Fail("a lathe needs a 'profile'");
        if (!r.OnlyKeys(j, keys, "a lathe") ||
            !r.PointsAt(j, "profile", 2, ShapeBuilder::kMaxPoints, p.points) ||
            !r.Whole(j, "segments", p.segments, 3, 64))
            return false;
        // x is the distance from the axis; 0 is allowed and puts the point on the axis itself.
        for (Vector2 q : p.points)
            if (q.x < 0) return r.Fail("'profile' radii must not be negative");
        return true;
    }
    // The names in the message are written by hand, so a new MeshKind has to be added there too.
    if (!Primitive(p.shape))
        return r.Fail("unknown shape \"" + p.shape +
                      "\" (cube, plane, quad, cylinder, sphere, capsule, extrude, lathe)");
    return r.OnlyKeys(j, keys, "a " + p.shape);
}

bool ReadPart(const Json& j, RecipeReader& r, Part& p) {
    // The order matters: `contains` guards the lookup, since a const object cannot add a missing
    // key.
    if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string())
        return r.Fail("expected an object with a \"shape\" name");
    if (j.contains("name") && !j["name"].is_string()) return r.Fail("'name' expected a string");
    p.shape = j["shape"].get<std::string>();
    // ReadShape depends on p.shape being set already. The chain stops at the first failure, so
    // r.error still describes that one when Build reads it.
    return ReadShape(j, r, p) && ReadPlacement(j, r, p.placement) &&
           r.ColorAt(j, "color", p.color) && r.ColorAt(j, "emission", p.emission, 16) &&
           r.Flag(j, "doubleSided", p.doubleSided);
}

// Expects a part that ReadPart accepted: the last branch dereferences Primitive's result, which is
// empty for an unknown name.
Mesh BuildPart(const Part& p) {
    ShapeBuilder b;
    if (p.shape == "extrude")
        b.AddExtrusion(p.points, p.depth, p.placement);
    else if (p.shape == "lathe")
        b.AddLathe(p.points, p.segments, p.placement);
    else
        b.AddPrimitive(*Primitive(p.shape), p.placement);
    if (p.doubleSided) b.AddBackFaces();
    return b.Finish();
}

void Append(Mesh& into, const Mesh& part) {
    // Taken before the insert, because the part's indices count from its own first vertex: with 24
    // vertices already there, index 5 becomes 29.
    const auto base = static_cast<uint32_t>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    into.uv.insert(into.uv.end(), part.uv.begin(), part.uv.end());
    for (uint32_t i : part.indices) into.indices.push_back(base + i);
    // An empty target has no box of its own yet, so it takes over the part's instead of joining it
    // with the default values.
    const bool first = base == 0;
    into.boundsMin = first ? part.boundsMin : Vector3::Min(into.boundsMin, part.boundsMin);
    into.boundsMax = first ? part.boundsMax : Vector3::Max(into.boundsMax, part.boundsMax);
}

// Compares exactly, so 0.5 and 0.5001 make two surfaces. doubleSided plays no part, as BuildPart
// has already dealt with it in the mesh.
bool SameLook(const Model::Surface& s, const Part& p) {
    auto same = [](Color a, Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return same(s.color, p.color) && same(s.emission, p.emission);
}

// Checks the JSON types again because it also labels parts that ReadPart refused, perhaps for a
// bad name. Counting starts at 0: part 0 ("seat").
std::string PartLabel(const Json& j, size_t i) {
    std::string label = "part " + std::to_string(i);
    if (j.is_object() && j.contains("name") && j["name"].is_string())
        label += " (\"" + j["name"].get<std::string>() + "\")";
    return label;
}

}  // namespace

std::shared_ptr<Model> ModelRecipe::Build(World&, const Json& recipe, const std::string& name,
                                          const std::string& source, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = source + ": " + what;
        return nullptr;
    };
    if (!recipe.is_object()) return fail("a mesh recipe is one object");
    RecipeReader r;
    if (!r.OnlyKeys(recipe, {"parts"}, "a mesh recipe")) return fail(r.error);
    if (!recipe.contains("parts") || !recipe["parts"].is_array() || recipe["parts"].empty() ||
        recipe["parts"].size() > kMaxParts)
        return fail("'parts' expected a list of 1 to " + std::to_string(kMaxParts) + " parts");
    std::vector<Model::Surface> surfaces;
    const Json& parts = recipe["parts"];
    for (size_t i = 0; i < parts.size(); ++i) {
        Part p;
        if (!ReadPart(parts[i], r, p)) return fail(PartLabel(parts[i], i) + ": " + r.error);
        Mesh mesh = BuildPart(p);
        // Refusing a part without triangles also means that no surface in the finished model is
        // empty.
        if (mesh.indices.empty()) return fail(PartLabel(parts[i], i) + ": has no faces");
        auto look = std::find_if(surfaces.begin(), surfaces.end(),
                                 [&](const Model::Surface& s) { return SameLook(s, p); });
        if (look == surfaces.end()) {
            surfaces.push_back({Mesh(), p.color, p.emission});
            // push_back may move the list's storage, which invalidates the old iterator.
            look = surfaces.end() - 1;
        }
        Append(look->mesh, mesh);
    }
    return std::make_shared<Model>(name, std::move(surfaces));
}

}  // namespace hw
