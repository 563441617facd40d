// Pictures in a scene: the file or function that supplies one, and the statements that put it on a surface.
#pragma once

#include "base/flags.h"
#include "base/memory.h"
#include "image/image.h"
#include "surface/normal.h"
#include "surface/pigment.h"

namespace corvel {

constexpr Flags<ImageFileType> common_image_formats{IMG_GIF, IMG_SYS, IMG_TGA,  IMG_PGM,
                                                    IMG_PPM, IMG_PNG, IMG_JPEG, IMG_TIFF};
constexpr auto height_field_formats = common_image_formats | IMG_POT | IMG_KEEP16;
constexpr auto image_map_formats = common_image_formats | IMG_IFF | IMG_OLD_STYLE | IMG_GAMMA;
constexpr auto material_map_formats = common_image_formats | IMG_IFF | IMG_OLD_STYLE | IMG_MATERIAL;

// A format and a file name, a file name alone, or a function with the size at which to sample it.
Shared<Image> Parse_Image_File_Spec(Flags<ImageFileType> allowed);

// Reads `interpolate`, `map_type`, `once`, `offset` or `repeat`; false, with nothing read, when none comes next.
bool Parse_Image_Placement(Image& image);

// These read the braces.
void Parse_Image_Map_Body(Pigment& pigment);
void Parse_Bump_Map_Body(TNormal& normal);
void Parse_Image_Pattern_Body(TPattern& pattern);

}  // namespace corvel
