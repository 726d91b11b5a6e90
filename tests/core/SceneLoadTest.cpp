/*
 * Feeds small JSON scenes to a World and checks what comes out: field values, resolved references,
 * wired events, waking order, persistence, or an error text that pins down the mistake. The test
 * components put their field and operation names in a registry through a macro, and the scene
 * texts refer to them by those names. The fixture writes each text to a temp file and loads it
 * into one World per test, so a later load in the same test meets the state left by the earlier
 * ones. An empty string from a load means success. Queued loads, destroyed objects and waiting
 * routines need the world to be stepped before their effects are checked.
 */
#include <gtest/gtest.h>

#include "platform/core/EventList.h"
#include "platform/core/Prefab.h"
#include "platform/core/TimedToggle.h"
#include "platform/core/TypeRegistry.h"
#include "support/Probe.h"

namespace hw {
namespace {

enum class Mood { Calm, Angry };
}  // namespace
// A template has to be specialised in a namespace that encloses it, so the unnamed namespace is
// closed here and reopened below. Mood stays reachable because names in an unnamed namespace are
// visible in the one around it.
template <>
struct EnumNames<Mood> {
    // The load error for an unknown word lists these words in table order, so swapping the rows
    // would change the text that the "bad enum" case below expects.
    static constexpr std::pair<Mood, const char*> values[] = {{Mood::Calm, "calm"},
                                                              {Mood::Angry, "angry"}};
};
namespace {

// A component with one field of each kind the scene files support.
class Sample : public Behaviour {
public:
    // The defaults differ from the values the first test puts in its scene (false against true, 0
    // against 3, 1.5 against 2.5), so a field the loader skipped would fail its check.
    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    std::string label;
    Vector3 offset;
    Color tint = Color::white();
    Mood mood = Mood::Calm;
    Ref<GameObject> other;
    Ref<Sample> peer;
    std::vector<int> numbers;
    EventList onUse;
    // Not registered as a field, so it moves only when Use runs. That makes it a plain count of
    // the calls that arrived.
    int used = 0;
    // Say, Meet and SayLater all write here, so a check on it shows only the latest of them to
    // have run.
    std::string lastArg;
    void Use() { ++used; }
    void Say(std::string s) { lastArg = std::move(s); }
    Vector3 placedAt;
    bool placedKeepY = false;
    // Having two parameters makes a scene entry give them as "args": [[1, 2, 3], true] fills `at`
    // from the inner list and `keepY` from the flag.
    void Place(Vector3 at, bool keepY) {
        placedAt = at;
        placedKeepY = keepY;
    }
    // Mixes an object path with plain values, which shows that a path inside "args" is resolved to
    // an object before the call.
    void Meet(Ref<GameObject> whom, int times, std::string words) {
        other = whom;
        count = times;
        lastArg = std::move(words);
    }
    // The string is taken by value so that the coroutine keeps its own copy across the wait. A
    // reference parameter could outlive the argument it was bound to.
    Routine SayLater(std::string s, float seconds) {
        co_await Wait(seconds);
        lastArg = std::move(s);
    }
};
// The quoted names are the ones scene files, events and error messages use, so renaming one here
// breaks scenes even when the member keeps its name. `enabled` is not listed, yet it can be read
// and written like the rest.
HW_REGISTER_COMPONENT(Sample) {
    t.Field("flag", &Sample::flag);
    t.Field("count", &Sample::count);
    t.Field("speed", &Sample::speed);
    t.Field("label", &Sample::label);
    t.Field("offset", &Sample::offset);
    t.Field("tint", &Sample::tint);
    t.Field("mood", &Sample::mood);
    t.Field("other", &Sample::other);
    t.Field("peer", &Sample::peer);
    t.Field("numbers", &Sample::numbers);
    t.Field("onUse", &Sample::onUse);
    t.Operation("Use", &Sample::Use);
    t.Operation("Say", &Sample::Say);
    t.Operation("Place", &Sample::Place);
    t.Operation("Meet", &Sample::Meet);
    t.Operation("SayLater", &Sample::SayLater);
}

// Pastes the text in as it is: several objects must already be separated by commas, and a slip in
// the text surfaces as a load error.
std::string SceneWith(const std::string& objects) {
    return R"({ "scene": "Test", "objects": [ )" + objects + " ] }";
}

// GoogleTest builds a new fixture for each test, so each starts with its own world and no scene
// left over from another.
struct SceneLoadTest : ::testing::Test {
    World world{test::TestOptions()};
    // Returns the loader's error text, empty on success, so callers compare it with "" before they
    // look anything up.
    std::string Load(const std::string& file, const std::string& text) {
        return world.LoadSceneNow(test::WriteTempFile(file, text));
    }
};

TEST_F(SceneLoadTest, ReadsEveryKindOfFieldAndResolvesReferences) {
    // A comes first yet refers to B and B/Child further down, so references can be resolved only
    // once the whole file's objects exist. "." stands for the object that holds the component.
    std::string err = Load("fields.json", SceneWith(R"(
        { "name": "A", "tag": "Hero", "layer": "Door", "position": [1, 2, 3], "rotation": [0, 90, 0],
          "components": [ { "type": "Sample", "flag": true, "count": 3, "speed": 2.5, "label": "hi",
              "offset": [0, 1, 0], "tint": [1, 0, 0], "mood": "angry", "other": "B/Child",
              "peer": ".", "numbers": [1, 2, 3],
              "onUse": [ { "target": "B", "call": "Sample.Use" },
                         { "target": "B", "call": "Sample.Say", "arg": "boo" },
                         { "target": "B/Child", "call": "GameObject.SetActive", "arg": false } ] } ] },
        { "name": "B", "components": [ { "type": "Sample" } ],
          "children": [ { "name": "Child" } ] })"));
    ASSERT_EQ(err, "");
    GameObject* a = world.Find("A");
    ASSERT_NE(a, nullptr);
    auto* s = a->GetComponent<Sample>();
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->count, 3);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->label, "hi");
    // The file gives three numbers; a colour without a fourth gets alpha 1.
    EXPECT_EQ(s->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->other.get(), world.Find("B/Child"));
    EXPECT_EQ(s->peer.get(), s);
    EXPECT_EQ(s->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a->tag(), "Hero");
    // The file says "Door"; the loader turns the layer's name into its number.
    EXPECT_EQ(a->layer(), 11);
    EXPECT_TRUE(a->transform().position() == (Vector3{1, 2, 3}));
    // The file turns the object by 90 about y, which carries forward onto right. This fails if the
    // angle is taken as radians or applied to another axis.
    EXPECT_TRUE(a->transform().forward() == Vector3::right());

    // Runs the three entries of the list on B and B/Child. The check of `other` against Find has
    // to come earlier, because the last entry switches Child off and Find then returns null for
    // it.
    s->onUse.Invoke();
    auto* b = world.Find("B")->GetComponent<Sample>();
    EXPECT_EQ(b->used, 1);
    EXPECT_EQ(b->lastArg, "boo");
    EXPECT_EQ(world.Find("B/Child"), nullptr);  // switched off

    // Written back in the same form the file uses.
    const TypeInfo* type = TypeRegistry::Instance().Find("Sample");
    EXPECT_EQ(type->FindField("mood")->write(*s), "angry");
    // The reference still writes out as its path although Child is inactive by now, so writing
    // does not depend on Find seeing the object.
    EXPECT_EQ(type->FindField("other")->write(*s), "B/Child");
    EXPECT_EQ(type->FindField("enabled")->write(*s), true);
}

TEST_F(SceneLoadTest, LoadErrorsNameFileObjectAndField) {
    // `objects` is pasted into the scene, `expected` is a piece of the error, and `what` only
    // labels a failure.
    struct Case {
        const char* what;
        std::string objects;
        std::string expected;
    };
    // The expected texts run from the outside in: object path, then component and field, then the
    // cause. Calls are counted from 0 but argument values from 1, so a 7 given as the second
    // argument of the first call reads "call 0" and "value 2".
    const std::vector<Case> cases = {
        {"unknown type",
         R"({ "name": "Root", "children": [ { "name": "Kid", "components": [ { "type": "Nope" } ] } ] })",
         "Root/Kid: unknown component type \"Nope\""},
        {"unknown field", R"({ "name": "A", "components": [ { "type": "Sample", "sped": 1 } ] })",
         "A: Sample.sped: unknown field"},
        {"wrong type",
         R"({ "name": "A", "components": [ { "type": "Sample", "count": "three" } ] })",
         "A: Sample.count: expected a whole number"},
        {"bad enum", R"({ "name": "A", "components": [ { "type": "Sample", "mood": "sad" } ] })",
         "A: Sample.mood: expected one of \"calm\" \"angry\""},
        {"dangling reference",
         R"({ "name": "A", "components": [ { "type": "Sample", "other": "Nowhere/X" } ] })",
         "A: Sample.other: \"Nowhere/X\" does not name an object"},
        {"component missing on target",
         R"({ "name": "A", "components": [ { "type": "Sample", "peer": "B" } ] }, { "name": "B" })",
         "A: Sample.peer: \"B\" has no Sample"},
        {"bad event call",
         R"({ "name": "A", "components": [ { "type": "Sample", "onUse": [ { "target": ".", "call": "Sample.Fly" } ] } ] })",
         "A: Sample.onUse: call 0: Sample has no operation \"Fly\""},
        {"bad event argument",
         R"({ "name": "A", "components": [ { "type": "Sample", "onUse": [ { "target": ".", "call": "Sample.Say", "arg": 3 } ] } ] })",
         "A: Sample.onUse: call 0: \"arg\": expected a string"},
        {"argument list for one argument",
         R"({ "name": "A", "components": [ { "type": "Sample", "onUse": [ { "target": ".", "call": "Sample.Say", "args": ["x"] } ] } ] })",
         "A: Sample.onUse: call 0: Sample.Say takes one \"arg\", not \"args\""},
        {"one argument for several",
         R"({ "name": "A", "components": [ { "type": "Sample", "onUse": [ { "target": ".", "call": "Sample.Place", "arg": [1, 2, 3] } ] } ] })",
         "A: Sample.onUse: call 0: Sample.Place takes \"args\": a list of 2 values"},
        {"argument list too short",
         R"({ "name": "A", "components": [ { "type": "Sample", "onUse": [ { "target": ".", "call": "Sample.Place", "args": [[1, 2, 3]] } ] } ] })",
         "A: Sample.onUse: call 0: \"args\": expected a list of 2 values"},
        {"second argument of the wrong kind",
         R"({ "name": "A", "components": [ { "type": "Sample", "onUse": [ { "target": ".", "call": "Sample.Place", "args": [[1, 2, 3], 7] } ] } ] })",
         "A: Sample.onUse: call 0: \"args\": value 2: expected true or false"},
        {"argument naming no object",
         R"({ "name": "A", "components": [ { "type": "Sample", "onUse": [ { "target": ".", "call": "Sample.Meet", "args": ["Ghost", 1, "hi"] } ] } ] })",
         "A: Sample.onUse: call 0: \"args\": value 1: \"Ghost\" does not name an object"},
        {"both arg and args",
         R"({ "name": "A", "components": [ { "type": "Sample", "onUse": [ { "target": ".", "call": "Sample.Say", "arg": "x", "args": ["x"] } ] } ] })",
         "A: Sample.onUse: call 0: takes \"arg\" or \"args\", not both"},
        {"argument list for no argument",
         R"({ "name": "A", "components": [ { "type": "Sample", "onUse": [ { "target": ".", "call": "Sample.Use", "args": [1, 2] } ] } ] })",
         "A: Sample.onUse: call 0: Sample.Use takes no argument"},
        {"unknown object key", R"({ "name": "A", "positon": [0, 0, 0] })",
         "A: unknown key \"positon\""},
        {"bad layer", R"({ "name": "A", "layer": "Lava" })",
         "A: layer: \"Lava\" is not a layer name or number 0-31"},
        {"missing prefab", R"({ "name": "P", "prefab": "NoSuchPrefab" })",
         "NoSuchPrefab.json: cannot be read"},
    };
    for (const auto& c : cases) {
        std::string err = Load("bad.json", SceneWith(c.objects));
        // Both checks search inside the text, so the temp folder in front of the file name does
        // not matter. The missing prefab has to mention its own file and also the scene that asked
        // for it.
        EXPECT_NE(err.find("bad.json"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
    }
    // A failed load leaves nothing behind and the previous scene in place.
    EXPECT_EQ(world.activeScene().name(), "Untitled");
    // Most of the cases name their object A, so one that a failed load had left in the world would
    // turn up here.
    EXPECT_EQ(world.Find("A"), nullptr);
    // Text that cannot be parsed has no object or field to point at, so its error is of another
    // kind.
    EXPECT_NE(Load("notjson.json", "{ nope").find("not valid JSON"), std::string::npos);
}

TEST_F(SceneLoadTest, SettingsAreReadOnceAndTheirErrorsNameTheField) {
    ASSERT_EQ(Load("lit.json", R"({ "scene": "Lit", "settings": { "ambient": [0.1, 0.2, 0.3],
        "fog": { "color": [0.5, 0.5, 0.5], "density": 0.08 },
        "navigation": { "agentRadius": 0.5, "cellSize": 0.2 } } })"),
              "");
    const SceneSettings& lit = world.activeScene().settings();
    EXPECT_EQ(lit.ambient.color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(lit.fog.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(lit.fog.density, 0.08f);
    EXPECT_EQ(lit.navigation.agentRadius, 0.5f);
    EXPECT_EQ(lit.navigation.cellSize, 0.2f);
    EXPECT_FALSE(lit.navigation.agentHeight) << "left to the bake's default";

    // `settings` is the raw JSON value put after the "settings" key, which lets a case supply
    // something other than an object, such as 3.
    struct Case {
        const char* settings;
        const char* expected;
    };
    // Nested keys are joined with dots, as in settings.fog.density. Misspelt keys are errors
    // rather than being ignored. Cases that end at "expected" fix the place of the error and leave
    // the rest of its wording free.
    const Case cases[] = {
        {R"(3)", "settings: expected an object"},
        {R"({ "ambeint": [0, 0, 0] })", "settings.ambeint: unknown key"},
        {R"({ "ambient": "dark" })", "settings.ambient: expected"},
        {R"({ "ambient": [0, 0] })", "settings.ambient: expected"},
        {R"({ "fog": 0.1 })", "settings.fog: expected an object"},
        {R"({ "fog": { "density": "thick" } })", "settings.fog.density: expected a number"},
        {R"({ "fog": { "density": -1 } })", "settings.fog.density: expected a number, 0 or more"},
        {R"({ "fog": { "colour": [0, 0, 0] } })", "settings.fog.colour: unknown key"},
        {R"({ "navigation": 3 })", "settings.navigation: expected an object"},
        {R"({ "navigation": { "agentRadius": "wide" } })",
         "settings.navigation.agentRadius: expected a number"},
        {R"({ "navigation": { "agentRaduis": 0.5 } })",
         "settings.navigation.agentRaduis: unknown key"},
    };
    for (const Case& c : cases) {
        const std::string err = Load(
            "unlit.json", std::string(R"({ "scene": "Unlit", "settings": )") + c.settings + " }");
        // File name and setting path are matched as one piece, so nothing may come between them;
        // settings belong to no object and carry no object path.
        EXPECT_NE(err.find("unlit.json: " + std::string(c.expected)), std::string::npos)
            << c.settings << ": " << err;
        // Lit loaded at the top of the test and must stay active through every failing load. An
        // accepted case would show up as "Unlit".
        EXPECT_EQ(world.activeScene().name(), "Lit") << c.settings << ": the scene did not load";
    }
}

// A refers forwards to Z, so a loader that woke each object as soon as it was built would reach
// A's Awake with `other` still empty.
TEST_F(SceneLoadTest, AwakeRunsAfterAllFieldsAreSetInHierarchyOrder) {
    class Checker : public Behaviour {
    public:
        Ref<GameObject> other;
        bool otherSetAtAwake = false;
        // Records the state at the moment of waking, since a check made after the load could not
        // tell when the reference was set.
        void Awake() override { otherSetAtAwake = static_cast<bool>(other); }
    };
    // Registered locally through the same macro the game uses.
    struct Reg {
        // Sits in a local struct because C++ does not let a function be defined directly inside
        // another one, while a static member gives an ordinary function pointer.
        static void Describe(TypeBuilder<Checker>& t) { t.Field("other", &Checker::other); }
    };
    // A function-level static is initialised once per process, so repeating the test in the same
    // run does not register the name a second time.
    static bool once = TypeRegistry::Register<Checker>("Checker", &Reg::Describe);
    (void)once;
    ASSERT_EQ(
        Load(
            "awake.json",
            SceneWith(
                R"({ "name": "A", "components": [ { "type": "Checker", "other": "Z" } ] }, { "name": "Z" })")),
        "");
    EXPECT_TRUE(world.Find("A")->GetComponent<Checker>()->otherSetAtAwake);
}

TEST_F(SceneLoadTest, InactiveObjectsAndDisabledComponentsLoadAsWritten) {
    ASSERT_EQ(Load("inactive.json", SceneWith(R"(
        { "name": "Off", "active": false, "children": [ { "name": "Below" } ] },
        { "name": "On", "components": [ { "type": "Sample", "enabled": false } ] })")),
              "");
    // Both are in the file, so null here means that Find passed over them. Below is not switched
    // off itself; it is inactive through its parent.
    EXPECT_EQ(world.Find("Off"), nullptr);
    EXPECT_EQ(world.Find("Below"), nullptr);
    // Only the component is off. Its object is still found, and GetComponent returns a disabled
    // component like any other.
    EXPECT_FALSE(world.Find("On")->GetComponent<Sample>()->enabled());
}

TEST_F(SceneLoadTest, PrefabsResolveInsideThemselvesAndTakeOverrides) {
    // Going up twice turns .../assets/prefabs/Gadget.json into .../assets, the folder that holds
    // "prefabs".
    std::string dir = std::filesystem::path(test::WriteTempFile("assets/prefabs/Gadget.json", R"(
        { "name": "Gadget", "children": [ { "name": "Part", "components": [ { "type": "Sample", "count": 1, "other": "Part/Tip" } ],
                                            "children": [ { "name": "Tip" } ] } ] })"))
                          .parent_path()
                          .parent_path()
                          .string();
    // The assets folder is handed over when a World is built, so the fixture's world, which
    // already exists, cannot serve here.
    WorldOptions o = test::TestOptions();
    o.assetsDir = dir;
    World w(o);
    // Overrides are keyed by child path, then component type, then field. G2 has none, which shows
    // whether a change to G1 leaks into the other copy.
    std::string scene = test::WriteTempFile("prefab-scene.json", SceneWith(R"(
        { "name": "G1", "prefab": "Gadget", "position": [5, 0, 0],
          "overrides": { "Part": { "Sample": { "count": 7 } } } },
        { "name": "G2", "prefab": "Gadget" })"));
    ASSERT_EQ(w.LoadSceneNow(scene), "");
    auto* s1 = w.Find("G1/Part")->GetComponent<Sample>();
    auto* s2 = w.Find("G2/Part")->GetComponent<Sample>();
    EXPECT_EQ(s1->count, 7);
    EXPECT_EQ(s2->count, 1);
    // Part itself holds the text "Part/Tip", so the path is taken from the root of the prefab copy
    // and not from the object with the reference. Each copy must find its own Tip.
    EXPECT_EQ(s1->other.get(), w.Find("G1/Part/Tip"));
    EXPECT_EQ(s2->other.get(), w.Find("G2/Part/Tip"));
    // A position written next to "prefab" applies to the root of the copy.
    EXPECT_TRUE(w.Find("G1")->transform().position() == (Vector3{5, 0, 0}));
}

// The first copy to wake finds no persistent Keeper and makes itself persistent. A later copy
// finds that one and destroys its own object instead.
class Keeper : public Behaviour {
public:
    // Survives loads; a second copy made by reloading its scene removes itself.
    void Awake() override {
        // Only a Keeper already in the persistent scene counts as the older copy. `k != this`
        // keeps the object from mistaking itself for it.
        for (auto* k : world().FindObjectsOfType<Keeper>())
            if (k != this && k->gameObject().scene().isPersistent()) {
                // Returning at once matters: the copy on its way out would otherwise go on to mark
                // itself persistent.
                world().Destroy(gameObject());
                return;
            }
        world().DontDestroyOnLoad(gameObject());
    }
};
// An empty body adds no fields or operations, but a scene can name the type only once it is
// registered.
HW_REGISTER_COMPONENT(Keeper) {}

TEST_F(SceneLoadTest, PersistentObjectsSurviveLoadsAndDuplicatesDestroyThemselves) {
    std::string menu = test::WriteTempFile("menu.json", R"({ "scene": "Menu", "objects": [
        { "name": "Settings", "components": [ { "type": "Keeper" } ] }, { "name": "Logo" } ] })");
    std::string level = test::WriteTempFile(
        "level.json", R"({ "scene": "Level", "objects": [ { "name": "Floor" } ] })");
    ASSERT_EQ(world.LoadSceneNow(menu), "");
    // A Ref tests false once its object is gone, which a raw pointer could not show after the next
    // load.
    Ref<GameObject> settings(world.Find("Settings"));
    world.LoadScene(level);
    world.Step();
    EXPECT_EQ(world.activeScene().name(), "Level");
    EXPECT_TRUE(settings);
    EXPECT_EQ(world.Find("Logo"), nullptr);
    EXPECT_NE(world.Find("Floor"), nullptr);

    world.LoadScene("Menu");  // registered by name when first opened from its file
    // The first frame is for the load, in which the new Settings copy wakes and asks to be
    // destroyed; the second gives that removal time to take effect.
    world.Step();
    world.Step();
    EXPECT_TRUE(settings);
    // One Keeper left, together with `settings` still holding, means that the original survived
    // and the copy went.
    EXPECT_EQ(world.FindObjectsOfType<Keeper>().size(), 1u);
    // Logo did not outlive the level, so finding it again proves that the menu really was
    // reloaded.
    EXPECT_NE(world.Find("Logo"), nullptr);
}

class AwakeMark : public Behaviour {
public:
    bool awoken = false;
    void Awake() override { awoken = true; }
};
HW_REGISTER_COMPONENT(AwakeMark) {}

// Settings leaves the scene's roots during its own Awake. Walking the live list by index would
// then miss one: with Settings gone Rig moves from place 1 to place 0, and the next step to place
// 1 lands on Lamp.
TEST_F(SceneLoadTest, TheRootsAfterOneThatTurnsPersistentInAwakeStillWake) {
    std::string menu = test::WriteTempFile("menu2.json", R"({ "scene": "Menu", "objects": [
        { "name": "Settings", "components": [ { "type": "Keeper" } ] },
        { "name": "Rig", "components": [ { "type": "AwakeMark" } ],
          "children": [ { "name": "Eye", "components": [ { "type": "AwakeMark" } ] } ] },
        { "name": "Lamp", "components": [ { "type": "AwakeMark" } ] } ] })");
    ASSERT_EQ(world.LoadSceneNow(menu), "");
    // Rig/Eye is included because a skipped root would leave its children asleep too.
    for (const char* path : {"Rig", "Rig/Eye", "Lamp"})
        EXPECT_TRUE(world.Find(path)->GetComponent<AwakeMark>()->awoken) << path;
}

TEST_F(SceneLoadTest, BackgroundLoadReportsProgressThenDone) {
    std::string level = test::WriteTempFile(
        "async.json", R"({ "scene": "Async", "objects": [ { "name": "Thing" } ] })");
    auto op = world.LoadSceneAsync(level);
    std::vector<float> progress;
    // The cap of 20 frames turns a load that never finishes into a failed check below instead of
    // an endless loop.
    while (!op->isDone && progress.size() < 20) {
        world.Step();
        progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    // At least three frames are needed, so a load done in one go inside the first step does not
    // pass as a background load.
    EXPECT_GT(progress.size(), 2u);
    // Sorted allows equal neighbours: progress may stand still for a frame but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 1.0f);
    EXPECT_EQ(op->error, "");
    EXPECT_EQ(world.activeScene().name(), "Async");
    EXPECT_NE(world.Find("Thing"), nullptr);
}

TEST_F(SceneLoadTest, EventListSkipsEntriesWhoseTargetIsGone) {
    ASSERT_EQ(Load("events.json", SceneWith(R"(
        { "name": "A", "components": [ { "type": "Sample", "onUse": [
            { "target": "B", "call": "Sample.Use" }, { "target": "C", "call": "Sample.Use" } ] } ] },
        { "name": "B", "components": [ { "type": "Sample" } ] },
        { "name": "C", "components": [ { "type": "Sample" } ] })")),
              "");
    // Taken before the list runs, so the check below reads the very component that the second
    // entry should reach.
    Ref<Sample> c(world.Find("C")->GetComponent<Sample>());
    // The reference in A's list was good at load time and goes stale here. The step lets the
    // removal take effect before the list is invoked.
    world.Destroy(*world.Find("B"));
    world.Step();
    world.Find("A")->GetComponent<Sample>()->onUse.Invoke();
    // C comes after the missing B in the list, so a count of 1 shows that the list carried on past
    // the dead entry.
    EXPECT_EQ(c->used, 1);
    EXPECT_TRUE(world.log().ContainsDiag("event skipped"));
}

TEST_F(SceneLoadTest, EventListCallsOperationsOfSeveralArguments) {
    ASSERT_EQ(Load("args.json", SceneWith(R"(
        { "name": "A", "components": [ { "type": "Sample", "onUse": [
            { "target": "B", "call": "Sample.Place", "args": [[1, 2, 3], true] },
            { "target": "B", "call": "Sample.Meet", "args": [".", 4, "hello"] },
            { "target": "B", "call": "Sample.SayLater", "args": ["late", 0.5] } ] } ] },
        { "name": "B", "components": [ { "type": "Sample" } ] })")),
              "");
    auto* a = world.Find("A")->GetComponent<Sample>();
    auto* b = world.Find("B")->GetComponent<Sample>();
    // The calls reach B in list order, and only SayLater puts its work off, so `lastArg` reads
    // "hello" from Meet until the wait ends.
    a->onUse.Invoke();
    EXPECT_TRUE(b->placedAt == (Vector3{1, 2, 3}));
    EXPECT_TRUE(b->placedKeepY);
    EXPECT_EQ(b->other.get(), world.Find("A"));  // "." is the list's owner, not the target
    EXPECT_EQ(b->count, 4);
    EXPECT_EQ(b->lastArg, "hello");

    // An operation returning a routine runs as one on the target's component.
    world.Steps(29);
    // At 60 frames a second 0.5 s is 30 frames. After 29 the routine is still waiting; the 3 that
    // follow make 32 and leave a little slack past the due frame.
    EXPECT_EQ(b->lastArg, "hello");
    world.Steps(3);
    EXPECT_EQ(b->lastArg, "late");

    // Written back in the form the file uses.
    Json written = a->onUse.Write();
    // Entry 0 is the Place call. Its values come back as one "args" list, with no "arg" beside it.
    EXPECT_EQ(written[0]["args"], Json::parse("[[1, 2, 3], true]"));
    EXPECT_FALSE(written[0].contains("arg"));

    // A list built in code; a value passed at invoke time never stands in for the list.
    EventList list;
    // A list loaded from a scene has an owner; one made in code needs an object set here from
    // which names such as "B" are looked up.
    list.SetContext(world.Find("A"));
    list.AddWithArgs("B", "Sample.Place", Json::parse("[[0, 5, 0], false]"));
    // The same operation without stored arguments: this entry is refused with the logged message
    // instead of taking the values given to Invoke.
    list.Add("B", "Sample.Place");
    // Had either entry used these values, B would now hold 9, 9, 9. It holds 0, 5, 0 from the
    // first entry, and the second changed nothing.
    list.Invoke(Json::parse("[[9, 9, 9], true]"));
    EXPECT_TRUE(b->placedAt == (Vector3{0, 5, 0}));
    EXPECT_FALSE(b->placedKeepY);
    EXPECT_TRUE(world.log().ContainsDiag("Sample.Place: needs its arguments"));
}

TEST_F(SceneLoadTest, SandboxSceneLoadsAndRuns) {
    // Opens a scene by its name rather than through a temp file written by the test.
    ASSERT_EQ(world.LoadSceneNow("Sandbox"), "");
    world.Steps(120);
    auto* toggle = world.Find("Beacon")->GetComponent<TimedToggle>();
    EXPECT_EQ(toggle->count, 3);  // every 0.5 s over 2 s, the last due in frame 121
}

}  // namespace
}  // namespace hw

// Game components register inside their own namespace, with no wrapper around the macro.
namespace elsewhere {

// Lives outside hw and spells out its base class, so the macro has to work without help from the
// namespace around it.
class Lamp : public hw::Behaviour {
public:
    float brightness = 0;
    int switched = 0;
    void Switch() { ++switched; }
};
HW_REGISTER_COMPONENT(Lamp) {
    t.Field("brightness", &Lamp::brightness);
    t.Operation("Switch", &Lamp::Switch);
}

TEST(RegistrationTest, ComponentsRegisterFromTheirOwnNamespace) {
    hw::World world{hw::test::TestOptions()};
    ASSERT_EQ(world.LoadSceneNow(hw::test::WriteTempFile("lamp.json", R"({ "scene": "Lamp",
        "objects": [ { "name": "L", "components": [ { "type": "Lamp", "brightness": 0.5,
            "enabled": false } ] } ] })")),
              "");
    auto* lamp = world.Find("L")->GetComponent<Lamp>();
    EXPECT_FLOAT_EQ(lamp->brightness, 0.5f);
    EXPECT_FALSE(lamp->enabled());  // the fields every behaviour gets come along
    const hw::TypeInfo* type = hw::TypeRegistry::Instance().Find("Lamp");
    // Stops the test here when the type was not registered, before the pointer is used below.
    ASSERT_NE(type, nullptr);
    std::string err;
    // Switch has no parameter, so the argument pointer is null. The call goes through although the
    // lamp is disabled: being disabled does not block an operation invoked directly.
    ASSERT_TRUE(type->FindOperation("Switch")->invoke(*lamp, nullptr, {}, err)) << err;
    EXPECT_EQ(lamp->switched, 1);
}

}  // namespace elsewhere
