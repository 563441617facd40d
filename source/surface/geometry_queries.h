// The little that patterns need to know about hits and objects. The geometry supplies the definitions.
#pragma once

#include "math/vector.h"

namespace corvel {

struct Intersection;
struct SceneObject;

const Vector3& Perturbed_Normal_Of(const Intersection& hit);
void Set_Perturbed_Normal(Intersection& hit, const Vector3& normal);

// The surface's own coordinates at the hit, as the point (u, v, 0).
Vector3 UV_Point_Of(const Intersection& hit);

bool Pattern_Object_Contains(const SceneObject& object, const Vector3& point);

}  // namespace corvel
