// Checks the bytes of a BMP file before Windows, which trusts a bitmap's header, is allowed to see them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "logic/picture_geometry.h"

namespace corvel::gui {

constexpr std::size_t bitmap_headers_size = 54;

// The packed form of the file's bitmap: a 40-byte header, the colours and the pixels, all as long as the header
// implies. Nothing if the file is no bitmap or is too short.
std::optional<std::string> PackBitmapFile(std::string_view file);

// Whether a file that starts with these bytes is an uncompressed 24-bit bitmap of this size, so that a render can be
// continued in it. A width or height of -1 leaves the size unchecked.
bool CheckContinueBitmap(std::string_view file_start, Size size);

}  // namespace corvel::gui
