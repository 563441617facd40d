// The transformation syntax that objects, textures, cameras and declarations share.
#pragma once

#include <optional>

#include "language/token_id.h"
#include "math/transform.h"

namespace corvel {

struct SceneObject;

// A transform that remembers how it was written, since many shapes have a cheaper way to take the simple kinds.
struct Transformation : Transform {
    TokenId keyword = TokenId::Transform;
    Vector3 vector;  // of a translate, rotate or scale
};

// Reads a `translate`, `rotate`, `scale`, `matrix` or `transform` if one comes next.
std::optional<Transformation> Accept_Transformation();

void Apply_Transformation(SceneObject& object, const Transformation& transformation);

// These start after their keyword.
Matrix4 Parse_Matrix_Values();
Transform Parse_Transform();  // an identifier or a block
Transform Parse_Transform_Statement();

}  // namespace corvel
