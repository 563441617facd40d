/*
 * Finds where a ray crosses an axis-aligned box by narrowing one depth range axis by axis, noting
 * the faces that set its ends. The face travels as the part number of the hit, from which the
 * normal and the UV coordinates are worked out later. While a box has no transform, moving and
 * scaling change its corners directly; once it has one, they go into the transform instead.
 * Corners are set through one helper, which keeps them ordered and the bounding box in step.
 */
#include "geometry/shapes/box.h"

#include <cmath>

#include "base/messages.h"
#include "geometry/shape_support.h"

namespace corvel {
namespace {

constexpr double min_depth = 1e-6;

// Faces crossed within this depth of each other are crossed at their common edge.
constexpr double tie_band = 1e-6;

// Relies on the order of BoxFace: None, then a low and a high face for each axis. Y and high give
// 1 + 2 + 1 = 4, which is HighY, and axis_of turns 4 back into (4 - 1) / 2 = 1.
constexpr BoxFace face_on(Axis axis, bool high) {
    return static_cast<BoxFace>(1 + 2 * axis + (high ? 1 : 0));
}

constexpr Axis axis_of(BoxFace face) {
    return static_cast<Axis>((static_cast<int>(face) - 1) / 2);
}

[[noreturn]] void report_unknown_face() {
    Report_Error("Unknown box side in Box_Normal().");
}

// The face whose axis has the larger direction component wins, and an exact draw keeps the holder.
// Y can only tie with X, so it compares with that directly; on Z an unset holder means the ray
// starts inside, and that is kept.
bool wins_tie(Axis axis, BoxFace holder, const Vector3& direction) {
    if (axis == Z && holder == BoxFace::None) return false;
    return std::abs(direction[axis == Y ? X : axis_of(holder)]) < std::abs(direction[axis]);
}

// Narrows the crossing to the slab between two opposite faces; false when nothing is left of it.
template <Axis axis>
bool cross_slab(BoxCrossing& crossing, const Vector3& origin, const Vector3& direction, const Vector3& corner1,
                const Vector3& corner2) {
    // A ray parallel to the slab is inside it for its whole length or not at all, and dividing by
    // its component would be meaningless.
    if (!(std::abs(direction[axis]) > epsilon)) return origin[axis] >= corner1[axis] && origin[axis] <= corner2[axis];

    // The first slab has no earlier face to tie with.
    constexpr double band = axis == X ? 0.0 : tie_band;
    const bool rising = direction[axis] > 0.0;

    // A rising ray leaves by the upper corner and enters by the lower. From -3 with component 2, a
    // slab from -1 to 1 is entered at 1 and left at 2.
    const double exit = ((rising ? corner2[axis] : corner1[axis]) - origin[axis]) / direction[axis];
    // The entry starts at 0, so this also rejects a box that lies behind the origin.
    if (exit < crossing.entry) return false;
    // In a tie only the face may change; the depth already held stays.
    if (exit <= crossing.exit - band) {
        crossing.exit = exit;
        crossing.exit_face = face_on(axis, rising);
    } else if (exit <= crossing.exit + band && wins_tie(axis, crossing.exit_face, direction)) {
        crossing.exit_face = face_on(axis, rising);
    }

    const double entry = ((rising ? corner1[axis] : corner2[axis]) - origin[axis]) / direction[axis];
    if (entry >= crossing.entry + band) {
        if (entry > crossing.exit) return false;
        crossing.entry = entry;
        crossing.entry_face = face_on(axis, !rising);
    } else if (entry >= crossing.entry - band && wins_tie(axis, crossing.entry_face, direction)) {
        crossing.entry_face = face_on(axis, !rising);
    }
    return true;
}

// The depths are pushed without rescaling, which is right only while the direction keeps the
// length that the change of space gives it.
bool All_Box_Intersections(const Box& box, const Ray& ray, IntersectionStack& hits) {
    Count_Test(TestRow::Box);
    const Vector3 direction = Direction_In_Shape_Space(ray, box);
    const auto crossing = Intersect_Box(To_Shape_Space(ray.origin, box), direction, box.corner1, box.corner2);
    if (!crossing) return false;

    bool found = crossing->entry > min_depth &&
                 Push_If_Unclipped(hits, box, ray, crossing->entry, static_cast<int>(crossing->entry_face));
    // The exit is offered even when the entry was accepted. It needs no depth check, since
    // Intersect_Box already refuses exits nearer than min_depth.
    found |= Push_If_Unclipped(hits, box, ray, crossing->exit, static_cast<int>(crossing->exit_face));
    if (found) Count_Success(TestRow::Box);
    return found;
}

bool Inside_Box(const Vector3& point, const Box& box) {
    return Unless_Inverted(box, Contains({box.corner1, box.corner2}, To_Shape_Space(point, box)));
}

Vector3 Box_Normal(const Box& box, const Intersection& hit) {
    const Vector3 normal = Box_Face_Normal(static_cast<BoxFace>(hit.part));
    return box.transform ? Scene_Normal(normal, box) : normal;
}

// The faces form an unfolded cube, four wide and three high, with the +z face at the crossing.
UVVector Box_UV_Coordinates(const Box& box, const Intersection& hit) {
    const Vector3 offset = To_Shape_Space(hit.point, box) - box.corner1;
    const Vector3 size = box.corner2 - box.corner1;
    Vector3 p;
    // Brings each coordinate to 0..1; an axis on which the box has no thickness gives 0 instead of
    // a division by zero.
    for (const Axis axis : all_axes) p[axis] = size[axis] > 0.0 ? offset[axis] / size[axis] : 0.0;

    // The side faces share the middle third and take a quarter of the width each. Neighbours agree
    // on their common edge: HighX at p.z = 1 and HighZ at p.x = 1 both give u = 0.5.
    const double middle_row = p.y / 3.0 + 1.0 / 3.0;
    const double second_column = p.x / 4.0 + 0.25;
    switch (static_cast<BoxFace>(hit.part)) {
        case BoxFace::LowX: return {p.z / 4.0, middle_row};
        case BoxFace::HighX: return {0.75 - p.z / 4.0, middle_row};
        case BoxFace::LowY: return {second_column, p.z / 3.0};
        case BoxFace::HighY: return {second_column, 1.0 - p.z / 3.0};
        case BoxFace::LowZ: return {1.0 - p.x / 4.0, middle_row};
        case BoxFace::HighZ: return {second_column, middle_row};
        case BoxFace::None: break;
    }
    report_unknown_face();
}

void Compute_Box_BBox(Box& box) {
    Set_Local_BBox(box, {box.corner1, box.corner2});
}

// Sorting again matters after a negative scale: corners at -1 and 2 scaled by -1 become 1 and -2,
// and the slab test needs the lower one first.
void set_corners(Box& box, Vector3 a, Vector3 b) {
    box.corner1 = Min(a, b);
    box.corner2 = Max(a, b);
    Compute_Box_BBox(box);
}

void Transform_Box(Box& box, const Transform& transform) {
    Transform_Shape<Compute_Box_BBox>(box, transform);
}

void Translate_Box(Box& box, const Vector3& offset, const Transform& translation) {
    // The corners of a transformed box are in its own space, so a scene offset cannot simply be
    // added to them.
    if (box.transform) return Transform_Box(box, translation);
    set_corners(box, box.corner1 + offset, box.corner2 + offset);
}

void Scale_Box(Box& box, const Vector3& factors, const Transform& scaling) {
    if (box.transform) return Transform_Box(box, scaling);
    set_corners(box, box.corner1 * factors, box.corner2 * factors);
}

constexpr ShapeMethods<Box> box_methods{
    .all_intersections = All_Box_Intersections,
    .inside = Inside_Box,
    .normal = Box_Normal,
    .uv_coordinates = Box_UV_Coordinates,
    .translate = Translate_Box,
    .scale = Scale_Box,
    .transform = Transform_Box,
};

}  // namespace

constinit const ObjectMethods BoxMethods = Make_Methods<box_methods>();

Owned<Box> Create_Box(const Vector3& a, const Vector3& b) {
    Owned<Box> box = Create_Shape<Box>("box", BoxMethods);
    set_corners(*box, a, b);
    return box;
}

Vector3 Box_Face_Normal(BoxFace face) {
    // This has to come first, as axis_of would turn None into the x axis.
    if (face == BoxFace::None) report_unknown_face();
    Vector3 normal;
    normal[axis_of(face)] = face == face_on(axis_of(face), true) ? 1.0 : -1.0;
    return normal;
}

std::optional<BoxCrossing> Intersect_Box(const Vector3& origin, const Vector3& direction, const Vector3& corner1,
                                         const Vector3& corner2) {
    BoxCrossing crossing;
    // The order of the axes is fixed by the tie rules, which expect X to come first and Y to meet
    // only X. The first slab that is missed ends the test.
    const bool is_hit = cross_slab<X>(crossing, origin, direction, corner1, corner2) &&
                        cross_slab<Y>(crossing, origin, direction, corner1, corner2) &&
                        cross_slab<Z>(crossing, origin, direction, corner1, corner2);
    if (!is_hit || crossing.exit < min_depth) return std::nullopt;
    return crossing;
}

}  // namespace corvel
