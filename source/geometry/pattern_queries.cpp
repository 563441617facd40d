#include "geometry/object.h"
#include "surface/geometry_queries.h"

namespace corvel {

const Vector3& Perturbed_Normal_Of(const Intersection& hit) {
    return hit.normal;
}

void Set_Perturbed_Normal(Intersection& hit, const Vector3& normal) {
    hit.normal = normal;
}

// The far end of a ray that hit nothing has no object.
Vector3 UV_Point_Of(const Intersection& hit) {
    const UVVector uv = hit.object ? Surface_UV(hit) : UVVector{};
    return {uv.u, uv.v, 0.0};
}

bool Pattern_Object_Contains(const SceneObject& object, const Vector3& point) {
    return Inside_Scene_Object(point, object);
}

}  // namespace corvel
