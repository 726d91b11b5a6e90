/*
 * Loads one scene that gives the render and canvas components settings of their own, then checks a
 * table of fields against it. Each row is resolved by name through the type registry, and the
 * field's value is taken as JSON and compared with the row's text. The other two tests feed in
 * values that must be refused, once through a scene load and once through the validator, and look
 * for telling names in the error text. Every test has its own temporary folder.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "app/Validator.h"
#include "platform/core/TypeRegistry.h"

namespace hw {
namespace {

// Every render and canvas component with settings unlike its defaults, as a level writes
// them; each value must read back unchanged through the registry.
const char* kScene = R"({ "scene": "AllRender", "objects": [
  { "name": "Eye", "tag": "MainCamera", "components": [
      { "type": "Camera", "fieldOfView": 75, "near": 0.05, "far": 250, "depth": 2,
        "backgroundColor": [0.5, 0.25, 0, 1], "aspect": 1.5 },
      { "type": "PostProcessing", "enabled": false, "bloom": 0.75, "vignette": 0.5 } ] },
  { "name": "Lamp", "components": [
      { "type": "Light", "kind": "spot", "color": [1, 0.5, 0.25, 1], "intensity": 1.5,
        "range": 8, "spotAngle": 45, "baked": true },
      { "type": "MeshRenderer", "mesh": "capsule", "color": [0.25, 0.5, 1, 1],
        "emission": [2, 2, 2, 1], "texture": "texture:white" },
      { "type": "ReflectionProbe", "realtime": true, "size": [4, 3, 5], "intensity": 0.5 },
      { "type": "ParticleEffect", "duration": 0.25, "loop": true, "playOnAwake": true,
        "burst": 3, "rate": 20, "startLifetime": 0.5, "startSpeed": 4, "startSize": 0.125,
        "color": [1, 0.75, 0.5, 1] } ] },
  { "name": "Marker", "components": [
      { "type": "SpriteRenderer", "sprite": "sprite:ring", "color": [1, 0, 0, 0.5],
        "sortingOrder": 3, "enabled": false },
      { "type": "TextMesh3D", "text": "EXIT", "color": [0, 1, 0, 1], "characterSize": 0.25,
        "alignment": "lowerRight" } ] },
  { "name": "HUD", "components": [
      { "type": "Canvas", "renderMode": "world", "sortingOrder": 7,
        "referenceResolution": [1280, 720] } ],
    "children": [
      { "name": "Label", "components": [
          { "type": "UIRect", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
            "anchoredPosition": [4, -8], "size": [-20, 40], "pivot": [0, 1] },
          { "type": "Image", "color": [0, 0, 0, 0.5], "sprite": "sprite:panel", "raycastTarget": false },
          { "type": "TextLabel", "text": "Loading", "color": [1, 1, 0, 1], "fontSize": 32,
            "alignment": "upperLeft", "raycastTarget": true },
          { "type": "Button", "interactable": false,
            "onClick": [ { "target": "Eye", "call": "Camera.ResetAspect" } ] } ] } ] }
] })";

// One expected value: the object's path in the scene, the component type, the field and the value
// as JSON text. A child is reached through its parent with a slash, as in HUD/Label. Strings keep
// their inner quotes, since the text goes through Json::parse.
struct FieldCase {
    const char* object;
    const char* type;
    const char* field;
    const char* json;
};

// Repeats the values of kScene by hand, so the two must change together. A field added to the
// scene without a row here is loaded but not compared, and a row whose field the scene leaves out
// is compared with the default.
const FieldCase kFields[] = {
    {"Eye", "Camera", "fieldOfView", "75"},
    {"Eye", "Camera", "near", "0.05"},
    {"Eye", "Camera", "far", "250"},
    {"Eye", "Camera", "depth", "2"},
    {"Eye", "Camera", "backgroundColor", "[0.5, 0.25, 0, 1]"},
    {"Eye", "Camera", "aspect", "1.5"},
    {"Eye", "PostProcessing", "enabled", "false"},
    {"Eye", "PostProcessing", "bloom", "0.75"},
    {"Eye", "PostProcessing", "vignette", "0.5"},
    {"Lamp", "Light", "kind", "\"spot\""},
    {"Lamp", "Light", "color", "[1, 0.5, 0.25, 1]"},
    {"Lamp", "Light", "intensity", "1.5"},
    {"Lamp", "Light", "range", "8"},
    {"Lamp", "Light", "spotAngle", "45"},
    {"Lamp", "Light", "baked", "true"},
    {"Lamp", "MeshRenderer", "mesh", "\"capsule\""},
    {"Lamp", "MeshRenderer", "color", "[0.25, 0.5, 1, 1]"},
    {"Lamp", "MeshRenderer", "emission", "[2, 2, 2, 1]"},
    {"Lamp", "MeshRenderer", "texture", "\"texture:white\""},
    {"Lamp", "ReflectionProbe", "realtime", "true"},
    {"Lamp", "ReflectionProbe", "size", "[4, 3, 5]"},
    {"Lamp", "ReflectionProbe", "intensity", "0.5"},
    {"Lamp", "ParticleEffect", "duration", "0.25"},
    {"Lamp", "ParticleEffect", "loop", "true"},
    {"Lamp", "ParticleEffect", "playOnAwake", "true"},
    {"Lamp", "ParticleEffect", "burst", "3"},
    {"Lamp", "ParticleEffect", "rate", "20"},
    {"Lamp", "ParticleEffect", "startLifetime", "0.5"},
    {"Lamp", "ParticleEffect", "startSpeed", "4"},
    {"Lamp", "ParticleEffect", "startSize", "0.125"},
    {"Lamp", "ParticleEffect", "color", "[1, 0.75, 0.5, 1]"},
    {"Marker", "SpriteRenderer", "sprite", "\"sprite:ring\""},
    {"Marker", "SpriteRenderer", "color", "[1, 0, 0, 0.5]"},
    {"Marker", "SpriteRenderer", "sortingOrder", "3"},
    {"Marker", "SpriteRenderer", "enabled", "false"},
    {"Marker", "TextMesh3D", "text", "\"EXIT\""},
    {"Marker", "TextMesh3D", "color", "[0, 1, 0, 1]"},
    {"Marker", "TextMesh3D", "characterSize", "0.25"},
    {"Marker", "TextMesh3D", "alignment", "\"lowerRight\""},
    {"HUD", "Canvas", "renderMode", "\"world\""},
    {"HUD", "Canvas", "sortingOrder", "7"},
    {"HUD", "Canvas", "referenceResolution", "[1280, 720]"},
    {"HUD/Label", "UIRect", "anchorMin", "[0, 0.5]"},
    {"HUD/Label", "UIRect", "anchorMax", "[1, 0.5]"},
    {"HUD/Label", "UIRect", "anchoredPosition", "[4, -8]"},
    {"HUD/Label", "UIRect", "size", "[-20, 40]"},
    {"HUD/Label", "UIRect", "pivot", "[0, 1]"},
    {"HUD/Label", "Image", "color", "[0, 0, 0, 0.5]"},
    {"HUD/Label", "Image", "sprite", "\"sprite:panel\""},
    {"HUD/Label", "Image", "raycastTarget", "false"},
    {"HUD/Label", "TextLabel", "text", "\"Loading\""},
    {"HUD/Label", "TextLabel", "color", "[1, 1, 0, 1]"},
    {"HUD/Label", "TextLabel", "fontSize", "32"},
    {"HUD/Label", "TextLabel", "alignment", "\"upperLeft\""},
    {"HUD/Label", "TextLabel", "raycastTarget", "true"},
    {"HUD/Label", "Button", "interactable", "false"},
    {"HUD/Label", "Button", "onClick", R"([{"target": "Eye", "call": "Camera.ResetAspect"}])"},
};

// Numbers read back as floats: compare within float precision.
bool SameJson(const Json& a, const Json& b) {
    // The tolerance is absolute. A near of 0.05 held as a float comes back as about 0.05000000075,
    // some 7e-10 off, which passes here but would fail an exact comparison. Whole numbers pass
    // whether they come back as 75 or 75.0.
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-6;
    if (a.is_array() && b.is_array()) {
        // A colour read back with three parts does not match one written with four. The check also
        // keeps b[i] in range below.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameJson(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // Only the keys of b are walked, so a may hold more than b but not less. The order of the
        // arguments therefore matters: the value read back goes first, the expected one second.
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key()) || !SameJson(a[it.key()], it.value())) return false;
        return true;
    }
    // Strings, booleans and nulls must match exactly, and a pair of different kinds, such as a
    // number and a string, is unequal.
    return a == b;
}

TEST(RenderSceneFields, EveryComponentReadsBackWhatTheSceneFileSays) {
    World world(test::Options());
    test::TempFolder folder;
    ASSERT_EQ(test::LoadSceneText(world, folder, kScene), "");
    for (const FieldCase& c : kFields) {
        SCOPED_TRACE(std::string(c.object) + " " + c.type + "." + c.field);
        // The null checks on type, component and field are asserts because each pointer is
        // dereferenced further down; one failure ends the whole test. A missing object is only
        // recorded, and the remaining rows still run.
        const TypeInfo* type = TypeRegistry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr);
        GameObject* go = world.Find(c.object);
        if (!go) {  // inactive objects are not found by name; these are all active
            ADD_FAILURE() << "no object";
            continue;
        }
        Component* comp = type->FindOn(*go);
        ASSERT_NE(comp, nullptr);
        const FieldInfo* field = type->FindField(c.field);
        ASSERT_NE(field, nullptr);
        // Named from the file's side: write turns the component's present value into JSON, so this
        // reads the field.
        Json got = field->write(*comp);
        EXPECT_TRUE(SameJson(got, Json::parse(c.json))) << got.dump();
    }
}

TEST(RenderSceneFields, WrongValuesAreLoadErrorsNamingTheField) {
    // The second string is what the error must contain: the key at fault or, for the picture that
    // does not exist, the picture's name. fov is not a key of Camera, renderMode has a value of
    // the wrong kind, and one sprite carries the texture: prefix.
    const std::pair<const char*, const char*> cases[] = {
        {R"({ "type": "MeshRenderer", "mesh": "teapot" })", "mesh"},
        {R"({ "type": "Light", "kind": "laser" })", "kind"},
        {R"({ "type": "Light", "color": "orange" })", "color"},
        {R"({ "type": "Camera", "fov": 70 })", "fov"},
        {R"({ "type": "Canvas", "renderMode": 1 })", "renderMode"},
        {R"({ "type": "TextLabel", "alignment": "middle" })", "alignment"},
        {R"({ "type": "SpriteRenderer", "sprite": "texture:ring" })", "sprite"},
        {R"({ "type": "Image", "sprite": "sprite:no_such_picture" })", "no_such_picture"},
        {R"({ "type": "Button", "onClick": [ { "target": ".", "call": "Button.Explode" } ] })",
         "onClick"},
    };
    for (auto [component, field] : cases) {
        SCOPED_TRACE(component);
        World world(test::Options());
        test::TempFolder folder;
        // The component text is set into a scene with the single object Thing, whose name must
        // then appear in the error as well. Only fragments are looked for, so the wording around
        // them may change.
        std::string error = test::LoadSceneText(
            world, folder,
            std::string(R"({ "scene": "Bad", "objects": [ { "name": "Thing", "components": [ )") +
                component + " ] } ] }");
        EXPECT_NE(error.find("Thing"), std::string::npos) << error;
        EXPECT_NE(error.find(field), std::string::npos) << error;
    }
}

TEST(RenderSceneFields, TheValidatorChecksRenderComponents) {
    test::TempFolder assets;
    test::WriteFile(assets, "scenes/Good.json", R"({ "scene": "Good", "objects": [ { "name": "L",
        "components": [ { "type": "Light", "kind": "directional" } ] } ] })");
    test::WriteFile(assets, "scenes/Bad.json", R"({ "scene": "Bad", "objects": [ { "name": "L",
        "components": [ { "type": "Light", "intensity": "bright" } ] } ] })");
    std::vector<std::string> errors = Validator::CheckAll(assets.path().string());
    // One error for two scenes shows both that Good.json passes and that Bad.json is reported
    // once. It is an assert since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Bad.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("intensity"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace hw
