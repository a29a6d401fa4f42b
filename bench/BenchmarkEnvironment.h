#pragma once

class GuiWindow;
class MockService;

// All benchmarks run in one process and share its singletons: one scratch
// framebuffer and one device tree below /tmp.
namespace BenchmarkEnvironment {

// The window, drawing into a scratch framebuffer file.
GuiWindow* window();
// Links the host's fonts into the device tree and registers them, once.
void registerFonts();
// Links the pictures that the build drew into the device tree, once.
void installPictures();
// One private bus for the whole run, with a double that owns the printer,
// system, network, material, NFC and beeper service names; benchmarks add
// what they need to it. Started before the program's first bus call, so the
// machine's own buses are never used.
MockService& services();

} // namespace BenchmarkEnvironment
