// The `camera` block, in both its grammars.
#pragma once

#include "scene/camera.h"

namespace corvel {

// Reads the braces and their contents, which modify the camera or, starting with an identifier, replace it.
void Parse_Camera_Statement(Camera& camera);

}  // namespace corvel
