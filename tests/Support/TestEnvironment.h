#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every test process gets a fresh fake device tree: DISPLAY_SYSROOT points at
// a temporary folder and FRAME_BUFFER_DEVICE at an 8192-byte file in it, and
// DBUS_SYSTEM_BUS_ADDRESS at a socket that does not exist. The tree has an
// empty /dev/input.
namespace TestEnvironment {

std::string sysroot();
std::string frameBufferPath();
// The host path of a device path below the fake device tree.
std::string hostPath(std::string const& devicePath);

// Creates the file (and its folders) below the fake device tree.
void writeFile(std::string const& devicePath, std::string const& contents);
std::string readFile(std::string const& devicePath);
// The packed 1024-byte frame that the window last wrote.
std::vector<unsigned char> readFrame();

// Puts the host's X11 misc fonts (the program's fonts) into the fake tree.
void installFonts();
// Puts the pictures that the build drew from resources/ into the fake tree.
void installResources();
// Puts the catalogues that the build compiled from po/ into the fake tree.
void installCatalogues();
// Compiles a catalogue with msgfmt from the text of a .po file into the fake
// tree, where the program looks for the language's catalogue.
void writeCatalogue(std::string const& language, std::string const& po);

} // namespace TestEnvironment
