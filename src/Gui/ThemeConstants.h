#pragma once

// The fixed geometry of the 128 x 64 panel.
namespace ThemeConstants {

constexpr int DISPLAY_WIDTH = 128;
constexpr int DISPLAY_HEIGHT = 64;

} // namespace ThemeConstants
