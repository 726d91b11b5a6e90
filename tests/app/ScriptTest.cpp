/*
 * Follows a script from text to effect and then checks the command line parser. SplitScriptWords
 * cuts a line into words, ParseText checks times and command names, CheckArguments checks what
 * follows each command, and RunDue carries out the due commands from a hook at the start of each
 * frame. Errors come back as text, with an empty string for success, and from ParseText onwards
 * they name the script and the line. A command that fails during the run leaves its message in
 * failure() and asks the World to quit.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "platform/core/Spin.h"
#include "platform/core/World.h"

namespace hw {
namespace {

TEST(ScriptWords, KeepsQuotesAndListsWhole) {
    std::string err;
    // The quotes stay on the word, so later steps can tell quoted text from a bare word.
    // Everything from the # on is dropped.
    auto w = SplitScriptWords(R"(at 1 expect log "Go To Stage 12" # note)", err);
    EXPECT_EQ(w, (std::vector<std::string>{"at", "1", "expect", "log", "\"Go To Stage 12\""}));
    // Blanks inside brackets do not split, so a vector argument arrives as one word that can be
    // read as JSON.
    w = SplitScriptWords("at 2 call Player Rig.Move [0, 1, 0]", err);
    EXPECT_EQ(w.back(), "[0, 1, 0]");
    SplitScriptWords("at 1 expect log \"open", err);
    EXPECT_EQ(err, "unterminated string");
}

TEST(ScriptParse, RejectsMalformedLinesNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"at x quit", "t.script:1: \"x\" is not a time in seconds"},
        {"quit", "t.script:1: expected \"at SECONDS COMMAND ...\""},
        {"at 1 dance", "t.script:1: unknown command \"dance\""},
        {"at 2 quit\nat 1 quit", "t.script:2: times must not go backwards"},
        // Times that never come due would make a run without a frame count endless.
        {"at nan quit", "t.script:1: \"nan\" is not a time in seconds"},
        {"at inf quit", "t.script:1: \"inf\" is not a time in seconds"},
        {"at 1e999 quit", "t.script:1: \"1e999\" is not a time in seconds"},
    };
    for (auto [text, expected] : cases) {
        Script s;
        EXPECT_EQ(Script::ParseText(text, "t.script", s), expected);
    }
}

// Bad arguments to a known command are found before the run, naming the line.
TEST(ScriptCheck, EveryLinesArgumentsBeforeTheRun) {
    const std::pair<const char*, const char*> cases[] = {
        {"key W sideways", "key takes a key name and down or up"},
        {"key Nope down", "unknown key \"Nope\""},
        {"axis Horizontal 2", "axis value must be a number from -1 to 1"},
        {"pointer down 10", "pointer takes: down X Y, up, or move X Y"},
        {"look 40", "look takes a pitch and a heading in degrees"},
        {"headset trigger sideways", "headset trigger takes down or up"},
        {"screenshot", "screenshot takes one file name"},
        {"expect near Player 1.5 0 2.0", "expect near takes PATH X Y Z TOLERANCE"},
        {"expect near Player 1.5 zero 2.0 0.1", "\"zero\" is not a number"},
        {"expect field Management Management.Stage",
         "expect field takes PATH Type.field VALUE [TOLERANCE]"},
        {"expect field Management Management.Stage {", "\"{\" is not a JSON value"},
        {"expect field Management Management.Stage 3 close", "\"close\" is not a tolerance"},
        {"expect loudly", "unknown expectation \"loudly\""},
        {"set Settings Settings.difficulty", "set needs a value"},
        {"call Management GoToStage 3", "\"GoToStage\" must be Type.Member"},
        {"load", "load takes a scene name or a .json path"},
        {"quit now", "quit takes nothing more"},
        {"say hello there", "say takes one quoted text"},
    };
    for (auto [line, message] : cases) {
        Script s;
        ASSERT_EQ(Script::ParseText(std::string("at 0 quit\nat 1 ") + line, "t.script", s), "")
            << line;
        EXPECT_EQ(s.CheckArguments(), std::string("t.script:2: ") + message) << line;
    }
    // One valid use of many commands, to show that the checks do not refuse good arguments. No
    // World exists in this test, so paths such as Management are not looked up in a scene.
    Script good;
    ASSERT_EQ(Script::ParseText("at 0 key W down\nat 0 axis Horizontal -1\nat 0 look 40 90\n"
                                "at 0 pointer down 640 360\nat 0 headset touch 0.2 0.7\n"
                                "at 0 call Management Management.GoToStage 12\n"
                                "at 0 set Settings Settings.difficulty 3\n"
                                "at 0 expect field Management Management.Stage 12 0.5\n"
                                "at 0 expect near Player 1.5 0 2.0 0.05\n"
                                "at 0 expect log \"Saved!\"\nat 0 load Level_2\nat 0 quit\n",
                                "t.script", good),
              "");
    EXPECT_EQ(good.CheckArguments(), "");
}

TEST(ScriptParse, AFolderOrAMissingFileIsNoScript) {
    Script s;
    const std::string folder = testing::TempDir();
    // The message repeats the path just as it was passed, whether or not the folder's name ends in
    // a slash.
    EXPECT_EQ(Script::Parse(folder, s), folder + ": is a folder, not a script");
    EXPECT_EQ(Script::Parse(folder + "/hw-no-such.script", s),
              folder + "/hw-no-such.script: cannot be read");
    // An endless file stops at the size limit instead of filling the memory.
    EXPECT_EQ(Script::Parse("/dev/zero", s), "/dev/zero: longer than 1048576 bytes; not a script");
}

TEST(ScriptRun, CommandsRunInTheFirstFrameAtOrPastTheirTime) {
    World world;
    ASSERT_EQ(world.LoadSceneNow("Sandbox"), "");
    Script s;
    // Both commands at 0.5 fall due in the same frame and run in the order written: the
    // expectation sees -90 only because Reverse has run before it.
    ASSERT_EQ(Script::ParseText("at 0.5 call Pillar Spin.Reverse\n"
                                "at 0.5 expect field Pillar Spin.degreesPerSecond [0, -90, 0]\n"
                                "at 1 expect near Pillar 0 1 3 0.01\n"
                                "at 1 expect nolog \"Saved!\"\n",
                                "t.script", s),
              "");
    // The hook holds s and world by reference, so the world must not be stepped after s has gone
    // out of scope.
    world.AddFrameBeginHook([&] { s.RunDue(world); });
    auto* spin = world.Find("Pillar")->GetComponent<Spin>();
    // With 60 steps to the second, 29 steps end at about 0.483 s, just short of 0.5, so the speed
    // is still the scene's own 90.
    world.Steps(29);
    EXPECT_FLOAT_EQ(spin->degreesPerSecond.y, 90);
    world.Step();  // frame 30: 0.5 s
    EXPECT_FLOAT_EQ(spin->degreesPerSecond.y, -90);
    // This makes 70 frames, about 1.17 s, which is past the last commands at 1 s.
    world.Steps(40);
    // finished() and failed() are checked separately, because a script must both reach its end and
    // have every expectation met on the way.
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(s.failed()) << s.failure();
}

TEST(ScriptRun, FailedExpectationsSayWhatWasFound) {
    // Each script is a single command at 0, so it is due in the first frame and one Step is
    // enough. The expected text is only part of the message, which also carries the script's name
    // and line.
    const std::pair<const char*, const char*> cases[] = {
        {"at 0 expect log \"Saved!\"", "expected a log line \"Saved!\", found none"},
        {"at 0 expect scene Level_1", "expected scene \"Level_1\", found \"Sandbox\""},
        {"at 0 expect field Pillar Spin.degreesPerSecond [0, 1, 0]",
         "expected [0,1,0], found [0.0,90.0,0.0]"},
        {"at 0 expect field Pillar GameObject.activeSelf false", "expected false, found true"},
        {"at 0 expect field Pillar GameObject.shown true",
         "GameObject has no field \"shown\" (activeSelf, activeInHierarchy)"},
        {"at 0 expect near Beacon 0 0 0 0.1",
         "expected within 0.1 of [0, 0, 0], found [2, 1.5, 3]"},
        {"at 0 call Nowhere Spin.Reverse", "\"Nowhere\" does not name an object"},
        {"at 0 call Pillar Spin.Fly", "Spin has no operation \"Fly\""},
        {"at 0 set Pillar Spin.degreesPerSecond 3",
         "Spin.degreesPerSecond: expected a list of 3 numbers"},
    };
    for (auto [text, expected] : cases) {
        // A new World for each case, since a failure leaves the old one with a quit request and a
        // call or set may have changed its objects.
        World world;
        ASSERT_EQ(world.LoadSceneNow("Sandbox"), "");
        Script s;
        ASSERT_EQ(Script::ParseText(text, "t.script", s), "");
        world.AddFrameBeginHook([&] { s.RunDue(world); });
        world.Step();
        // Stops here if nothing failed, as the checks on the failure text below would then have
        // nothing to look at.
        ASSERT_TRUE(s.failed()) << text;
        EXPECT_NE(s.failure().find(expected), std::string::npos) << s.failure();
        EXPECT_NE(s.failure().find("t.script:1:"), std::string::npos);
        // A failed command ends the run early instead of letting later frames go on.
        EXPECT_TRUE(world.quitRequested());
    }
}

TEST(CommandLineParse, OptionsAndTheirErrors) {
    CommandLine c;
    EXPECT_EQ(CommandLine::Parse({"--headless", "--scene", "Level_1", "--mode", "vr", "--frames",
                                  "10", "--fps", "30", "--seed", "7"},
                                 c),
              "");
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.scene, "Level_1");
    EXPECT_EQ(c.mode, "vr");
    EXPECT_EQ(c.frames, 10);
    EXPECT_EQ(c.fps, 30);
    // The dereference relies on --seed having been given above.
    EXPECT_EQ(*c.seed, 7u);
    // Each group of options gets its own CommandLine, so that a value set by one parse cannot hide
    // a fault in the next.
    CommandLine g;
    EXPECT_EQ(CommandLine::Parse({"--graphics", "3"}, g), "");
    EXPECT_EQ(g.graphics, 3);
    CommandLine a;
    EXPECT_EQ(CommandLine::Parse({"--autoplay"}, a), "");
    EXPECT_TRUE(a.autoplay);
    // A number out of range and a word that is no number get the same message, as --graphics shows
    // with 0 and mid. The --scene and --scene-file pair is refused although each is valid by
    // itself.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--mode", "cardboard"}, "--mode must be touch, vr, vr-touch, vr-gamepad or headset"},
        {{"--frames", "-1"}, "--frames needs a whole number from 0"},
        {{"--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", "A", "--scene-file", "b.json"}, "cannot be used together"},
        {{"--graphics", "0"}, "--graphics needs a whole number from 1 to 3"},
        {{"--graphics", "mid"}, "--graphics needs a whole number from 1 to 3"},
        {{"--width", "32"}, "--width needs a whole number from 64 to 16384"},
        {{"--height", "tall"}, "--height needs a whole number from 64 to 16384"},
    };
    for (const auto& [args, expected] : bad) {
        CommandLine o;
        // An accepted command line returns an empty string, in which the expected text is not
        // found, so this also fails when a bad option is let through.
        EXPECT_NE(CommandLine::Parse(args, o).find(expected), std::string::npos) << expected;
    }
}

}  // namespace
}  // namespace hw
