/*
 * Checks that a renderer's own getters and its material show the same values, and that two
 * renderers never share those values. The first test loads two identical lamps from scene text,
 * edits one through its material, and reads both back. The second starts from a fresh sprite
 * material and checks what it answers for names nobody has set.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace hw {
namespace {

TEST(Material, EachRendererHasItsOwnInstance) {
    World world(test::Options());
    test::TempFolder folder;
    // Two lamps written alike in the scene file.
    const char* lamp = R"({ "type": "MeshRenderer", "mesh": "sphere", "color": [1, 0.9, 0.7],
                           "emission": [0.5, 0.5, 0.5] })";
    ASSERT_EQ(test::LoadSceneText(world, folder,
                                  std::string(R"({ "scene": "Lamps", "objects": [
                { "name": "A", "components": [ )") +
                                      lamp + R"( ] },
                { "name": "B", "components": [ )" +
                                      lamp + R"( ] } ] })"),
              "");
    // The ASSERT above ends the test if the scene fails to load, before these lookups are
    // dereferenced.
    auto& a = *GameObject::Find("A")->GetComponent<MeshRenderer>();
    auto& b = *GameObject::Find("B")->GetComponent<MeshRenderer>();

    a.material().SetColor("_EmissionColor", Color(2, 2, 2, 1));
    a.material().SetColor(Color::red());
    a.material().SetFloat("_Glossiness", 0.8f);
    EXPECT_EQ(a.emission(), Color(2, 2, 2, 1));
    EXPECT_EQ(a.color(), Color::red());
    EXPECT_EQ(b.emission(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(b.color(), Color(1, 0.9f, 0.7f, 1));
    // The scene text doesn't set this value, so 0 shows both that the 0.8 given to the other lamp
    // stayed there and that an unset float reads as 0.
    EXPECT_EQ(b.material().GetFloat("_Glossiness"), 0.0f);

    auto tex = std::make_shared<Texture>("t", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    b.material().SetTexture("_MainTex", tex);
    EXPECT_EQ(b.texture(), tex);
    EXPECT_EQ(a.texture(), nullptr);
}

TEST(Material, KnowsWhatWasSetAndAnswersPlainlyForTheRest) {
    World world(test::Options());
    auto& sprite = world.CreateGameObject("S").AddComponent<SpriteRenderer>();
    Material& m = sprite.material();
    EXPECT_EQ(m.color(), Color::white());  // tints nothing until changed
    EXPECT_FALSE(m.HasColor("_EmissionColor"));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::clear());
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    const uint64_t before = m.version();
    m.SetColor("_TintColor", Color(0, 1, 0, 0.5f));
    EXPECT_TRUE(m.HasColor("_TintColor"));
    // The test asks for a larger version, not for a step of exactly one.
    EXPECT_GT(m.version(), before);
    // The main colour and _TintColor. Asking for _EmissionColor above must not have stored an
    // entry, or there would be three.
    EXPECT_EQ(m.colors().size(), 2u);
}

}  // namespace
}  // namespace hw
