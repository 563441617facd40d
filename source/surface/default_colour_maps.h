// The colours that a pattern has when the scene gives it none.
#pragma once

#include "base/memory.h"
#include "surface/blend_map.h"
#include "surface/pattern.h"

namespace corvel {

// A new colour map; black to white for patterns without colours of their own.
Shared<Blend_Map> Default_Colour_Map(Pattern_Type type);

}  // namespace corvel
