// The depth at which renders are shown, the palette that goes with 8 bits, and bitmaps made to suit the screen.
#pragma once

#include <array>
#include <string_view>

#include "logic/display_bitmap.h"
#include "platform/gdi.h"

namespace corvel::gui {

// Follows the screen and the Force 8 Bit Display setting, and makes the render palette anew.
void ChooseDisplayDepth();
DisplayDepth CurrentDisplayDepth();
const char* DisplayDepthMessage();

// Null at full colour.
HPALETTE RenderPalette();
const std::array<RGBQUAD, palette_size>& RenderColourTable();

// Pushes other programs' colours out of the screen's palette, so that ours land where they are expected.
void FlushSystemPalette();

// Answers WM_QUERYNEWPALETTE and WM_PALETTECHANGED. Returns whether the window had to be repainted.
bool RealiseForWindow(HWND window, HPALETTE palette, UINT message, WPARAM wparam);

struct Picture {
    GdiObject<HPALETTE> palette;  // only if it was made with its own
    GdiObject<HBITMAP> bitmap;    // null if it could not be made
    Size size;
};

// The bytes are trusted: they come from a resource or from PackBitmapFile.
Picture BitmapFromPackedDIB(std::string_view packed, HPALETTE palette);
// With a palette of the picture's own colours, where the screen needs one.
Picture BitmapFromDIB(std::string_view packed);

}  // namespace corvel::gui
