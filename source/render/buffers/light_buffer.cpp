/*
 * Projects the scene onto six faces around each eligible light, and later finds the spot on them
 * that a shadow ray belongs to. Make_Light_Buffers builds a projected tree for each face and a
 * grid from that tree's items; the light keeps only an index into light_buffers. Rays and objects
 * both pass through to_face and to_screen, so that a ray's place and the rectangles share one
 * coordinate system.
 */
#include "render/buffers/light_buffer.h"

#include <cmath>

#include "base/messages.h"
#include "geometry/shapes/triangle.h"
#include "math/numeric.h"
#include "options/render_options.h"
#include "render/buffers/pyramid.h"
#include "scene/frame.h"

namespace corvel {
namespace {

constexpr int face_count = 6;     // +x, -x, +y, -y, +z, -z
constexpr int face_edge = 32000;  // a face's screen runs from minus this to plus this
constexpr int rect_margin = 2;    // makes up for the truncation to integers

constexpr ScreenRect whole_face{-face_edge, -face_edge, face_edge, face_edge};

using LightBuffer = std::array<LightBufferFace, face_count>;
Array<LightBuffer> light_buffers;

// An offset from the light in the pyramid space of one face.
Vector3 to_face(const Vector3& offset, int face) {
    const double sign = face % 2 == 0 ? 1.0 : -1.0;
    switch (face / 2) {
        case X: return {offset.y, offset.z, sign * offset.x};
        case Y: return {offset.x, offset.z, sign * offset.y};
        default: return {offset.x, offset.y, sign * offset.z};
    }
}

// Ties go to the earlier axis. With the longest component as z, the other two divided by it lie
// within -1 and 1.
int face_towards(const Vector3& offset) {
    const Vector3 size = Abs(offset);
    const Axis axis = size.x >= size.y && size.x >= size.z ? X : size.y >= size.z ? Y : Z;
    return 2 * axis + (offset[axis] > 0.0 ? 0 : 1);
}

int to_screen(double coordinate) {
    return Saturate_To_Int(std::clamp(coordinate, -1.0, 1.0) * face_edge);
}

struct Face {
    Vector3 centre;
    int number;

    Vector3 view(const Vector3& point) const { return to_face(point - centre, number); }
    // Faces with odd numbers turn their axis round, so lower and upper trade places: z from 2 to 5
    // becomes -2 and -5. Min and Max restore the order.
    Extent view(const Extent& box) const {
        const Vector3 a = view(box.lower);
        const Vector3 b = view(box.upper);
        return {Min(a, b), Max(a, b)};
    }
};

// The box is in pyramid space.
bool bbox_invisible(const Extent& box) {
    // The pyramid is widest at the box's far end, so a box that lies beyond a side even there is
    // beyond it everywhere. The test is coarse and may keep a box that is not seen.
    const double reach = box.upper.z;
    return reach <= 0.0 || box.lower.x > reach || -box.upper.x > reach || box.lower.y > reach || -box.upper.y > reach;
}

// A box in pyramid space has its sides along the axes, so in front of the light its outline lies on the near or far
// face.
std::optional<ScreenWindow> Project_Light_Box(const Extent& box) {
    // A box that reaches back to the light's plane cannot simply be divided by z, so Project_Box
    // cuts it to the pyramid first.
    if (box.lower.z <= epsilon) return Project_Box(Corners(box));
    // Which end gives the extreme depends on the sign: with z from 2 to 4, a lower x of 1 gives
    // 0.25 at the far end, but -1 gives -0.5 at the near end.
    const Vector3 lower = Min(box.lower / box.lower.z, box.lower / box.upper.z);
    const Vector3 upper = Max(box.upper / box.lower.z, box.upper / box.upper.z);
    return ScreenWindow{{lower.x, lower.y}, {upper.x, upper.y}};
}

std::optional<ScreenWindow> window_of(const SceneObject& object, const Extent& box, const Face& face) {
    if (!Is_Triangle(object)) return Project_Light_Box(face.view(box));
    const auto& [a, b, c] = static_cast<const Triangle&>(object).points;
    return Project_Triangle({face.view(a), face.view(b), face.view(c)});
}

// The rectangle that an object covers on the part `limit` of a face.
ScreenRect calc_points(const SceneObject& object, const Extent& box, const Face& face, const ScreenRect& limit) {
    if (object.flags.has(ObjectFlag::Infinite)) return limit;
    const std::optional<ScreenWindow> window = window_of(object, box, face);
    if (!window) return {};
    const ScreenRect rect = Overlap(limit, {to_screen(window->lower.u), to_screen(window->lower.v),
                                            to_screen(window->upper.u), to_screen(window->upper.v)});
    // Emptiness is tested before growing, since the margin would turn left 5, right 3 into a real
    // rectangle. The margin may pass the limit by 2, and 32002 still fits the 16 bits of a
    // FaceEntry.
    return rect.empty() ? ScreenRect{} : Grown(rect, rect_margin);
}

ProjectedTree project_onto_face(const LightSource& light, const Face& face) {
    // What a projected_through object does not cover gets no light anyway.
    const SceneObject* opening = light.projected_through.get();
    const ScreenRect lit = opening ? calc_points(*opening, Extent_Of(opening->bbox), face, whole_face) : whole_face;
    if (lit.empty()) return {};

    return Project_Scene_Tree({
        .may_see = [&](const Extent& box) { return !bbox_invisible(face.view(box)); },
        .rect_of =
            [&](const SceneObject& object, const Extent& box) {
                return object.flags.has(ObjectFlag::NoShadow) ? ScreenRect{} : calc_points(object, box, face, lit);
            },
    });
}

Array<FaceEntry> list_objects(const ProjectedTree& tree, const Face& face) {
    Array<FaceEntry> entries;
    for (const ProjectedNode& node : tree.nodes) {
        for (unsigned rest = node.items; rest != 0; rest &= rest - 1) {
            const int lane = std::countr_zero(rest);
            const auto narrow = [&](Int4 bounds) { return static_cast<std::int16_t>(bounds[lane]); };
            // Source and lane lead back to the box in the bounding tree. Its lower z is the
            // nearest that the object can be, which may_shade compares with the ray's distance.
            const Extent box = face.view(Child_Extent(scene_tree.tree.nodes[node.source], lane));
            entries.push_back({narrow(node.left), narrow(node.top), narrow(node.right), narrow(node.bottom),
                               static_cast<float>(box.lower.z), Item_Of(node.children[lane])});
        }
    }
    return entries;
}

LightBufferFace make_face(const LightSource& light, const Face& face) {
    ProjectedTree tree = project_onto_face(light, face);
    FaceGrid grid(list_objects(tree, face));
    return {std::move(tree), std::move(grid)};
}

}  // namespace

void Make_Light_Buffers() {
    if (!options.light_buffer || !options.quality_flags.shadows || !scene_tree.built) return;

    Status_Printf("\nCreating light buffers");
    for (LightSource* light : frame.light_list) {
        if (light->area_light || light->light_type == LightType::Shadowless || light->parallel) continue;
        Status_Printf(".");
        if (light->light_type == LightType::Cylinder) continue;

        LightBuffer& buffer = light_buffers.emplace_back();
        for (int face = 0; face < face_count; ++face) buffer[face] = make_face(*light, {light->centre, face});
        light->buffer_index = light_buffers.size() - 1;
    }
}

void Destroy_Light_Buffers() {
    light_buffers = Array<LightBuffer>{};
}

// The light must have a buffer, and the result refers into light_buffers, so it must not outlive
// them. An offset of (1, -4, 2) falls on face 3, is seen there as (1, 2, 4), and gives u 8000 and
// v 16000 at distance 4.
LightBufferPlace Place_In_Light_Buffer(const LightSource& light, const Ray& ray) {
    const Vector3 offset = ray.origin - light.centre;
    const int face = face_towards(offset);
    const Vector3 seen = to_face(offset, face);
    return {light_buffers[*light.buffer_index][face], to_screen(seen.x / seen.z), to_screen(seen.y / seen.z),
            static_cast<float>(seen.z)};
}

}  // namespace corvel
