/*
 * Answers questions about a declared object from within an expression: whether it contains a
 * point, how far its bounding box reaches and where a ray first meets it. Each query takes its
 * arguments from the token stream in order, starting with the object's identifier, and leaves the
 * computation to the geometry code.
 */
#include "language/object_queries.h"

#include "geometry/object.h"
#include "language/parsing.h"
#include "language/tokenizer.h"

namespace corvel {
namespace {

// The caller's hold keeps the object alive should a later argument undefine it.
Shared<SceneObject> read_object() {
    if (!Accept(TokenId::ObjectIdentifier)) Report_Error("Object identifier expected.");
    return current_token.data.as<TokenId::ObjectIdentifier>();
}

Vector3 read_further_vector() {
    Skip_Optional_Comma();
    return Read_Vector();
}

std::optional<Intersection> nearest_hit(const SceneObject& object, const Vector3& origin, const Vector3& direction) {
    const Vector3 unit_direction = direction / Length(direction);
    // A zero direction gives 0/0, which is not finite, and one whose length overflows to infinity
    // shrinks to <0,0,0>. Neither makes a usable ray, so both count as a miss.
    if (!Is_Finite(origin) || !Is_Finite(unit_direction) || unit_direction == Vector3{}) return std::nullopt;
    return Nearest_Object_Hit(object, Ray{origin, unit_direction});
}

Vector3 outward_normal(const Intersection& hit) {
    const Vector3 normal = Surface_Normal(hit);
    return hit.object->flags.has(ObjectFlag::Inverse) ? -normal : normal;
}

}  // namespace

bool Read_Inside_Query() {
    const Shared<SceneObject> object = read_object();
    if (object->type.has(ObjectType::Patch)) Report_Error("Solid object identifier expected.");
    return Inside_Scene_Object(read_further_vector(), *object);
}

Extent Read_Extent_Query() {
    // Any other token is left unread and the result is a default Extent, not an error.
    if (!Accept(TokenId::ObjectIdentifier)) return {};
    return Extent_Of(current_token.data.as<TokenId::ObjectIdentifier>()->bbox);
}

Vector3 Read_Trace_Query() {
    const Shared<SceneObject> object = read_object();
    const Vector3 origin = read_further_vector();
    const Vector3 direction = read_further_vector();
    const std::optional<Intersection> hit = nearest_hit(*object, origin, direction);

    Skip_Optional_Comma();
    if (Accept(TokenId::VectorIdentifier)) {
        // A miss overwrites the variable with <0,0,0> as well, so no normal from an earlier call
        // lingers in it.
        Current_Identifier().slot().assign(
            Value::of<TokenId::VectorIdentifier>(hit ? outward_normal(*hit) : Vector3{}));
    }
    return hit ? hit->point : Vector3{};
}

}  // namespace corvel
