/*
 * Tests the golden-frame comparison itself on frames with one lit pixel each, whose references are
 * written into the test environment's golden directory. The first test checks a match, a
 * mismatch's message, the .actual.txt and .actual.png written beside the reference, and that the
 * reference stays as it was. The second checks that a missing reference fails without being
 * created, and that it is created only while the update variable is set.
 */
#include "Support/GoldenFrame.h"

#include "Support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

std::vector<unsigned char> frameWithPixel(int x, int y)
{
    std::vector<unsigned char> frame(1024, 0);
    // A frame has 64 rows of 16 bytes, one bit per pixel, with the lowest bit leftmost. For
    // example, (7, 1) sets bit 7 of byte 16 (0x80), and (3, 2) sets bit 3 of byte 32 (0x08).
    frame[static_cast<std::size_t>(y * 16 + x / 8)] |= static_cast<unsigned char>(1 << (x % 8));
    return frame;
}

TEST(GoldenFrameTest, ReportsTheFirstDifferingPixelAndWritesTheActualFrame)
{
    std::string const reference = TestEnvironment::hostPath("/golden/dot.txt");
    TestEnvironment::writeFile("/golden/dot.txt", GoldenFrame::toText(frameWithPixel(3, 2)));

    EXPECT_TRUE(GoldenFrame::compare(frameWithPixel(3, 2), reference).matches);

    // The reference is lit at (3, 2) and the frame at (7, 1), so both pixels differ; the expected
    // message names (7, 1), which lies on the earlier row.
    auto const mismatch = GoldenFrame::compare(frameWithPixel(7, 1), reference);
    EXPECT_FALSE(mismatch.matches);
    EXPECT_NE(mismatch.message.find("first differing pixel at (7, 1): expected dark, drawn lit"),
              std::string::npos)
        << mismatch.message;
    EXPECT_EQ(TestEnvironment::readFile("/golden/dot.actual.txt"), GoldenFrame::toText(frameWithPixel(7, 1)));
    EXPECT_TRUE(std::filesystem::exists(TestEnvironment::hostPath("/golden/dot.actual.png")));
    EXPECT_EQ(TestEnvironment::readFile("/golden/dot.txt"), GoldenFrame::toText(frameWithPixel(3, 2)))
        << "a normal run never rewrites the reference";
}

TEST(GoldenFrameTest, AMissingReferenceFailsUnlessAnUpdateIsRequested)
{
    std::string const reference = TestEnvironment::hostPath("/golden/new.txt");
    auto const missing = GoldenFrame::compare(frameWithPixel(0, 0), reference);
    EXPECT_FALSE(missing.matches);
    EXPECT_NE(missing.message.find("no reference"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(reference));

    setenv(GoldenFrame::UPDATE_VARIABLE, "1", 1);
    EXPECT_TRUE(GoldenFrame::compare(frameWithPixel(0, 0), reference).matches);
    unsetenv(GoldenFrame::UPDATE_VARIABLE);
    // The first compare wrote the reference while the variable was set, so it now exists and the
    // frame still matches without the variable.
    EXPECT_TRUE(GoldenFrame::compare(frameWithPixel(0, 0), reference).matches);
}

} // namespace
