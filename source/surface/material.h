// A material lets a scene declare an object's textures and interior together. Any of them may be null.
#pragma once

#include "base/memory.h"
#include "surface/interior.h"
#include "surface/texture.h"

namespace corvel {

struct Material {
    Shared<Texture> texture;
    Shared<Interior> interior;
    Shared<Texture> interior_texture;
};

}  // namespace corvel
