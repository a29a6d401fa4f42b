#pragma once

#include <string>
#include <vector>

// Reads the window's canvas the way the panel shows it (a byte above 128 is lit).
namespace CanvasProbe {

// The lit pixels as "x,y" texts, row by row.
std::vector<std::string> litPixels();
// Pixels from..to (inclusive) of a row as text art, '#' lit and '.' dark.
std::string row(int y, int from = 0, int to = 127);
// Pixels from..to (inclusive) of a column as text art, top to bottom.
std::string column(int x, int from = 0, int to = 63);

} // namespace CanvasProbe
