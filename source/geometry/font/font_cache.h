// The fonts of the current frame. Each is read once, however many text objects use it.
#pragma once

#include <string>

#include "geometry/font/font_file.h"

namespace corvel {

// Looks along the library paths. The character set in force at a font's first use chooses its character map.
FontFileInfo& Open_Font_File(const std::string& name);

// Text objects keep the outlines they use.
void Free_Font_Files();

}  // namespace corvel
