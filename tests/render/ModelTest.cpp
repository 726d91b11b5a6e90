/*
 * Follows model geometry from single shapes up to drawn frames. The first tests build solids and
 * polygons directly and measure them by signed volume, signed area and normal direction. The
 * recipe tests then turn JSON into models and check the merged surfaces, the bounds and the exact
 * error texts. The asset tests write recipe files to a temporary folder and reach them through a
 * scene, through the asset store and through the validator. The drawing test also passes the model
 * through Collect and Build, in that order, to see what lands in the frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"
#include "app/Validator.h"
#include "platform/core/FieldCodec.h"
#include "platform/math/Mathf.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRecipe.h"
#include "platform/render/RenderModule.h"
#include "platform/render/ShapeBuilder.h"

namespace hw {
namespace {

// The enclosed volume by the divergence theorem: positive only when every face is wound
// to look outwards, and equal to the solid's volume only when the surface is closed.
float SignedVolume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                c = m.vertices[m.indices[i + 2]];
        // Six times the signed volume of the tetrahedron from the origin to this face; the
        // division by 6 is done once at the end.
        v += Vector3::Dot(a, Vector3::Cross(b, c));
    }
    return static_cast<float>(v / 6);
}

// Every vertex normal on the side its face looks to.
bool NormalsAgreeWithWinding(const Mesh& m) {
    // An empty mesh never enters this loop and passes, so a caller has to check separately that
    // there are faces.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                c = m.vertices[m.indices[i + 2]];
        Vector3 face = Vector3::Cross(b - a, c - a);
        // A product of zero fails too, which rejects triangles without area and normals lying flat
        // in their face.
        for (size_t k = 0; k < 3; ++k)
            if (Vector3::Dot(face, m.normals[m.indices[i + k]]) <= 0) return false;
    }
    return true;
}

ShapePlacement Placed(Vector3 position, Vector3 euler, Vector3 scale) {
    return {position, Quaternion::Euler(euler), scale};
}

// The same unit square listed in both directions. Outlines may come either way round, and the
// results must not differ in sign.
const std::vector<Vector2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<Vector2> kSquareClockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// An L of area 3: a 2 x 2 square without its upper-right quarter.
const std::vector<Vector2> kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// One solid to build and the volume it should have after its placement is applied. The tolerance
// is wider for the lathed shapes.
struct SolidCase {
    const char* name;
    std::function<void(ShapeBuilder&)> build;
    float volume;
    float tolerance;
};

TEST(ShapeBuilder, ShapesAreClosedAndFaceOutwardsWhereverTheyArePlaced) {
    const Vector3 none;
    // A regular 16-gon of radius 1 has area 16 · sin(22.5°) / 2 = 3.0615.
    const float disc16 = 8 * std::sin(Mathf::PI / 8);
    // A placement multiplies the volume by the size of the product of its scales: 2 * 1 * 0.5 = 1
    // for the first cube and |-1 * 2 * 1| = 2 for the mirrored one. The extruded L is 3 * 0.5 =
    // 1.5, and the cone comes to 3.0615 * 4, about 12.25. A mirroring scale reverses the winding,
    // so the builder must turn those triangles back or the volume comes out negative.
    const SolidCase cases[] = {
        {"cube stretched and turned",
         [&](ShapeBuilder& b) {
             b.AddPrimitive(MeshKind::Cube, Placed({1, 2, 3}, {10, 20, 30}, {2, 1, 0.5f}));
         },
         1, 1e-4f},
        {"cube mirrored",
         [&](ShapeBuilder& b) {
             b.AddPrimitive(MeshKind::Cube, Placed(none, none, {-1, 2, 1}));
         },
         2, 1e-4f},
        {"extruded square",
         [&](ShapeBuilder& b) {
             b.AddExtrusion(kSquare, 2, Placed(none, none, {1, 1, 1}));
         },
         2, 1e-4f},
        {"extruded square drawn clockwise",
         [&](ShapeBuilder& b) {
             b.AddExtrusion(kSquareClockwise, 2, Placed(none, none, {1, 1, 1}));
         },
         2, 1e-4f},
        {"extruded L (not convex), turned and mirrored",
         [&](ShapeBuilder& b) {
             b.AddExtrusion(kL, 0.5f, Placed({0, 1, 0}, {0, 90, 0}, {1, -1, 1}));
         },
         1.5f, 1e-4f},
        {"lathed closed cylinder",
         [&](ShapeBuilder& b) {
             b.AddLathe({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 16, Placed(none, none, {1, 1, 1}));
         },
         disc16, 1e-3f},
        {"lathed cone scaled",
         [&](ShapeBuilder& b) {
             b.AddLathe({{0, 0}, {1, 0}, {0, 3}}, 16, Placed(none, {90, 0, 0}, {2, 1, 2}));
         },
         // A cone over the 16-gon, height 3; the scale doubles both radius axes.
         disc16 * 3 / 3 * 4, 1e-3f},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new builder for each case, so that no shape adds to the volume of the next.
        ShapeBuilder b;
        c.build(b);
        Mesh m = b.Finish();
        // Without this, a mesh with no faces would pass the normals check below.
        ASSERT_FALSE(m.indices.empty());
        EXPECT_NEAR(SignedVolume(m), c.volume, c.tolerance);
        EXPECT_TRUE(NormalsAgreeWithWinding(m));
    }
}

TEST(ShapeBuilder, BackFacesMakeAThinShellVisibleFromBothSides) {
    ShapeBuilder b;
    b.AddPrimitive(MeshKind::Quad, {});
    b.AddBackFaces();
    Mesh m = b.Finish();
    // Two triangles for the quad and two for its reverse, three indices each.
    ASSERT_EQ(m.indices.size(), 12u);
    EXPECT_NEAR(SignedVolume(m), 0, 1e-6f);  // the two sides cancel
    // The reversed triangles need normals of their own: with the front's normals they would fail
    // here.
    EXPECT_TRUE(NormalsAgreeWithWinding(m));
}

TEST(TriangulatePolygon, CoversTheAreaOrRefusesACrossedOutline) {
    // Signed area: a counter-clockwise triangle adds and a clockwise one subtracts, so the sum
    // checks the winding of the triangles as well as their coverage.
    auto area = [](const std::vector<Vector2>& p, const std::vector<uint32_t>& t) {
        float sum = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            Vector2 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
            sum += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        }
        return sum;
    };
    EXPECT_NEAR(area(kL, TriangulatePolygon(kL)), 3, 1e-5f);
    // The outline runs clockwise, yet the area must be +1: the triangles come out
    // counter-clockwise whichever way the outline was drawn.
    EXPECT_NEAR(area(kSquareClockwise, TriangulatePolygon(kSquareClockwise)), 1, 1e-5f);
    // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5). Refusal shows as an empty
    // triangle list.
    const std::vector<Vector2> bowTie{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    EXPECT_TRUE(TriangulatePolygon(bowTie).empty());
    EXPECT_FALSE(PolygonIsSimple(bowTie));
    // No edges cross here, but the doubled point makes an edge of length zero, which is enough to
    // be refused.
    const std::vector<Vector2> repeated{{0, 0}, {1, 0}, {1, 0}, {0, 1}};
    EXPECT_FALSE(PolygonIsSimple(repeated));
}

// Gives each test its own world and a short way to build a recipe from text. The file name passed
// in is the one that error messages begin with.
class ModelRecipeTest : public ::testing::Test {
protected:
    std::shared_ptr<Model> Build(const std::string& json) {
        // Cleared first so that a message left by an earlier recipe can't be taken for this one's.
        error_.clear();
        return ModelRecipe::Build(world_, Json::parse(json), "test", "meshes/test.json", error_);
    }
    World world_{test::Options()};
    std::string error_;
};

TEST_F(ModelRecipeTest, PartsThatLookAlikeShareASurface) {
    auto model = Build(R"({ "parts": [
        { "shape": "cube", "color": [1, 0, 0] },
        { "shape": "sphere", "position": [0, 2, 0], "color": [0, 0, 1, 0.5] },
        { "shape": "cylinder", "position": [3, 0, 0], "color": [1, 0, 0] } ] })");
    ASSERT_TRUE(model) << error_;
    // Three parts, two looks: the red cube and the red cylinder merge although the blue sphere
    // stands between them in the list.
    ASSERT_EQ(model->surfaces().size(), 2u);
    const Model::Surface& red = model->surfaces()[0];
    EXPECT_EQ(red.color.r, 1);
    // Merging appends the vertices of one part after the other and joins none, so the counts add
    // up.
    EXPECT_EQ(red.mesh.vertices.size(), Mesh::Primitive(MeshKind::Cube).vertices.size() +
                                            Mesh::Primitive(MeshKind::Cylinder).vertices.size());
    EXPECT_EQ(model->surfaces()[1].color.a, 0.5f);
    // The box spans the cube at the origin, the sphere above it and the cylinder beside.
    EXPECT_TRUE(model->boundsMin() == (Vector3{-0.5f, -1, -0.5f}));
    // The sphere sets the top at 2 + 0.5 and the cylinder the right edge at 3 + 0.5. The low y of
    // -1 comes from the cylinder too, as its half height is 1.
    EXPECT_TRUE(model->boundsMax() == (Vector3{3.5f, 2.5f, 0.5f}));
}

struct ErrorCase {
    const char* recipe;
    const char* message;  // what follows "meshes/test.json: "
};

TEST_F(ModelRecipeTest, MistakesAreNamedByFilePartAndField) {
    // Messages are compared whole, so a change of wording has to be made here too. Parts and
    // points count from 0, and a part's name follows its number when it has one. The third recipe
    // holds two mistakes, an empty list and an unknown key, and the key is the one reported.
    const ErrorCase cases[] = {
        {R"([])", "a mesh recipe is one object"},
        {R"({ "parts": [] })", "'parts' expected a list of 1 to 256 parts"},
        {R"({ "parts": [], "scale": 2 })", "a mesh recipe has no 'scale'"},
        {R"({ "parts": [ { "shape": "cone" } ] })",
         "part 0: unknown shape \"cone\" (cube, plane, quad, cylinder, sphere, capsule, extrude, "
         "lathe)"},
        {R"({ "parts": [ { "shape": "cube" }, { "name": "leg", "shape": "cube", "scale": [1, 0, 1] } ] })",
         "part 1 (\"leg\"): 'scale' has a zero axis"},
        {R"({ "parts": [ { "shape": "cube", "color": [1, 2, 0] } ] })",
         "part 0: 'color' channels lie in 0..1"},
        {R"({ "parts": [ { "shape": "cube", "emission": [20, 0, 0] } ] })",
         "part 0: 'emission' channels lie in 0..16, alpha in 0..1"},
        {R"({ "parts": [ { "shape": "cube", "outline": [[0, 0]] } ] })",
         "part 0: a cube has no 'outline'"},
        {R"({ "parts": [ { "shape": "extrude" } ] })", "part 0: an extrude needs an 'outline'"},
        {R"({ "parts": [ { "shape": "extrude", "outline": [[0, 0], [1, 1], [1, 0], [0, 1]] } ] })",
         "part 0: 'outline' crosses itself or encloses no area"},
        {R"({ "parts": [ { "shape": "extrude", "outline": [[0, 0], [1, 0], [1, "x"]] } ] })",
         "part 0: 'outline' point 2 expected [x, y]"},
        {R"({ "parts": [ { "shape": "extrude", "outline": [[0, 0], [1, 0], [1, 1]], "depth": 0 } ] })",
         "part 0: 'depth' must lie in 0.0001..1000"},
        {R"({ "parts": [ { "shape": "lathe", "profile": [[-1, 0], [1, 1]] } ] })",
         "part 0: 'profile' radii must not be negative"},
        {R"({ "parts": [ { "shape": "lathe", "profile": [[1, 0], [1, 1]], "segments": 2 } ] })",
         "part 0: 'segments' must lie in 3..64"},
        {R"({ "parts": [ { "shape": "lathe", "profile": [[0, 0], [0, 1]] } ] })",
         "part 0: has no faces"},
        {R"({ "parts": [ { "shape": "cube", "doubleSided": 1 } ] })",
         "part 0: 'doubleSided' expected true or false"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.recipe);
        // A failed build returns null and leaves its reason in error_; both are checked for each
        // recipe.
        EXPECT_EQ(Build(c.recipe), nullptr);
        EXPECT_EQ(error_, std::string("meshes/test.json: ") + c.message);
    }
}

// The parts differ in colour and emission, so they stay two surfaces. Together they reach from y =
// -0.5, under the box, to 1.5, the top of the sphere.
const char* kTwoTone = R"({ "parts": [
    { "name": "box", "shape": "cube", "color": [1, 0, 0] },
    { "name": "glass", "shape": "sphere", "position": [0, 1, 0], "color": [1, 1, 1, 0.5],
      "emission": [0.5, 0, 0] } ] })";

TEST(ModelAsset, SceneFilesNameModelsAndTheLoaderNamesTheFieldOfABadOne) {
    test::TempFolder assets;
    test::WriteFile(assets, "meshes/two_tone.json", kTwoTone);
    test::WriteFile(assets, "meshes/broken.json", R"({ "parts": [ { "shape": "cone" } ] })");
    World world(test::Options(assets.path().string()));
    // This is a format string: snprintf puts the model's name at %s, so any other percent sign in
    // it would have to be doubled. The filled text must fit the 512 bytes below or it is cut
    // short.
    const char* scene = R"({ "scene": "S", "objects": [ { "name": "Thing", "components": [
        { "type": "MeshRenderer", "model": "mesh:%s" } ] } ] })";
    char text[512];
    std::snprintf(text, sizeof text, scene, "two_tone");
    ASSERT_EQ(test::LoadSceneText(world, assets, text), "");
    MeshRenderer* r = world.Find("Thing")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->model);
    EXPECT_EQ(r->model->surfaces().size(), 2u);
    // Writing gives back the same reference that the scene file used, so a saved scene can name
    // the model again.
    EXPECT_EQ(FieldCodec<std::shared_ptr<Model>>::Write(r->model), "mesh:two_tone");

    // An unknown shape, a file that was never written, and a name that climbs out of the folder.
    // Each must fail the load with a message naming both the object and the field.
    for (const char* name : {"broken", "missing", "../two_tone"}) {
        SCOPED_TRACE(name);
        World other(test::Options(assets.path().string()));
        std::snprintf(text, sizeof text, scene, name);
        const std::string error = test::LoadSceneText(other, assets, text);
        EXPECT_NE(error.find("Thing"), std::string::npos) << error;
        EXPECT_NE(error.find("model"), std::string::npos) << error;
    }
}

TEST(ModelAsset, OneRendererDrawsEveryPartUnderItsOwnTintSwitchAndBounds) {
    test::TempFolder assets;
    test::WriteFile(assets, "meshes/two_tone.json", kTwoTone);
    World world(test::Options(assets.path().string()));
    GameObject& go = world.CreateGameObject("Thing");
    go.transform().SetPosition({10, 0, 0});
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    std::string error;
    r.model = world.assets().Get<Model>(world, "two_tone", error);
    ASSERT_TRUE(r.model) << error;
    // White leaves the parts' own colours alone, so just the alpha of 0.5 shows in the frame
    // below.
    r.SetColor({1, 1, 1, 0.5f});

    Vector3 lo, hi;
    r.GetBounds(lo, hi);
    // The model's box, y from -0.5 to 1.5, moved by 10 along x.
    EXPECT_TRUE(lo == (Vector3{9.5f, -0.5f, -0.5f}));
    EXPECT_TRUE(hi == (Vector3{10.5f, 1.5f, 0.5f}));

    FontAtlas font;
    FrameBuilder builder(font);
    RenderModule& module = world.Module<RenderModule>();
    RenderFrame frame;
    // Collect gathers the renderers that are switched on and Build turns them into the frame, so
    // Collect has to come first.
    module.Collect();
    builder.Build(module, frame);
    ASSERT_EQ(frame.meshes.size(), 2u);
    EXPECT_FLOAT_EQ(frame.meshes[0].color.a, 0.5f);   // the renderer's alpha on the box
    // The tint multiplies each part's own alpha: 0.5 * 1 for the box and 0.5 * 0.5 for the glass.
    EXPECT_FLOAT_EQ(frame.meshes[1].color.a, 0.25f);  // and on the half-clear glass
    EXPECT_GT(frame.meshes[1].emission.r, 0);
    // The sphere's own centre; the middle of the whole model would be 0.5.
    EXPECT_NEAR(frame.meshes[1].centre.y, 1, 1e-5f);  // each part lights and sorts by its own place
    EXPECT_NE(frame.meshes[0].geometry.owner, nullptr);

    // The same frame is filled again, so Build must also drop the two meshes left from before.
    r.SetEnabled(false);
    module.Collect();
    builder.Build(module, frame);
    EXPECT_TRUE(frame.meshes.empty());
}

// No scene is written here, so the validator has to find the recipes by looking through the asset
// folder itself.
TEST(ModelAsset, ValidatorChecksMeshAndSpriteRecipesThatNoSceneNames) {
    test::TempFolder assets;
    test::WriteFile(assets, "meshes/fine.json", kTwoTone);
    test::WriteFile(assets, "meshes/typo.json",
                    R"({ "parts": [ { "shape": "cube", "colour": [1, 1, 1] } ] })");
    test::WriteFile(assets, "sprites/smudge.json", R"({ "size": [0, 4] })");
    const std::vector<std::string> errors = Validator::CheckAll(assets.path().string());
    // The sound recipe adds nothing. The checks below also rely on the order: the mesh error comes
    // before the sprite error.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("typo.json: part 0: a cube has no 'colour'"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("smudge.json: 'size'"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace hw
