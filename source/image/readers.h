// One reader for each picture format. A reader finds the file along the library paths and fills the Image's size and
// pixels, heeding IMG_GAMMA and IMG_KEEP16 in its flags. Every failure is a fatal error.
#pragma once

#include <string>

#include "image/image.h"

namespace corvel {

// Sets the Image's file type and calls that format's reader; the width of an IMG_POT picture is halved here.
void Load_Image(Image& image, ImageFileType type, const std::string& name);

void Load_BMP_Image(Image& image, const std::string& name);
void Load_GIF_Image(Image& image, const std::string& name);
void Load_IFF_Image(Image& image, const std::string& name);
void Load_JPEG_Image(Image& image, const std::string& name);
void Load_PGM_Image(Image& image, const std::string& name);
void Load_PNG_Image(Image& image, const std::string& name);
void Load_PPM_Image(Image& image, const std::string& name);
void Load_Targa_Image(Image& image, const std::string& name);
void Load_TIFF_Image(Image& image, const std::string& name);

}  // namespace corvel
