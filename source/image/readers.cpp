/*
 * Dispatches a picture to the reader for its format; the file type is recorded first, and a type
 * without a reader is a fatal error.
 */
#include "image/readers.h"

#include "base/messages.h"

namespace corvel {

void Load_Image(Image& image, ImageFileType type, const std::string& name) {
    image.file_type = type;
    switch (type) {
        case IMG_GIF: return Load_GIF_Image(image, name);
        case IMG_SYS: return Load_BMP_Image(image, name);
        case IMG_IFF: return Load_IFF_Image(image, name);
        case IMG_TGA: return Load_Targa_Image(image, name);
        case IMG_PGM: return Load_PGM_Image(image, name);
        case IMG_PPM: return Load_PPM_Image(image, name);
        case IMG_PNG: return Load_PNG_Image(image, name);
        case IMG_JPEG: return Load_JPEG_Image(image, name);
        case IMG_TIFF: return Load_TIFF_Image(image, name);
        case IMG_POT:
            Load_GIF_Image(image, name);
            // Only the width changes, so the pixels stay as the GIF reader stored them; an odd
            // width of 641 becomes 320.
            image.width /= 2;
            return;
        default: Report_Error("Default image type not supported for current output type");
    }
}

}  // namespace corvel
