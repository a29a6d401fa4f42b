#pragma once

class GuiWindow;

// All benchmarks run in one process and share its singletons: one scratch
// framebuffer and one device tree below /tmp.
namespace BenchmarkEnvironment {

// The window, drawing into a scratch framebuffer file.
GuiWindow* window();
// Links the host's fonts into the device tree and registers them, once.
void registerFonts();

} // namespace BenchmarkEnvironment
