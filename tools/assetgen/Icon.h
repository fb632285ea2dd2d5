// The desktop icon: a ball falling into the vortex, drawn with the game's own art routines at
// each size a desktop looks for.
#pragma once
#include <string>

namespace assetgen {

// The hicolor sizes, in pixels.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The window's own large and small icon, as app/WindowIcons.h declares them.
constexpr int kWindowIconSizes[] = {32, 16};

// Draws the icon size x size and writes it as a PNG; false when the file cannot be written.
bool WriteIcon(int size, const std::string& path);

// Writes the C++ source of the window's own icons, drawn as the desktop icon is; false when the
// file cannot be written.
bool WriteWindowIcons(const std::string& path);

}  // namespace assetgen
