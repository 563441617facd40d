// Solid letters. A line of text is a union with one TextObject for each character: the glyph's outline in the local
// xy plane, drawn out along z from 0 to the thickness.
#pragma once

#include <string>
#include <string_view>

#include "geometry/csg.h"
#include "geometry/font/glyph_outline.h"
#include "geometry/object.h"

namespace corvel {

struct TextObject : SceneObject {
    Shared<const GlyphOutline> glyph;
    double thickness = 1.0;
};

extern const ObjectMethods TextMethods;

// Fills an empty union. `offset` is added to the font's own spacing after every character; its z has no effect.
void Build_Text_Glyphs(Csg& text, const std::string& font_name, std::u16string_view string, double thickness,
                       const Vector3& offset);

}  // namespace corvel
