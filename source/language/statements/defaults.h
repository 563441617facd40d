// The camera and the texture that statements start from, and the `default` statement that changes them.
#pragma once

#include "base/memory.h"

namespace corvel {

struct Camera;
struct Texture;

// Both exist only while a scene is parsed. The texture is plain, has one layer, a pigment and a finish; its normal
// may be absent.
const Camera& Default_Camera();
const Shared<Texture>& Default_Texture();

bool Inside_Default_Statement();

void Parse_Default_Statement();

void Create_Defaults();
void Release_Defaults();

}  // namespace corvel
