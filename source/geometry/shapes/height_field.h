// The height field: a landscape of triangles over a grid of heights from a picture. Its own space is that of the grid;
// its transform starts as the scaling that fits the grid into the unit cube.
#pragma once

#include "geometry/object.h"
#include "geometry/shapes/height_grid.h"
#include "image/image.h"

namespace corvel {

struct HeightField : SceneObject {
    Extent box;  // in the grid's space; there is no surface below its floor, the water level
    Shared<const HeightFieldData> data;
};

extern const ObjectMethods HFieldMethods;

// The field can take its modifiers at once, but is complete only after Compute_HField with the same picture.
// `water_level` is a fraction of the full height. A picture of fewer than 2 x 2 pixels is a fatal error.
Owned<HeightField> Create_HField(const Image& image, bool smooth, double water_level);
void Compute_HField(HeightField& field, const Image& image);

}  // namespace corvel
