/*
 * Sorts the frame's objects into finite and infinite ones, builds a bounding tree over the finite
 * boxes, and answers nearest-hit and point queries from the shared scene_tree. The queries read
 * whatever the last build left there, so they find nothing after a build that stopped early.
 */
#include "geometry/scene_tree.h"

#include "base/messages.h"
#include "geometry/csg.h"
#include "options/render_options.h"

namespace corvel {
namespace {

// What rays can hit of a frame-level object; null for a light that looks like nothing.
const SceneObject* body_of(const SceneObject& object) {
    if (!object.type.has(ObjectType::Light)) return &object;
    return Children_Of(object).empty() ? nullptr : Children_Of(object).front().get();
}

}  // namespace

void Build_Scene_BBox_Tree(const ObjectList& objects) {
    SceneTree scene;
    Array<BoundingBox> boxes;
    for (const ObjectPtr& object : objects) {
        const SceneObject* body = body_of(*object);
        if (!body) continue;
        if (body->flags.has(ObjectFlag::Infinite)) {
            scene.infinite.push_back(body);
        } else {
            // The two lists grow together because a tree item is an index into both.
            scene.finite.push_back(body);
            boxes.push_back(body->bbox);
            // Such an object stays in the tree as well, since its surface is still within the box;
            // only point queries need this extra list.
            if (!Box_Holds_Inside(*body)) scene.unboxed.push_back(body);
        }
    }
    const std::size_t total = scene.finite.size() + scene.infinite.size();
    Render_Printf("\nScene contains %zu frame level objects; %zu infinite.\n", total, scene.infinite.size());

    // Clearing comes before the early return, so that no pointers from an earlier build remain.
    // With a threshold of 3, two objects stop here and three get a tree.
    Destroy_Scene_BBox_Tree();
    if (!options.bounding || total == 0 || std::cmp_less(total, options.bounding_threshold)) return;
    scene.tree = Build_BBox_Tree(boxes);
    scene.tree.root_unbounded = !scene.infinite.empty();
    scene.built = true;
    scene_tree = std::move(scene);
}

void Destroy_Scene_BBox_Tree() {
    scene_tree = SceneTree{};
}

const SceneObject* Nearest_Hit_In_BBox_Tree(const Ray& ray, Intersection& best, bool shadow_ray) {
    NearestHitSearch search(ray, best, shadow_ray);
    // Hits on infinite objects reduce best.depth before the tree walk is given it.
    for (const SceneObject* object : scene_tree.infinite) search.try_object(*object);
    Walk_Nearest_First(scene_tree.tree, scene_tree.queue, Make_Ray_Slab_Info(ray.origin, ray.direction), best.depth,
                       [&](std::uint32_t item) { search.try_object(*scene_tree.finite[item]); });
    return search.found();
}

void Objects_Around_Point(const Vector3& point, Array<const SceneObject*>& objects) {
    objects = scene_tree.infinite;
    objects.insert(objects.end(), scene_tree.unboxed.begin(), scene_tree.unboxed.end());
    const auto boxes_around_point = [&](const BBoxTreeNode& node) {
        unsigned children = 0;
        for (int child = 0; child < BBoxTreeNode::width; ++child) {
            // One bit per child: if children 0 and 2 hold the point, the mask is binary 101.
            // Masking with occupied then drops unused slots.
            if (Contains(Child_Extent(node, child), point)) children |= 1U << child;
        }
        return children & node.occupied;
    };
    Any_Selected_Item(scene_tree.tree, boxes_around_point, [&](std::uint32_t item) {
        const SceneObject* object = scene_tree.finite[item];
        // Unboxed objects were added above and would otherwise be listed twice.
        if (Box_Holds_Inside(*object)) objects.push_back(object);
        return false;
    });
}

}  // namespace corvel
