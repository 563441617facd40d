// Light buffers speed up shadow rays. A cube is imagined around each ordinary light and the scene projected onto its
// six faces; a shadow ray then tests only the objects that cover the place where it leaves the cube.
#pragma once

#include "geometry/object.h"
#include "render/buffers/face_grid.h"
#include "render/buffers/projected_tree.h"
#include "scene/light_source.h"

namespace corvel {

// After the bounding tree. Area, shadowless, parallel, cylinder and grouped lights get no buffer.
void Make_Light_Buffers();
void Destroy_Light_Buffers();

inline bool Has_Light_Buffer(const LightSource& light) {
    return light.buffer_index.has_value();
}

struct LightBufferFace {
    ProjectedTree tree;
    FaceGrid grid;
};

// Where a ray that runs to the light meets its cube.
struct LightBufferPlace {
    const LightBufferFace& face;
    int u;
    int v;
    float distance;  // of the ray's origin from the light, along the face's axis
};

LightBufferPlace Place_In_Light_Buffer(const LightSource& light, const Ray& ray);

// Whether `test` holds for one of the finite objects, among at least those that a ray to the light meets within reach.
template <typename Test>
bool Intersect_Light_Tree(const LightSource& light, const Ray& ray, double reach, Test test) {
    const LightBufferPlace place = Place_In_Light_Buffer(light, ray);
    if (const auto entries = place.face.grid.entries_near(place.u, place.v)) {
        return std::ranges::any_of(*entries, [&](const FaceEntry& entry) {
            return Counted(TestRow::LightBuffer, entry.may_shade(place.u, place.v, place.distance)) &&
                   test(scene_tree.finite[entry.item]);
        });
    }

    const RaySlabInfo slabs = Make_Ray_Slab_Info(ray.origin, ray.direction);
    const auto covering_place = [&](const ProjectedNode& node) { return node.lanes_at(place.u, place.v); };
    const auto test_items = [&](const ProjectedNode& node, unsigned lanes) {
        for (unsigned rest = Test_Item_Boxes(node.source, lanes, slabs, reach).children; rest != 0; rest &= rest - 1) {
            if (test(scene_tree.finite[Item_Of(node.children[std::countr_zero(rest)])])) return true;
        }
        return false;
    };
    return Walk_Projected_Tree(place.face.tree, TestRow::LightBuffer, covering_place, test_items);
}

}  // namespace corvel
