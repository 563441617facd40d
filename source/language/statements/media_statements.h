// The statements that describe what fills a solid: `interior`, `media` and `density`.
#pragma once

#include "base/memory.h"
#include "surface/interior.h"
#include "surface/media.h"

namespace corvel {

// Reads the braces. A null interior is created.
void Parse_Interior_Statement(Shared<Interior>& interior);

// Reads the braces. The caller puts the medium at the front of its list.
Media Parse_Media_Statement();

// The inside of `density {}`.
Pigment Parse_Density_Body();

}  // namespace corvel
