// The blob: the surface on which the summed fields of soft spheres, ellipsoids and cylinders equal a threshold. Along a
// ray that sum is a quartic between one element's boundary and the next.
#pragma once

#include <span>

#include "geometry/bsphere_tree.h"
#include "geometry/object.h"
#include "geometry/shapes/blob_element.h"
#include "geometry/shapes/part_textures.h"

namespace corvel {

// A field source as the scene describes it.
struct BlobComponent {
    BlobElementKind kind = BlobElementKind::Sphere;  // never a cap
    Vector3 centre;
    double length = 0.0;
    double radius2 = 0.0;
    double strength = 0.0;
    Shared<Texture> texture;
    Cloned<Transform> transform;
};

// Takes the component's texture along. A plain sphere stays one under a rigid motion or an even scaling.
void Transform_Blob_Component(BlobComponent& component, const Transform& transform);
void Move_Blob_Component(BlobComponent& component, const Transform& rigid_motion);
void Scale_Blob_Component(BlobComponent& component, const Vector3& factors);

// Where a ray enters or leaves the region of an element.
struct BlobBoundary {
    double depth;
    bool is_exit;
    int crossing;  // numbers the elements that this ray meets
};

struct BlobCrossing {
    const BlobElement* element;
    Quartic field;
};

// Shared by a blob and its copies.
struct BlobData {
    double threshold = 1.0;
    Array<BlobElement> elements;
    BSphereTree tree;  // empty without `hierarchy`

    // Working lists of the ray in hand.
    mutable Array<BlobBoundary> boundaries;
    mutable Array<BlobCrossing> crossings;
};

struct Blob : SceneObject {
    Shared<const BlobData> data;
    PartTextures textures;  // one for each element, or none at all
};

extern const ObjectMethods BlobMethods;

// The blob can take its modifiers at once, but is complete only after Build_Blob_Elements with the same components.
Owned<Blob> Create_Blob(std::span<const BlobComponent> components);
void Build_Blob_Elements(Blob& blob, double threshold, std::span<const BlobComponent> components);

void Test_Blob_Opacity(Blob& blob);

// Appends the textures of the elements that reach a point, weighted by their fields. The weights add up to 1.
void Determine_Blob_Textures(const Blob& blob, const Vector3& point, Array<WeightedTexture>& textures);

}  // namespace corvel
