// Light buffers speed up shadow rays. A cube is imagined around each ordinary light and the scene projected onto its
// six faces; a shadow ray then tests only the objects that cover the place where it leaves the cube.
#pragma once

#include "geometry/object.h"
#include "render/buffers/projected_tree.h"
#include "scene/light_source.h"

namespace corvel {

// After the bounding tree. Area, shadowless, parallel, cylinder and grouped lights get no buffer.
void Make_Light_Buffers();
void Destroy_Light_Buffers();

inline bool Has_Light_Buffer(const LightSource& light) {
    return light.buffer_index.has_value();
}

// Where a ray that runs to the light meets its cube.
struct LightBufferPlace {
    const ProjectedTree& face;
    int u;
    int v;
};

LightBufferPlace Place_In_Light_Buffer(const LightSource& light, const Vector3& direction);

// Whether `test` holds for one of the finite objects whose boxes a ray to the light meets within its reach.
template <typename Test>
bool Intersect_Light_Tree(const LightSource& light, const Ray& ray, double reach, Test test) {
    const LightBufferPlace place = Place_In_Light_Buffer(light, ray.direction);
    const RaySlabInfo slabs = Make_Ray_Slab_Info(ray.origin, ray.direction);
    const auto covering_place = [&](const ProjectedNode& node) { return node.lanes_at(place.u, place.v); };
    return Walk_Projected_Tree(place.face, TestRow::LightBuffer, covering_place, [&](const ProjectedNode& node, unsigned lanes) {
        for (unsigned rest = Test_Item_Boxes(node.source, lanes, slabs, reach).children; rest != 0; rest &= rest - 1) {
            if (test(scene_tree.finite[Item_Of(node.children[std::countr_zero(rest)])])) return true;
        }
        return false;
    });
}

}  // namespace corvel
