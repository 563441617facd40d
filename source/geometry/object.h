// The head that every shape, CSG object and light source begins with, the table of operations through which the
// parser and the renderer reach each kind, and the operations that are the same for all kinds.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>

#include "base/flags.h"
#include "base/memory.h"
#include "geometry/bounding_box.h"
#include "geometry/intersection.h"
#include "geometry/ray.h"
#include "math/transform.h"

namespace corvel {

struct Interior;
struct LightSource;
struct SceneObject;
struct Texture;

// What an object is and may do.
enum class ObjectType : std::uint16_t {
    Patch = 0x1,  // has no inside
    Textured = 0x2,
    Compound = 0x4,  // is a CompoundObject
    SturmAllowed = 0x8,
    Light = 0x20,
    CsgMember = 0x100,
    HierarchyAllowed = 0x200,
    LightsOnly = 0x400,  // a CSG of nothing but lights
    LightGroup = 0x800,
    GroupedLight = 0x1000,
    Difference = 0x2000,
};

enum class ObjectFlag : std::uint32_t {
    NoShadow = 0x1,
    Closed = 0x2,
    Inverse = 0x4,
    Smooth = 0x8,
    Cylinder = 0x10,
    Degenerate = 0x20,
    Sturm = 0x40,
    Opaque = 0x80,
    MultiTexture = 0x100,  // cutaway_textures, or a mesh or blob whose parts have textures of their own
    Infinite = 0x200,
    Hierarchy = 0x400,
    Hollow = 0x800,
    HollowGiven = 0x1000,
    UVMapping = 0x2000,
    DoubleIlluminate = 0x4000,
    NoImage = 0x8000,
    NoReflection = 0x10000,
    NoGlobalLights = 0x20000,
    PhotonTarget = 0x40000,
    PhotonPassThrough = 0x80000,
    PhotonReflectionOn = 0x100000,
    PhotonReflectionOff = 0x200000,
    PhotonRefractionOn = 0x400000,
    PhotonRefractionOff = 0x800000,
    PhotonCollectOff = 0x1000000,
    BoundedByClips = 0x2000000,   // the clipping list serves as the bounding list too
    InsideBeyondBox = 0x4000000,  // the box holds the surface but not the whole inside, as a disc's does
};

// Owns an object of any kind, and copies it when it is copied itself.
class ObjectPtr {
public:
    ObjectPtr() = default;
    ObjectPtr(std::nullptr_t) {}
    template <std::derived_from<SceneObject> Shape>
    ObjectPtr(Owned<Shape> shape) : object_(shape.release()) {}
    ObjectPtr(const ObjectPtr& other);
    ObjectPtr(ObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ObjectPtr& operator=(ObjectPtr other) noexcept {  // NOLINT(performance-unnecessary-value-param): copy and swap
        std::swap(object_, other.object_);
        return *this;
    }
    ~ObjectPtr();

    SceneObject* get() const { return object_; }
    SceneObject& operator*() const { return *object_; }
    SceneObject* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    SceneObject* object_ = nullptr;
};

using ObjectList = Array<ObjectPtr>;

// The operations of one kind of object; the table's address also tells the kind. See shape_support.h for making one.
struct ObjectMethods {
    bool (*all_intersections)(const SceneObject&, const Ray&, IntersectionStack&);
    bool (*inside)(const Vector3&, const SceneObject&);
    Vector3 (*normal)(const SceneObject&, const Intersection&);
    UVVector (*uv_coordinates)(const SceneObject&, const Intersection&);
    ObjectPtr (*copy)(const SceneObject&);
    void (*translate)(SceneObject&, const Vector3&, const Transform&);
    void (*rotate)(SceneObject&, const Vector3&, const Transform&);
    void (*scale)(SceneObject&, const Vector3&, const Transform&);
    void (*transform)(SceneObject&, const Transform&);
    void (*invert)(SceneObject&);
    void (*destroy)(SceneObject*);
};

// What every ray needs comes last, next to the shape's own data.
struct SceneObject {
    Shared<Texture> texture;
    Shared<Texture> interior_texture;
    Shared<Interior> interior;
    Array<LightSource*> light_list;  // the lights of the light groups around this object
    BoundingBox bbox;
    float photon_density = 0.0F;
    Cloned<Transform> accumulated_transform;  // all that has been applied since the object was made
    Cloned<Transform> transform;              // the shape's own placement, for the kinds that keep one
    ObjectList bounds;                        // read it through Bounding_List
    Cloned<BoundingBox> unbounded_bbox;       // the box as it was before `bounds` narrowed it, if they did
    ObjectList clips;
    Flags<ObjectType> type;
    Flags<ObjectFlag> flags;
    const ObjectMethods* methods = nullptr;
};

// A CSG object, or a light source, whose one child (if any) is its looks_like object.
struct CompoundObject : SceneObject {
    ObjectList children;
};

// The object must have ObjectType::Compound.
inline const ObjectList& Children_Of(const SceneObject& object) {
    return static_cast<const CompoundObject&>(object).children;
}

inline ObjectList& Children_Of(SceneObject& object) {
    return static_cast<CompoundObject&>(object).children;
}

inline const ObjectList& Bounding_List(const SceneObject& object) {
    return object.flags.has(ObjectFlag::BoundedByClips) ? object.clips : object.bounds;
}

// The flags that hide an object from the kind of ray now being traced.
inline Flags<ObjectFlag> Hiding_Flags(bool shadow_ray) {
    if (shadow_ray || Shooting_Photons_Flag) return ObjectFlag::NoShadow;
    return Reflected_Ray_Flag ? ObjectFlag::NoReflection : ObjectFlag::NoImage;
}

// Pushes every hit that the object's clips allow; its bounds are the caller's to test.
inline bool All_Intersections(const SceneObject& object, const Ray& ray, IntersectionStack& hits) {
    return object.methods->all_intersections(object, ray, hits);
}

// The shape's own unit normal, not yet turned for the inverse flag or towards the ray.
inline Vector3 Surface_Normal(const Intersection& hit) {
    return hit.object->methods->normal(*hit.object, hit);
}

inline UVVector Surface_UV(const Intersection& hit) {
    return hit.object->methods->uv_coordinates(*hit.object, hit);
}

// Inside the object and all its clips.
bool Inside_Scene_Object(const Vector3& point, const SceneObject& object);

bool Point_Inside_Clips(const Vector3& point, const ObjectList& clips);
bool Ray_Passes_Bounds(const Ray& ray, const ObjectList& bounds);

// Replaces `best` by the object's nearest hit if that is nearer, and says whether it did.
inline bool Closer_Object_Hit(Intersection& best, const SceneObject& object, const Ray& ray) {
    const ObjectList& bounds = Bounding_List(object);
    if (!bounds.empty() && !Ray_Passes_Bounds(ray, bounds)) return false;

    const BorrowedStack hits;
    if (!All_Intersections(object, ray, *hits)) return false;

    // Of equal hits the one pushed last wins.
    const Intersection* nearest = &best;
    for (const Intersection* hit = hits->end(); hit != hits->begin();) {
        if ((--hit)->depth < nearest->depth) nearest = hit;
    }
    if (nearest == &best) return false;
    best = *nearest;
    return true;
}

std::optional<Intersection> Nearest_Object_Hit(const SceneObject& object, const Ray& ray);

// These move the object with its bounds, clips, textures and interior. `transform` is the one made from the vector.
void Translate_Scene_Object(SceneObject& object, const Vector3& offset, const Transform& transform);
void Rotate_Scene_Object(SceneObject& object, const Vector3& degrees, const Transform& transform);
void Scale_Scene_Object(SceneObject& object, const Vector3& factors, const Transform& transform);
void Transform_Scene_Object(SceneObject& object, const Transform& transform);

void Invert_Scene_Object(SceneObject& object);

// The copy has an interior of its own and belongs to no light group.
ObjectPtr Copy_Scene_Object(const SceneObject& object);

}  // namespace corvel
