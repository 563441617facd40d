// Colour maps, the other value-indexed maps, and the item lists of patterns such as `checker`.
#pragma once

#include "base/memory.h"
#include "surface/blend_map.h"
#include "surface/pattern.h"

namespace corvel {

// These two read the braces. In the map of an average, an entry may leave out its weight.
Shared<Blend_Map> Read_Colour_Map();
Shared<Blend_Map> Read_Blend_Map(Blend_Map_Type type, Pattern_Type pattern = Pattern_Type::None);

// The items after `checker`, `brick`, `hexagon` or `object`. Null when a list of normals has none.
Shared<Blend_Map> Read_Blend_List(Pattern_Type pattern, Blend_Map_Type type);

// A map whose only entry is the rest of the current block.
Shared<Blend_Map> Read_Single_Entry_Map(Blend_Map_Type type);

}  // namespace corvel
