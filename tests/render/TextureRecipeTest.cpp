/*
 * Checks the repeating patterns of recipes at two levels. The sampling functions are called
 * directly, at a point and at the same point whole images away. Complete 32 x 32 recipes are then
 * built from a list of shapes and judged by single pixels or by their full error text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/FieldCodec.h"
#include "platform/render/RecipePatterns.h"
#include "platform/render/SpriteRecipe.h"

namespace hw {
namespace {

std::shared_ptr<Texture> BuildShapes(const std::string& shapes, std::string& error) {
    return SpriteRecipe::Build(Json::parse(R"({ "size": [32, 32], "shapes": )" + shapes + " }"),
                               "test", "sprites/test.json", error);
}

TEST(TextureRecipe, PatternsRepeatWithoutASeam) {
    // What lies one image further on, to the right or above, is what lies here.
    for (float y : {0.05f, 0.31f, 0.77f})
        for (float x : {0.0f, 0.12f, 0.5f, 0.93f}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const Vector2 p{x, y};
            // Whole-number steps, since an image is 1 wide and 1 high here. The last one goes left
            // of 0 and two images up, where rounding toward zero instead of down would show.
            for (Vector2 next : {Vector2{1, 0}, Vector2{0, 1}, Vector2{-1, 2}}) {
                EXPECT_NEAR(TileableNoise(p + next, 3, 4, 7), TileableNoise(p, 3, 4, 7), 1e-4f);
                const BrickSample a = SampleBricks(p, 4, 3, 0.5f, 0.1f, 0.01f);
                const BrickSample b = SampleBricks(p + next, 4, 3, 0.5f, 0.1f, 0.01f);
                EXPECT_NEAR(a.joint, b.joint, 1e-3f);
                EXPECT_EQ(a.id, b.id);
            }
        }
}

TEST(TextureRecipe, BricksShowTheirJointsAndStripesTheirShare) {
    std::string error;
    auto bricks =
        BuildShapes(R"([{ "shape": "bricks", "rows": 2, "columns": 2, "offset": 0, "joint": 0.2,
                              "variation": 0, "color": [1, 0, 0, 1], "jointColor": [0, 0, 1, 1] }])",
                    error);
    ASSERT_TRUE(bricks) << error;
    // Two bricks of 16 px lie along each side, so (8, 8) is the middle of one and row 16 is where
    // the courses meet.
    EXPECT_GT(bricks->GetPixel(8, 8).r, 0.9f);   // inside a brick
    EXPECT_GT(bricks->GetPixel(8, 16).b, 0.9f);  // on the joint between the courses
    EXPECT_GT(bricks->GetPixel(0, 8).b, 0.4f);   // the joint wraps round the edge
    auto stripes = BuildShapes(R"([{ "shape": "stripes", "count": 2, "fill": 0.25 }])", error);
    ASSERT_TRUE(stripes) << error;
    int covered = 0;
    // Two stripes in 32 px repeat every 16 px, and a fill of 0.25 covers 4 px of each: 8 columns
    // in all. Each comparison adds 0 or 1.
    for (int x = 0; x < 32; ++x) covered += stripes->GetPixel(x, 5).a > 0.5f;
    EXPECT_EQ(covered, 8);
}

TEST(TextureRecipe, MistakesNameTheFileShapeAndField) {
    // An odd number of offset rows cannot repeat: with 3, rows 0 and 2 are both unshifted and meet
    // where one image ends and the next begins.
    const std::pair<const char*, const char*> cases[] = {
        {R"([{ "shape": "noise" }])", "sprites/test.json: shape 0: 'colors' expected [from, to]"},
        {R"([{ "shape": "noise", "colors": [[0, 0, 0], [1, 1, 1]], "cells": 0 }])",
         "sprites/test.json: shape 0: 'cells' must lie in 1..64"},
        {R"([{ "shape": "bricks", "rows": 2.5 }])",
         "sprites/test.json: shape 0: 'rows' expected a whole number"},
        {R"([{ "shape": "bricks", "rows": 3, "offset": 0.5 }])",
         "sprites/test.json: shape 0: 'rows' must be even when every other row is offset"},
        {R"([{ "shape": "bricks", "mortar": 0.1 }])",
         "sprites/test.json: shape 0: a bricks has no 'mortar'"},
        {R"([{ "shape": "stripes", "direction": "diagonal" }])",
         "sprites/test.json: shape 0: 'direction' is vertical or horizontal"},
        {R"([{ "shape": "stripes", "fill": 2 }])",
         "sprites/test.json: shape 0: 'fill' must lie in 0..1"},
    };
    for (auto [shapes, expected] : cases) {
        SCOPED_TRACE(shapes);
        std::string error;
        EXPECT_EQ(BuildShapes(shapes, error), nullptr);
        // The whole text is compared, so a change of wording must be made in the table too.
        EXPECT_EQ(error, expected);
    }
}

}  // namespace
}  // namespace hw
