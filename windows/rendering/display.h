// The picture that the engine plots into. The render thread writes its pixels and marks the rows it has changed; the
// GUI thread paints from it without a lock, so a paint may show a row half done. The bitmap itself is made and
// destroyed only by the GUI thread, while the render thread waits or does not exist.
#pragma once

#include <windows.h>

#include <optional>

#include "logic/display_bitmap.h"

namespace corvel::gui {

struct Display {
    // As the engine asked for it.
    Size size;
    bool stereo = false;

    std::optional<DisplayBitmap> bitmap;
};

inline Display display;

// Answers MSG_DISPLAY_INIT with 0 when the display is ready.
LRESULT ServeDisplayRequest();

// Returns false when there is no memory for it.
bool CreateDisplayBitmap(DisplayDepth depth);

struct RowSpan {
    int first;
    int last;
};

// The rows changed since the last call.
std::optional<RowSpan> TakeChangedRows();

}  // namespace corvel::gui
