#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/PngFile.h"
#include "platform/render/PngReader.h"

namespace hw {
namespace {

// A 3 x 2 picture, rows top to bottom: red green blue / white black half-grey.
const std::vector<uint8_t> kPicture = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                       255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};

TEST(PngFile, WritesWhatIsReadBack) {
    auto path = (std::filesystem::path(testing::TempDir()) / "hw-png-roundtrip.png").string();
    ASSERT_EQ(PngFile::Write(path, 3, 2, kPicture), "");
    std::string error;
    auto tex = PngReader::ReadFile(path, "shot", error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    // The reader keeps the bottom row first.
    std::vector<uint8_t> flipped(kPicture.begin() + 12, kPicture.end());
    flipped.insert(flipped.end(), kPicture.begin(), kPicture.begin() + 12);
    EXPECT_EQ(tex->pixels(), flipped);
    std::filesystem::remove(path);
}

TEST(PngFile, FailuresAreReportedNotHidden) {
    // A full disk: the write must fail instead of leaving an empty file reported as written.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_NE(PngFile::Write("/dev/full", 3, 2, kPicture).find("cannot be written"),
                  std::string::npos);
    }
    EXPECT_NE(PngFile::Write("/no/such/folder/x.png", 3, 2, kPicture).find("cannot be written"),
              std::string::npos);
    EXPECT_NE(PngFile::Write("x.png", 4, 2, kPicture).find("no picture"), std::string::npos);
}

}  // namespace
}  // namespace hw
