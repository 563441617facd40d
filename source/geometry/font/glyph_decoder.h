// Decodes the simple and composite glyph descriptions of a font's `glyf` table.
#pragma once

#include "geometry/font/font_file.h"
#include "geometry/font/glyph_outline.h"

namespace corvel {

// `code` is the character that asks for the glyph; it only appears in warnings.
GlyphOutline MakeGlyphOutline(const FontFileInfo& font, int glyph_index, char16_t code);

}  // namespace corvel
