// The window's own icons, the desktop icon drawn large and small: 0xAARRGGBB, top row first.
// Their source is written by the asset generator at build time.
#pragma once
#include <cstdint>

extern const uint32_t kWindowIconLarge[32 * 32];
extern const uint32_t kWindowIconSmall[16 * 16];
