/*
 * Picks the opener for an output picture by its format and hands it the request. The default row
 * methods end in a fatal error, so a format overrides just the direction it supports.
 */
#include "image/image_file.h"

#include "base/messages.h"
#include "image/picture_output.h"

namespace corvel {

void ImageFile::Write_Line(std::span<const Colour>) {
    Report_Error("Cannot access output image file.");
}

RowResult ImageFile::Read_Line(std::span<Colour>) {
    Report_Error("Cannot access output image file.");
}

std::unique_ptr<ImageFile> Open_Image_File(ImageFileType format, const std::string& path, int width, int height,
                                           ImageFileMode mode, int line) {
    const ImageFileRequest request{path, width, height, mode, line};
    switch (format) {
        case IMG_PPM: return Open_PPM_File(request);
        case IMG_TGA: return Open_Targa_File(request);
        case IMG_PNG: return Open_PNG_File(request);
        case IMG_JPEG: return Open_JPEG_File(request);
        case IMG_SYS: return Open_BMP_File(request);
        // A format without an opener gives null, the same result as a file that cannot be opened.
        default: return nullptr;
    }
}

}  // namespace corvel
