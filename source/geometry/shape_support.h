// What all shapes share, so that a shape's own file holds its mathematics and little else: the making of its methods
// table, the usual operations, the ray in the shape's own space and the pushing of hits.
#pragma once

#include "base/statistics.h"
#include "geometry/object.h"
#include "math/numeric.h"

namespace corvel {

template <typename Shape>
Owned<Shape> Create_Shape(const BlockLabel& label, const ObjectMethods& methods, Flags<ObjectType> type = {}) {
    Owned<Shape> shape = Make_Owned<Shape>(label);
    shape->methods = &methods;
    shape->type = type;
    return shape;
}

template <typename Shape>
bool No_Inside(const Vector3&, const Shape&) {
    return false;
}

template <typename Shape>
Vector3 Hit_Normal(const Shape&, const Intersection& hit) {
    return hit.normal;
}

template <typename Shape>
Vector3 Flat_Normal(const Shape& shape, const Intersection&) {
    return shape.normal;
}

template <typename Shape>
UVVector Default_UV_Coordinates(const Shape&, const Intersection& hit) {
    return {hit.point.x, hit.point.y};
}

template <typename Shape>
ObjectPtr Copy_Shape(const Shape& shape) {
    return Make_Owned<Shape>(Mem_Label(&shape), shape);
}

// Composes a transform into the shape's own, which is made if there is none yet.
inline void Append_Shape_Transform(SceneObject& shape, const Transform& transform) {
    if (!shape.transform) shape.transform = Make_Cloned<Transform>("transform");
    Compose_Transforms(*shape.transform, transform);
}

// The usual way to move a shape: `.transform = Transform_Shape<Compute_Torus_BBox>`.
template <auto compute_bbox, typename Shape>
void Transform_Shape(Shape& shape, const Transform& transform) {
    Append_Shape_Transform(shape, transform);
    compute_bbox(shape);
}

template <typename Shape>
void Invert_Solid(Shape& shape) {
    shape.flags.toggle(ObjectFlag::Inverse);
}

template <typename Shape>
void No_Invert(Shape&) {}

// A shape's operations, typed for that shape. Without a translate, rotate or scale of its own, `transform` serves.
template <typename Shape>
struct ShapeMethods {
    using ShapeType = Shape;
    using Move = void (*)(Shape&, const Vector3&, const Transform&);

    bool (*all_intersections)(const Shape&, const Ray&, IntersectionStack&);
    bool (*inside)(const Vector3&, const Shape&) = No_Inside<Shape>;
    Vector3 (*normal)(const Shape&, const Intersection&) = Hit_Normal<Shape>;
    UVVector (*uv_coordinates)(const Shape&, const Intersection&) = Default_UV_Coordinates<Shape>;
    ObjectPtr (*copy)(const Shape&) = Copy_Shape<Shape>;
    Move translate = nullptr;
    Move rotate = nullptr;
    Move scale = nullptr;
    void (*transform)(Shape&, const Transform&);
    void (*invert)(Shape&) = Invert_Solid<Shape>;
};

template <typename Shape>
void Move_Shape(const ShapeMethods<Shape>& typed, typename ShapeMethods<Shape>::Move own_move, SceneObject& object,
                const Vector3& vector, const Transform& transform) {
    auto& shape = static_cast<Shape&>(object);
    own_move ? own_move(shape, vector, transform) : typed.transform(shape, transform);
}

// The table for a shape's typed operations. This is the one place where an object is cast down to its kind.
template <const auto& typed>
constexpr ObjectMethods Make_Methods() {
    using Shape = typename std::remove_cvref_t<decltype(typed)>::ShapeType;
    return {
        [](const SceneObject& object, const Ray& ray, IntersectionStack& hits) {
            return typed.all_intersections(static_cast<const Shape&>(object), ray, hits);
        },
        [](const Vector3& point, const SceneObject& object) {
            return typed.inside(point, static_cast<const Shape&>(object));
        },
        [](const SceneObject& object, const Intersection& hit) {
            return typed.normal(static_cast<const Shape&>(object), hit);
        },
        [](const SceneObject& object, const Intersection& hit) {
            return typed.uv_coordinates(static_cast<const Shape&>(object), hit);
        },
        [](const SceneObject& object) { return typed.copy(static_cast<const Shape&>(object)); },
        [](SceneObject& object, const Vector3& v, const Transform& t) {
            Move_Shape(typed, typed.translate, object, v, t);
        },
        [](SceneObject& object, const Vector3& v, const Transform& t) {
            Move_Shape(typed, typed.rotate, object, v, t);
        },
        [](SceneObject& object, const Vector3& v, const Transform& t) { Move_Shape(typed, typed.scale, object, v, t); },
        [](SceneObject& object, const Transform& transform) {
            typed.transform(static_cast<Shape&>(object), transform);
        },
        [](SceneObject& object) { typed.invert(static_cast<Shape&>(object)); },
        [](SceneObject* object) { BlockDeleter{}(static_cast<Shape*>(object)); },
    };
}

// Gives the object the box of an extent in its own space.
inline void Set_Local_BBox(SceneObject& shape, const Extent& local) {
    shape.bbox = Make_BBox(local);
    if (shape.transform) Recompute_BBox(shape.bbox, *shape.transform);
}

// Turns "the point is in the solid" into the answer of an Inside operation.
inline bool Unless_Inverted(const SceneObject& shape, bool in_solid) {
    return in_solid != shape.flags.has(ObjectFlag::Inverse);
}

// A ray in a shape's own space, with a direction of unit length.
struct LocalRay {
    Vector3 origin;
    Vector3 direction;
    double stretch = 1.0;  // local distance per unit of the scene ray's depth

    Vector3 at(double distance) const { return origin + distance * direction; }
    double depth(double distance) const { return distance / stretch; }
};

inline LocalRay To_Shape_Space(const Ray& ray, const Transform& transform) {
    const Vector3 direction = Inverse_Transform_Direction(ray.direction, transform);
    const double stretch = Length(direction);
    return {Inverse_Transform_Point(ray.origin, transform), direction / stretch, stretch};
}

// These four allow a shape without a transform.
inline LocalRay To_Shape_Space(const Ray& ray, const SceneObject& shape) {
    return shape.transform ? To_Shape_Space(ray, *shape.transform) : LocalRay{ray.origin, ray.direction};
}

inline Vector3 To_Shape_Space(const Vector3& point, const SceneObject& shape) {
    return shape.transform ? Inverse_Transform_Point(point, *shape.transform) : point;
}

// Not normalised, so that depths along it stay those of the scene's ray.
inline Vector3 Direction_In_Shape_Space(const Ray& ray, const SceneObject& shape) {
    return shape.transform ? Inverse_Transform_Direction(ray.direction, *shape.transform) : ray.direction;
}

inline Vector3 Scene_Normal(const Vector3& local_normal, const SceneObject& shape) {
    return Normalised_Or(shape.transform ? Transform_Normal(local_normal, *shape.transform) : local_normal, {0, 1, 0});
}

// The u coordinate of a shape that turns about the y axis: from 0 at +x, by way of +z, to 1.
inline double Turn_About_Y_Axis(const Vector3& point) {
    const double radius_squared = Square(point.x) + Square(point.z);
    if (radius_squared <= epsilon) return 0.0;
    const double angle = Safe_Acos(point.x / std::sqrt(radius_squared));
    return (point.z < 0.0 ? two_pi - angle : angle) / two_pi;
}

inline Intersection Make_Hit(const SceneObject& shape, double depth, const Vector3& point) {
    return {.depth = depth, .point = point, .uv = {point.x, point.y}, .object = &shape};
}

// Says whether the hit passed its shape's clips.
inline bool Push_If_Unclipped(IntersectionStack& hits, const Intersection& hit) {
    if (!hit.object->clips.empty() && !Point_Inside_Clips(hit.point, hit.object->clips)) return false;
    Push_Intersection(hits, hit);
    return true;
}

inline bool Push_If_Unclipped(IntersectionStack& hits, const SceneObject& shape, const Ray& ray, double depth,
                              int part = 0) {
    Intersection hit = Make_Hit(shape, depth, ray.at(depth));
    hit.part = part;
    return Push_If_Unclipped(hits, hit);
}

}  // namespace corvel
