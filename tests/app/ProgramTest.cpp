/*
 * Starts the built game as a separate process and judges it by exit status, standard output and
 * standard error. Run() builds a shell command with both streams redirected to files in the test's
 * temporary folder, waits for it to end and reads the files back into an Outcome. Scripts and
 * scenes for a run are first put in the same folder with Write(). One test also compares the
 * --help text, the usage text and the README, so an option changed in one place must be changed in
 * the others.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/TempFolder.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// The game program sits in the build folder, one up from the test programs.
fs::path Game() {
    // The link names the running test binary, so the result does not depend on the working
    // directory. A test at build/tests/x gives build/tests, then build, then build/hollow-ward.
    // The /proc path ties these tests to Linux.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "hollow-ward";
}

std::string ReadFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    // Stays -1 unless the command exits normally, a value that matches none of the statuses
    // expected below.
    int status = -1;
    std::string out, err;
};

// The whole program, headless, as a player would start it from a shell.
class ProgramTest : public ::testing::Test {
protected:
    Outcome Run(const std::string& args) {
        const fs::path out = dir_.path() / "out.txt", err = dir_.path() / "err.txt";
        // Paths are in single quotes so that spaces do not split them, while args goes in bare
        // because it may hold several options. The data folder lies in the temporary folder, so a
        // run keeps its data apart from the player's own and shares it with other runs of the same
        // test.
        const std::string cmd = "'" + Game().string() + "' --data-dir '" +
                                (dir_.path() / "data").string() + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only when
        // WIFEXITED is true.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_.path() / name;
        // The temporary stream closes the file here, so the program started next finds the full
        // text.
        std::ofstream(p) << text;
        return p;
    }
    test::TempFolder dir_;
};

TEST_F(ProgramTest, ABadArgumentGetsOneLineThatPointsToHelp) {
    const Outcome o = Run("--headless --nope");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "hollow-ward: unknown option \"--nope\"; see --help\n");
}

// The README's Command line section is the program's own: its synopsis is the usage text
// and every option of its table is described by --help.
TEST_F(ProgramTest, HelpAndTheReadmeDescribeTheSameOptions) {
    const Outcome help = Run("--help");
    ASSERT_EQ(help.status, 0);
    const std::string readme = ReadFile(fs::path(HW_SOURCE_DIR) / "README.md");
    const size_t section = readme.find("## Command line");
    ASSERT_NE(section, std::string::npos);
    // The synopsis is the first fenced block after the heading; 4 skips the three backticks and
    // the line break.
    const size_t blockStart = readme.find("```\n", section) + 4;
    const std::string synopsis =
        readme.substr(blockStart, readme.find("```", blockStart) - blockStart);
    // Comparing words instead of text lets the README wrap and indent the synopsis differently
    // from the program.
    auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> w;
        for (std::string s; in >> s;) w.push_back(s);
        return w;
    };
    std::vector<std::string> usage = words(CommandLine::Usage());
    ASSERT_FALSE(usage.empty());
    usage.erase(usage.begin());  // "usage:"
    EXPECT_EQ(words(synopsis), usage);

    // Cut off before the exit status part, so that rows of later tables are not taken for options.
    const std::string table =
        readme.substr(section, readme.find("\nExit status", section) - section);
    // Matches the start of a table row and captures the option name alone, up to the first
    // character that is not a lowercase letter or a hyphen.
    const std::regex option(R"(\n\| `(--[a-z-]+))");
    int options = 0;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), option);
         it != std::sregex_iterator(); ++it, ++options) {
        const std::string name = (*it)[1];
        // The blanks around the name make it match whole: without the last one, --scene would be
        // satisfied by the line for --scene-file.
        EXPECT_NE(help.out.find("  " + name + " "), std::string::npos) << name << " in --help";
        EXPECT_NE(synopsis.find(name), std::string::npos) << name << " in the synopsis";
    }
    // If the table's layout changed and the pattern matched nothing, the loop would check nothing
    // and pass; this count catches that.
    EXPECT_GT(options, 10);
    // And every option --help describes has its row in the table.
    const std::regex described(R"(\n  (--[a-z-]+))");
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), described);
         it != std::sregex_iterator(); ++it)
        EXPECT_NE(table.find("| `" + std::string((*it)[1])), std::string::npos) << (*it)[1];
}

TEST_F(ProgramTest, RunsRefusedBeforeTheyStart) {
    // The folder has a script's extension, so a check of the name alone would let it through.
    fs::create_directories(dir_.path() / "folder.script");
    const fs::path badArgs = Write("bad.script",
                                   "at 0 expect log \"never there\"\n"
                                   "at 0.1 key W sideways\n");
    struct Case {
        std::string args;
        int status;
        std::string message;  // part of the one line on standard error
    };
    // In these cases status 2 goes with a bad option or script, and status 1 with a scene or
    // walkthrough that could not be used.
    const Case cases[] = {
        {"--script '" + (dir_.path() / "folder.script").string() + "'", 2,
         "folder.script: is a folder, not a script"},
        {"--script '" + (dir_.path() / "none.script").string() + "'", 2,
         "none.script: cannot be read"},
        {"--scene Sandbox --script '" + badArgs.string() + "'", 2,
         "bad.script:2: key takes a key name and down or up"},
        // The bot needs the walkthrough beside the scene before it gives any input.
        {"--scene Sandbox --autoplay", 1,
         "autoplay: Sandbox: no walkthrough beside the scene (Sandbox.walk.json)"},
        {"--graphics 4", 2, "--graphics needs a whole number from 1 to 3"},
        // A scene file is a path whatever its extension, and the path given is the one named.
        {"--scene-file /nonexistent/passwd", 1, "scene load failed: /nonexistent/passwd: cannot"},
    };
    for (const Case& c : cases) {
        const Outcome o = Run("--headless " + c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << "\n" << o.err;
        EXPECT_EQ(o.err.find("assets/scenes"), std::string::npos) << o.err;
        // One line break means one message: a refusal must not be followed by further errors.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.out, "") << c.args;  // nothing ran
    }
}

TEST_F(ProgramTest, ASceneFileOfAnyNameLoadsAndAnswersToItsSceneName) {
    const fs::path scene = Write("yard.level", R"({ "scene": "Yard", "objects": [
        { "name": "Post", "position": [1, 0, 0] } ] })");
    // The load at 0.1 gives only the scene name. The file is called yard.level, so it can be found
    // only through the name declared inside it, and the last expectation checks that the scene is
    // still Yard afterwards.
    const fs::path script = Write("yard.script",
                                  "at 0 expect scene Yard\n"
                                  "at 0 expect near Post 1 0 0 0.001\n"
                                  "at 0.1 load Yard\n"
                                  "at 0.2 expect scene Yard\n"
                                  "at 0.3 quit\n");
    const Outcome o =
        Run("--headless --scene-file '" + scene.string() + "' --script '" + script.string() + "'");
    EXPECT_EQ(o.status, 0) << o.err;
}

TEST_F(ProgramTest, AHeadlessRunSaysWhichPicturesItWillNotTake) {
    // One picture is asked for by the script and another by the option, so both ways of asking are
    // covered. Neither request makes the run fail.
    const fs::path script = Write("shots.script",
                                  "at 0 screenshot a.png\n"
                                  "at 0.1 quit\n");
    const Outcome o =
        Run("--headless --scene Sandbox --screenshot b.png --script '" + script.string() + "'");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("a headless run draws no picture; --screenshot ignored"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("shots.script:1: screenshot ignored"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace hw
