/*
 * Reads a blob as a list of components with a threshold, followed by the modifiers of the whole
 * object. Components are gathered first in a plain array, each with its own texture and
 * transformations. The blob is created from that array, given its modifiers, and only then are its
 * elements built from the same array and the threshold.
 */
#include "language/statements/blob_statement.h"

#include <algorithm>

#include "geometry/shapes/blob.h"
#include "language/parsing.h"
#include "language/statements/object_modifiers.h"
#include "language/statements/texture_statements.h"
#include "language/statements/transform_statements.h"
#include "math/numeric.h"

namespace corvel {
namespace {

void apply_transformation(BlobComponent& component, const Transformation& transformation) {
    // Moves and rotations keep lengths and share one path, a scale needs only its vector, and
    // anything else goes through the general transformation.
    switch (transformation.keyword) {
        case TokenId::Translate:
        case TokenId::Rotate: return Move_Blob_Component(component, transformation);
        case TokenId::Scale: return Scale_Blob_Component(component, transformation.vector);
        default: return Transform_Blob_Component(component, transformation);
    }
}

bool read_modifier(BlobComponent& component) {
    // Only peeked at, because Parse_Layer_Items reads these words itself.
    const TokenId word = Peek_Word();
    if (word == TokenId::Pigment || word == TokenId::Normal || word == TokenId::Finish) {
        Parse_Layer_Items(component.texture);
    } else if (Accept(TokenId::Texture)) {
        Layer_Textures(component.texture, Parse_Texture_Block());
    } else if (const auto transformation = Accept_Transformation()) {
        // Applied as soon as it is read, so transformations act in the order written.
        apply_transformation(component, *transformation);
    } else {
        return false;
    }
    return true;
}

// What spheres and cylinders have in common: the radius and everything after it.
void Parse_Blob_Component(BlobComponent& component) {
    Skip_Optional_Comma();
    // The radius is kept squared: 3 is stored as 9.
    component.radius2 = Square(Read_Float());
    Skip_Optional_Comma();
    // The word may be left out, but the number after it may not.
    Accept(TokenId::Strength);
    component.strength = Read_Float();
    while (read_modifier(component)) {
    }
    Expect_Close_Brace();
    Post_Textures(component.texture);
}

void read_sphere(BlobComponent& component) {
    Expect_Open_Brace();
    component.centre = Read_Vector();
    Parse_Blob_Component(component);
}

void read_cylinder(BlobComponent& component) {
    Expect_Open_Brace();
    const Vector3 base = Read_Vector();
    Skip_Optional_Comma();
    const Vector3 axis = Read_Vector() - base;
    component.kind = BlobElementKind::Cylinder;
    component.length = Length(axis);
    // Must come before the division by the length below; the negated test also catches a NaN.
    if (!(component.length >= epsilon)) Report_Error("Degenerate cylindrical component in blob.");
    // From (0,1,0) to (0,4,0) the length is 3 and the axis (0,1,0). The transform has to exist
    // before the modifiers are read, since they may change it.
    component.transform =
        Make_Cloned<Transform>("transform", Make_Coordinate_Transform(base, axis / component.length, 1.0, 1.0));
    Parse_Blob_Component(component);
}

// Here the strength comes before the radius, the reverse of the braced forms, and there are no
// braces or modifiers.
void read_old_style_component(BlobComponent& component) {
    component.strength = Read_Float();
    Skip_Optional_Comma();
    component.radius2 = Square(Read_Float());
    Skip_Optional_Comma();
    component.centre = Read_Vector();
}

// False, with the token pushed back, at the first word that is no item of a blob.
bool read_item(Array<BlobComponent>& components, double& threshold) {
    switch (Next_Word()) {
        case TokenId::Threshold: threshold = Read_Float(); break;
        case TokenId::Component: read_old_style_component(components.emplace_back()); break;
        case TokenId::Sphere: read_sphere(components.emplace_back()); break;
        case TokenId::Cylinder: read_cylinder(components.emplace_back()); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

}  // namespace

ObjectPtr Parse_Blob_Statement() {
    Array<BlobComponent> components;
    double threshold = 1.0;
    while (read_item(components, threshold)) {
    }
    // The last component written becomes the first in the array, for both calls that receive it.
    std::ranges::reverse(components);

    Owned<Blob> blob = Create_Blob(components);
    Parse_Object_Modifiers(*blob);
    Post_Textures(blob->texture);
    Build_Blob_Elements(*blob, threshold, components);
    return blob;
}

}  // namespace corvel
