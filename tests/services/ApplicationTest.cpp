/*
 * Checks where the application keeps its data and how it hands web addresses to an opener program.
 * The data-folder tests set the umask, the folder or the environment before building a World, then
 * look at the resulting path or mode. The address tests put a recording script in place of the
 * opener and read back what a separate process received. The static Application calls are made
 * while a World is alive.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

using test::Mode;

TEST(AppDataFolder, CreatedOwnerOnlyOnFirstUse) {
    const char* forms[] = {"a/b/data", "a/b/data/", "data"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        test::TempFolder dir;
        const std::string given = (dir.path() / form).string();
        const fs::path folder = dir.path() / fs::path(form).lexically_normal();
        // 0277 takes away the owner's write bit and all group and other bits, so a plain mkdir
        // with 0777 would give 0500. The umask belongs to the whole process, so it is put back
        // after the block.
        const mode_t old = ::umask(0277);  // a umask that would leave the owner locked out
        {
            World world(test::Options(given));
            EXPECT_FALSE(fs::exists(folder)) << "nothing is made before it is used";
            // This call is the first use: it returns the path as given, trailing slash included,
            // and creates the folder along with missing parents.
            EXPECT_EQ(Application::persistentDataPath(), given);
            EXPECT_EQ(Mode(folder), 0700);
        }
        ::umask(old);
    }
}

TEST(AppDataFolder, ExistingFolderIsLeftAsItIs) {
    test::TempFolder dir;
    const fs::path folder = dir.path() / "mine";
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0750);
    World world(test::Options(folder));
    Application::persistentDataPath();
    // A new folder gets 0700, so a mode reset on first use would show up here.
    EXPECT_EQ(Mode(folder), 0750);
}

// Sets an environment variable for the life of the object, then restores the old value or removes
// the variable. The environment is shared by the whole process, so a value left behind would reach
// later tests.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        if (const char* v = std::getenv(name)) old_ = v;
        ::setenv(name, value, 1);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive the object; the callers pass literals.
    const char* name_;
    // No value means the variable was unset, which is different from being set to an empty string.
    std::optional<std::string> old_;
};

TEST(AppDataFolder, FollowsXdgDataHomeUnlessItIsRelative) {
    test::TempFolder dir;
    const std::string home = (dir.path() / "home").string();
    EnvVar homeVar("HOME", home.c_str());
    struct Case {
        const char* xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/xdg", "/srv/xdg/hollow-ward"},
        {"relative/xdg", home + "/.local/share/hollow-ward"},
        {"", home + "/.local/share/hollow-ward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        // Built after both variables are set and without a data folder option, so the default path
        // is worked out from them.
        World world;
        EXPECT_EQ(world.app().dataDir, c.expected);
    }
}

// An opener that writes its argument count and arguments, one a line, to `record`.
class FakeOpener {
public:
    explicit FakeOpener(const fs::path& folder)
        : script_(folder / "opener.sh"), record_(folder / "opened.txt") {
        // The script writes to a .tmp name and renames it afterwards, so a reader that sees the
        // record file sees all of it. The stream is a temporary that closes at the end of the
        // statement, which leaves the script complete before it is run.
        std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record_.string()
                               << ".tmp' && mv '" << record_.string() << ".tmp' '"
                               << record_.string() << "'\n";
        fs::permissions(script_, fs::perms::owner_all);
    }
    const fs::path& script() const { return script_; }
    // The arguments it was started with; waits for the detached process to write them.
    std::optional<std::vector<std::string>> Arguments() const {
        // Gives up after 1000 waits of 10 ms, about ten seconds.
        for (int i = 0; i < 1000 && !fs::exists(record_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(record_)) return std::nullopt;
        std::ifstream in(record_);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Does not wait. The .tmp name counts too, so a script caught between writing and renaming is
    // noticed.
    bool Started() const { return fs::exists(record_) || fs::exists(record_.string() + ".tmp"); }

private:
    fs::path script_, record_;
};

// A World whose opener is the fake one.
struct OpenerWorld {
    // Members are built from top to bottom: the folder must exist before the opener writes its
    // script there, and it outlives the World.
    test::TempFolder dir;
    FakeOpener opener{dir.path()};
    World world{test::Options(dir.path())};
    OpenerWorld() { world.app().urlOpener = opener.script().string(); }
};

TEST(OpenURL, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    OpenerWorld run;
    const fs::path marker = run.dir.path() / "pwned";
    // The address is full of characters a shell would act on. ${IFS} takes the place of a space,
    // which OpenURL refuses, and any shell expansion would create the marker file.
    const std::string url = "https://example.com/a;touch${IFS}" + marker.string() +
                            "?q=$(touch${IFS}" + marker.string() + ")&r=`id`|x'\"";
    EXPECT_TRUE(Application::OpenURL(url));
    auto args = run.opener.Arguments();
    ASSERT_TRUE(args.has_value());
    // The leading "1" is the argument count the script saw, so the address was not split.
    EXPECT_EQ(*args, (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(fs::exists(marker));
}

TEST(OpenURL, OnlyWebAddressesReachTheOpener) {
    // Besides other schemes, the list has addresses without a host, one with a leading dash that
    // could pass for an option, and ones with a space or newline inside.
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "https://",
        "https:///path-without-host",
        "example.com",
        "-https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "mailto:someone@example.com",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        OpenerWorld run;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_TRUE(run.world.log().ContainsDiag("only http and https"));
        EXPECT_FALSE(run.opener.Started());
    }
    // The scheme is matched without regard to case, but the address is passed on exactly as
    // written.
    for (const char* url : {"http://example.com", "HTTPS://Example.com/Page?x=1#top"}) {
        SCOPED_TRACE(url);
        OpenerWorld run;
        EXPECT_TRUE(Application::OpenURL(url));
        auto args = run.opener.Arguments();
        ASSERT_TRUE(args.has_value());
        EXPECT_EQ(args->back(), url);
    }
}

TEST(OpenURL, WithoutAnOpenerOnlyADiagnostic) {
    test::TempFolder dir;
    struct Case {
        std::optional<std::string> opener;
        const char* what;
    };
    const Case cases[] = {
        {std::nullopt, "headless runs have none by default"},
        {"", "switched off"},
        {(dir.path() / "missing-opener").string(), "not installed"},
        {"no-such-opener-program", "not on the PATH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world(test::Options(dir.path()));
        // An empty optional leaves the choice to the default, while an empty string is a value of
        // its own.
        world.app().urlOpener = c.opener;
        EXPECT_FALSE(Application::OpenURL("https://example.com/privacy"));
        EXPECT_TRUE(world.log().ContainsDiag("no opener"));
        EXPECT_TRUE(world.log().ContainsDiag("https://example.com/privacy"));
    }
}

}  // namespace
}  // namespace hw
