#pragma once

#include <string>
#include <vector>

// Golden frames: what the panel shows, kept in the repository as text art
// (64 lines of 128 characters, '#' lit and '.' dark) under tests/golden/.
namespace GoldenFrame {

// Set to 1 to rewrite references from the frames that tests draw. A normal
// run never writes a reference; a missing one fails.
constexpr char const* UPDATE_VARIABLE = "UPDATE_GOLDEN_FRAMES";

// The window's canvas, packed as the panel receives it.
std::vector<unsigned char> currentFrame();
std::string toText(std::vector<unsigned char> const& frame);
std::string referencePath(std::string const& name);
// The reference tests/golden/<name>.txt as text; empty when it is missing.
std::string reference(std::string const& name);

struct Comparison
{
    bool matches = false;
    // Why it does not match: the first differing pixel, or a missing or malformed reference.
    std::string message;
};

// Compares frame with the reference at referencePath (a .txt file). On a
// mismatch the actual frame is written beside it as .actual.txt and
// .actual.png; with UPDATE_GOLDEN_FRAMES=1 the reference is rewritten instead.
Comparison compare(std::vector<unsigned char> const& frame, std::string const& referencePath);

} // namespace GoldenFrame

// Checks the frame last drawn by the window against tests/golden/<name>.txt.
#define EXPECT_GOLDEN_FRAME(name)                                                                            \
    do {                                                                                                     \
        auto const golden_comparison =                                                                       \
            GoldenFrame::compare(GoldenFrame::currentFrame(), GoldenFrame::referencePath(name));             \
        EXPECT_TRUE(golden_comparison.matches) << golden_comparison.message;                                 \
    } while (false)
