/*
 * Sends events to the analytics module of a World and checks both the returned result and the log
 * left on disk. An event accepted while collection is on becomes a line in a file under the data
 * folder; one sent while it is off is only counted by name. Every test gives its World a temporary
 * folder, so no earlier log gets in the way.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/analytics/Analytics.h"

namespace hw {
namespace {

// A file that cannot be opened gives an empty list, because getline fails on the first try.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

using test::Mode;

TEST(Analytics, EventsLandInTheFileOnlyWhileCollectionIsOn) {
    test::TempFolder dir;
    const auto data = dir.path() / "data";
    std::string file;
    {
        World world(test::Options(data));
        Analytics& a = world.Module<Analytics>();
        // Kept outside the block because `a` refers into a World that is gone by the time the file
        // is read.
        file = a.filePath();
        a.SetCollectionEnabled(true);
        EXPECT_EQ(a.CustomEvent("Level_1"), AnalyticsResult::Ok);
        a.SetCollectionEnabled(false);
        EXPECT_EQ(a.CustomEvent("Level_2"), AnalyticsResult::AnalyticsDisabled);
        // Repeats are counted per name: Level_2 twice and Level_3 once make the total of 3 below.
        EXPECT_EQ(a.CustomEvent("Level_2"), AnalyticsResult::AnalyticsDisabled);
        EXPECT_EQ(a.CustomEvent("Level_3"), AnalyticsResult::AnalyticsDisabled);
        a.SetCollectionEnabled(true);
        EXPECT_EQ(a.CustomEvent("GameFinished"), AnalyticsResult::Ok);
        EXPECT_EQ(a.writtenCount(), 2);
        EXPECT_EQ(a.heldCount("Level_2"), 2);
        EXPECT_EQ(a.heldCount("Level_3"), 1);
        EXPECT_EQ(a.heldCount("Level_1"), 0);
        EXPECT_EQ(a.heldCount(), 3);
    }
    {
        World world(test::Options(data));  // a later run appends
        world.Module<Analytics>().CustomEvent("Level_4");
    }
    EXPECT_EQ(file, (data / "analytics.log").string());
    auto lines = Lines(file);
    // Stops here on a wrong count, since the loop below uses the line number to index three names.
    ASSERT_EQ(lines.size(), 3u);
    const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z\t(.+))");
    const char* names[] = {"Level_1", "GameFinished", "Level_4"};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, stamped)) << lines[i];
        EXPECT_EQ(m[1], names[i]);
    }
    EXPECT_EQ(Mode(data), 0700);
    EXPECT_EQ(Mode(file), 0600);
}

TEST(Analytics, MalformedNamesAreRefused) {
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    Analytics& a = world.Module<Analytics>();
    // The second name contains a newline and a complete stamped entry; written unchanged, it would
    // read back as an event of its own.
    const std::string names[] = {"", "Level_1\n2024-01-01T00:00:00.000Z\tforged", "tab\tname",
                                 std::string(101, 'x')};
    for (const auto& name : names) {
        EXPECT_EQ(a.CustomEvent(name), AnalyticsResult::InvalidData) << name;
        // The name is judged before the switch, so a bad one gives InvalidData even with
        // collection off and is not held.
        a.SetCollectionEnabled(false);
        EXPECT_EQ(a.CustomEvent(name), AnalyticsResult::InvalidData) << name;
        a.SetCollectionEnabled(true);
    }
    // One hundred characters pass where 101 were refused, and this is the single line in the file.
    EXPECT_EQ(a.CustomEvent(std::string(100, 'x')), AnalyticsResult::Ok);
    EXPECT_EQ(a.heldCount(), 0);
    EXPECT_EQ(Lines(a.filePath()).size(), 1u);
}

// The engine starts with everything on; the game switches it off before its first scene.
TEST(Analytics, SwitchesStartOnAndOffMeansNoFile) {
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    Analytics& a = world.Module<Analytics>();
    EXPECT_TRUE(a.collectionEnabled() && a.deviceStatsEnabled() && a.initializeOnStartup() &&
                a.performanceReporting());
    EXPECT_FALSE(a.limitUserTracking());
    a.SetCollectionEnabled(false);
    a.CustomEvent("Level_1");
    EXPECT_FALSE(std::filesystem::exists(a.filePath()));
}

}  // namespace
}  // namespace hw
