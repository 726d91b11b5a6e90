/*
 * Checks pictures from recipe to pixels. The recipe tests build a texture straight from JSON text
 * and look at single pixels or at the error message. The asset tests put files into a temporary
 * folder, open a World on it and ask its assets for a Sprite or Texture by bare name, which may
 * lead to a .json recipe or a .png. A recipe's pixels can be painted after the load, and pixels()
 * brings that about, so painted() has to be asked first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "RenderTestSupport.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRecipe.h"
#include "platform/render/SpriteRenderer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace hw {
namespace {

// Returns null and fills error when the recipe is refused. The JSON itself must be well formed:
// Json::parse throws on bad syntax before the recipe is looked at. The name test.json is the one
// that error messages must mention.
std::shared_ptr<Texture> Build(const std::string& json, std::string& error) {
    return SpriteRecipe::Build(Json::parse(json), "test", "test.json", error);
}

void ExpectColor(Color got, Color want, float tol) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

// One pixel of one small picture. Pixel x covers x to x + 1, so its centre lies at (x + 0.5) / 20
// of the width.
struct PixelCase {
    const char* name;
    const char* shapes;  // the "shapes" list of a 20 x 20 recipe
    int x, y;            // pixel, from the lower left
    Color expected;
};

// The gradient values follow from pixel centres: row 0 lies at 0.5 / 20 = 0.025 of the height, so
// red to blue gives 0.975 red and 0.025 blue. In the radial one, pixel (10, 10) lies 0.71 px from
// the middle of a 10 px radius, hence the alpha of 0.07.
TEST(SpriteRecipe, PaintsEachShapeWhereItLies) {
    const Color w = Color::white(), clear = Color::clear();
    // The round line end: the line stops at (4, 10) px and reaches 2 px to either side. The centre
    // of pixel (2, 11) is (2.5, 11.5), 2.12 px from that end and so 0.12 px outside the edge; half
    // cover at the edge less 0.12 leaves 0.38. A square end reaching as far would cover the pixel
    // fully.
    const PixelCase cases[] = {
        {"circle centre", R"([{"shape": "circle", "radius": 0.3}])", 10, 10, w},
        {"outside the circle", R"([{"shape": "circle", "radius": 0.3}])", 1, 1, clear},
        {"circle edge is soft",
         R"([{"shape": "circle", "center": [0.5, 0.5], "radius": 0.275}])",
         15,
         9,
         {1, 1, 1, 0.5f}},  // pixel centre (15.5, 9.5) lies 5.52 px out, the edge at 5.5
        {"ring hole", R"([{"shape": "ring", "radius": 0.4, "width": 0.1}])", 10, 10, clear},
        {"on the ring", R"([{"shape": "ring", "radius": 0.4, "width": 0.1}])", 10, 17, w},
        {"rounded corner cut",
         R"([{"shape": "rect", "min": [0, 0], "max": [1, 1], "cornerRadius": 0.4}])", 0, 0, clear},
        {"rect inside", R"([{"shape": "rect", "min": [0.2, 0.2], "max": [0.6, 0.6]}])", 6, 10, w},
        {"rect outside", R"([{"shape": "rect", "min": [0.2, 0.2], "max": [0.6, 0.6]}])", 14, 10,
         clear},
        {"polygon inside",
         R"([{"shape": "polygon", "points": [[0.1, 0.1], [0.9, 0.1], [0.5, 0.9]]}])", 10, 6, w},
        {"polygon outside",
         R"([{"shape": "polygon", "points": [[0.1, 0.1], [0.9, 0.1], [0.5, 0.9]]}])", 2, 16, clear},
        {"line body", R"([{"shape": "line", "from": [0.2, 0.5], "to": [0.8, 0.5], "width": 0.2}])",
         10, 10, w},
        {"line reaches round past its ends",
         R"([{"shape": "line", "from": [0.2, 0.5], "to": [0.8, 0.5], "width": 0.2}])", 3, 10, w},
        {"line ends are round, not square",
         R"([{"shape": "line", "from": [0.2, 0.5], "to": [0.8, 0.5], "width": 0.2}])",
         2,
         11,
         {1, 1, 1, 0.38f}},
        {"beyond the line's end",
         R"([{"shape": "line", "from": [0.2, 0.5], "to": [0.8, 0.5], "width": 0.2}])", 1, 10,
         clear},
        {"vertical gradient bottom",
         R"([{"shape": "gradient", "colors": [[1, 0, 0, 1], [0, 0, 1, 1]]}])",
         5,
         0,
         {0.975f, 0, 0.025f, 1}},
        {"vertical gradient top",
         R"([{"shape": "gradient", "colors": [[1, 0, 0, 1], [0, 0, 1, 1]]}])",
         5,
         19,
         {0.025f, 0, 0.975f, 1}},
        {"horizontal gradient",
         R"([{"shape": "gradient", "direction": "horizontal", "colors": [[0, 0, 0, 1], [1, 1, 1, 1]]}])",
         19,
         3,
         {0.975f, 0.975f, 0.975f, 1}},
        {"radial gradient centre",
         R"([{"shape": "gradient", "direction": "radial", "radius": 0.5, "colors": [[1, 1, 1, 0], [1, 0, 0, 1]]}])",
         10,
         10,
         {1, 0.93f, 0.93f, 0.07f}},
        {"later shapes paint over earlier ones",
         R"([{"shape": "solid", "color": [0, 0, 1]}, {"shape": "circle", "radius": 0.3, "color": [1, 0, 0]}])",
         10, 10, Color::red()},
        {"half-transparent over opaque blends",
         R"([{"shape": "solid", "color": [0, 0, 1]}, {"shape": "solid", "color": [1, 0, 0, 0.5]}])",
         3,
         3,
         {0.5f, 0, 0.5f, 1}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto t = Build(std::string(R"({"size": [20, 20], "shapes": )") + c.shapes + "}", error);
        ASSERT_TRUE(t) << error;
        // The 0.03 absorbs the storage in bytes, about 0.004 a step, and the rounding in the
        // table: the soft circle edge works out at about 0.48 against the 0.5 listed.
        ExpectColor(t->GetPixel(c.x, c.y), c.expected, 0.03f);
    }
}

TEST(SpriteRecipe, RefusesMalformedRecipesSayingWhereAndWhat) {
    // The second string is a fragment of the expected error. Shapes are numbered from 0, so the
    // bad radius in the second circle is reported for shape 1. The size is limited at both ends: 0
    // and 5000 are refused.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"shapes": []})", "'size'"},
        {R"({"size": [0, 8]})", "'size'"},
        {R"({"size": [5000, 8]})", "'size'"},
        {R"({"size": [8, 8], "colour": [1, 1, 1]})", "unknown key 'colour'"},
        {R"({"size": [8, 8], "shapes": [{"shape": "star"}]})", "shape 0: unknown shape \"star\""},
        {R"({"size": [8, 8], "shapes": [{"shape": "circle"}, {"shape": "circle", "radius": "big"}]})",
         "shape 1: 'radius' expected a number"},
        {R"({"size": [8, 8], "shapes": [{"shape": "circle", "width": 1}]})",
         "a circle has no 'width'"},
        {R"({"size": [8, 8], "shapes": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]})",
         "'points'"},
        {R"({"size": [8, 8], "shapes": [{"shape": "solid", "color": [2, 0, 0]}]})", "'color'"},
        {R"({"size": [8, 8], "shapes": [{"shape": "gradient", "colors": [[0, 0, 0], [1, 1, 1]], "direction": "up"}]})",
         "'direction'"},
        {R"({"size": [8, 8], "shapes": [{"shape": "line", "to": [1, 1]}]})", "'from' and 'to'"},
    };
    for (auto [json, message] : cases) {
        SCOPED_TRACE(json);
        std::string error;
        EXPECT_EQ(Build(json, error), nullptr);
        EXPECT_NE(error.find("test.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(SpriteAssets, SpriteAndTextureOfOneNameShareThePixelsAndTheRecipesPlacement) {
    test::TempFolder assets;
    test::WriteFile(assets, "sprites/dot.json",
                    R"({"size": [16, 8], "pixelsPerUnit": 32, "pivot": [0.5, 0],
                     "shapes": [{"shape": "circle", "radius": 0.4}]})");
    World world(test::Options(assets.path().string()));
    std::string error;
    auto sprite = world.assets().Get<Sprite>(world, "dot", error);
    ASSERT_TRUE(sprite) << error;
    auto texture = world.assets().Get<Texture>(world, "dot", error);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 16, 8));
    EXPECT_TRUE(sprite->pivot() == Vector2(0.5f, 0));
    // Size in world units is pixels over pixelsPerUnit: 16 / 32 = 0.5 wide and 8 / 32 = 0.25 high.
    EXPECT_TRUE(sprite->worldSize() == Vector2(0.5f, 0.25f));
    EXPECT_EQ(texture->pixels().size(), 16u * 8u * 4u);
}

// A headless World draws nothing, so a recipe is only read and checked at load; its size and
// placement are known at once, and its pixels are painted when something reads them. In a
// window they are painted ahead on a worker.
TEST(SpriteAssets, ARecipePaintsAheadInAWindowAndOnlyWhenReadHeadless) {
    test::TempFolder assets;
    const char* recipe = R"({"size": [16, 8], "pixelsPerUnit": 32, "pivot": [0.5, 0],
                     "shapes": [{"shape": "noise", "colors": [[0, 0, 0, 1], [1, 1, 1, 1]]}]})";
    test::WriteFile(assets, "sprites/dot.json", recipe);
    std::string error;
    // The reference is painted directly, under another name than dot. The comparisons below hold
    // only if the noise depends on nothing but the recipe, with no name or changing seed in it.
    const std::vector<uint8_t> expected = Build(recipe, error)->pixels();
    const std::string scene = R"({ "scene": "S", "objects": [ { "name": "Box", "components": [
        { "type": "MeshRenderer", "mesh": "cube", "texture": "texture:dot" },
        { "type": "SpriteRenderer", "sprite": "sprite:dot" } ] } ] })";

    World headless(test::Options(assets.path().string()));
    ASSERT_EQ(test::LoadSceneText(headless, assets, scene), "");
    auto texture = headless.Find("Box")->GetComponent<MeshRenderer>()->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(headless.Find("Box")->GetComponent<SpriteRenderer>()->sprite->texture(), texture);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 8);
    EXPECT_EQ(texture->pixelsPerUnit, 32.0f);
    // Has to come before pixels() is read, since reading paints. The size and scale above were
    // known without it.
    EXPECT_FALSE(texture->painted());
    // Loaded again, the scene takes the same texture: nothing is read or painted twice.
    ASSERT_EQ(test::LoadSceneText(headless, assets, scene), "");
    EXPECT_EQ(headless.Find("Box")->GetComponent<MeshRenderer>()->texture(), texture);
    EXPECT_EQ(texture->pixels(), expected);
    EXPECT_TRUE(texture->painted());

    WorldOptions windowed = test::Options(assets.path().string());
    windowed.headless = false;
    World window(windowed);
    auto ahead = window.assets().Get<Texture>(window, "dot", error);
    ASSERT_TRUE(ahead) << error;
    // Waits up to 6000 x 5 ms = 30 s and leaves as soon as the texture is painted. The loop must
    // not read pixels(), which would paint the texture here and hide a worker that never ran.
    for (int i = 0; i < 6000 && !ahead->painted(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ahead->painted());
    EXPECT_EQ(ahead->pixels(), expected);
}

TEST(SpriteAssets, APngIsReadWithItsBottomRowFirst) {
    test::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "sprites");
    // Top row red, bottom row blue, as a PNG stores it (top row first).
    const unsigned char px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 128};
    ASSERT_TRUE(stbi_write_png((assets.path() / "sprites/flag.png").c_str(), 2, 2, 4, px, 8));
    World world(test::Options(assets.path().string()));
    std::string error;
    auto t = world.assets().Get<Texture>(world, "flag", error);
    ASSERT_TRUE(t) << error;
    // GetPixel counts from the bottom, so y = 0 is the second row of px. The half-transparent
    // pixel keeps full blue: colour is not multiplied by alpha on reading.
    ExpectColor(t->GetPixel(0, 0), {0, 0, 1, 1}, 1e-3f);
    ExpectColor(t->GetPixel(1, 0), {0, 0, 1, 128 / 255.0f}, 1e-3f);
    ExpectColor(t->GetPixel(0, 1), {1, 0, 0, 1}, 1e-3f);

    test::WriteFile(assets, "sprites/broken.png", "not a picture");
    EXPECT_EQ(world.assets().Get<Texture>(world, "broken", error), nullptr);
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

TEST(SpriteAssets, NamesStayInsideTheSpritesFolder) {
    test::TempFolder assets;
    // This file exists one level above sprites, so a loader that merely joined the name to the
    // folder would find it. The refusal has to come from the name.
    test::WriteFile(assets, "secret.json", R"({"size": [1, 1]})");
    World world(test::Options(assets.path().string()));
    for (const char* name : {"../secret", "a/b", "", "dot.json"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(world.assets().Get<Sprite>(world, name, error), nullptr);
        EXPECT_NE(error.find("is not a sprite name"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(world.assets().Get<Sprite>(world, "missing", error), nullptr);
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

TEST(SpriteAssets, EveryShippedRecipeDraws) {
    World world(test::Options());
    const auto dir = std::filesystem::path(world.assetsDir()) / "sprites";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto& p = entry.path();
        if (p.extension() != ".json" && p.extension() != ".png") continue;
        SCOPED_TRACE(p.string());
        std::string error;
        // The file name without its extension is the asset name. The first one that fails to load
        // ends the test.
        auto sprite = world.assets().Get<Sprite>(world, p.stem().string(), error);
        ASSERT_TRUE(sprite) << error;
        // Something visible is drawn.
        const auto& px = sprite->texture()->pixels();
        bool any = false;
        // Alpha is the fourth byte of each pixel, so i runs 3, 7, 11 and so on, and stops after
        // the first pixel that is not fully transparent.
        for (size_t i = 3; i < px.size() && !any; i += 4) any = px[i] > 0;
        EXPECT_TRUE(any);
        ++count;
    }
    // An empty folder would otherwise pass without checking a thing.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace hw
