// What becomes of a rectangle that the user has dragged over the picture.
#pragma once

#include "logic/picture_geometry.h"

namespace corvel::gui {

enum class RegionUse { RenderNow, AppendToCommandLine };

// The corners are pixels of the display. The user is asked before anything changes.
void OfferRegion(Point from, Point to, RegionUse use);

}  // namespace corvel::gui
