/*
 * Finds the reader for an object keyword in a table and runs it, giving back a finished object or
 * null. Most of the table's readers are wrapped in shape<>, which takes the opening brace and lets
 * an object identifier stand in for the shape's own body. Dispatch_Object_Statement is the common
 * entry: Expect_Object turns its null into an error, and Parse_Object_List repeats it until null
 * ends the list.
 */
#include "language/statements/object_statements.h"

#include <algorithm>

#include "geometry/shapes/sphere.h"
#include "language/parsing.h"
#include "language/statements/blob_statement.h"
#include "language/statements/csg_statements.h"
#include "language/statements/fractal_statement.h"
#include "language/statements/freeform_statements.h"
#include "language/statements/function_shape_statements.h"
#include "language/statements/light_statements.h"
#include "language/statements/mesh_statements.h"
#include "language/statements/outline_statements.h"
#include "language/statements/shape_statements.h"
#include "language/statements/transform_statements.h"

namespace corvel {
namespace {

using ObjectReader = ObjectPtr (*)();

// The body reader is a template argument, so each use is a plain function that fits the table. The
// copy is moved by hand because a conditional expression, unlike a bare `return copy`, does not
// move a local by itself.
template <ObjectReader read_body>
ObjectPtr shape() {
    Expect_Open_Brace();
    ObjectPtr copy = Parse_Shape_Object_Identifier();
    return copy ? std::move(copy) : read_body();
}

ObjectPtr Parse_Sphere_Statement() {
    // Read in a statement of its own: as two arguments of one call, centre and radius could be
    // read in either order.
    const Vector3 centre = Read_Vector();
    Skip_Optional_Comma();
    return With_Modifiers(Create_Sphere(centre, Read_Float()));
}

// The identifier must be the token just read, since its value is taken from there. Used directly
// from the table, it gives a bare copy, with no braces or modifiers.
ObjectPtr declared_object() {
    return Copy_Scene_Object(*Token_Value<TokenId::ObjectIdentifier>());
}

ObjectPtr object_statement() {
    Expect_Open_Brace();
    return With_Modifiers(Expect_Object());
}

ObjectPtr composite_statement() {
    Report_Warning(150, "Use union instead of composite.");
    return shape<Parse_Union_Statement>();
}

struct ObjectStatement {
    TokenId keyword;
    ObjectReader read;
};

// Each reader is called with the keyword used up and the brace, if there is one, still unread. A
// new shape that expects to start inside its braces needs the shape<> wrapper. The first match
// wins, so a keyword must have one row only.
constexpr ObjectStatement object_statements[] = {
    {TokenId::BicubicPatch, shape<Parse_Bicubic_Patch_Statement>},
    {TokenId::Blob, shape<Parse_Blob_Statement>},
    {TokenId::Box, shape<Parse_Box_Statement>},
    {TokenId::Composite, composite_statement},
    {TokenId::Cone, shape<Parse_Cone_Statement>},
    {TokenId::Cubic, shape<Parse_Cubic_Statement>},
    {TokenId::Cylinder, shape<Parse_Cylinder_Statement>},
    {TokenId::Difference, shape<Parse_Difference_Statement>},
    {TokenId::Disc, shape<Parse_Disc_Statement>},
    {TokenId::HeightField, shape<Parse_Height_Field_Statement>},
    {TokenId::Intersection, shape<Parse_Intersection_Statement>},
    {TokenId::Isosurface, shape<Parse_Isosurface_Statement>},
    {TokenId::JuliaFractal, shape<Parse_Julia_Fractal_Statement>},
    {TokenId::Lathe, shape<Parse_Lathe_Statement>},
    {TokenId::LightGroup, Parse_Light_Group_Statement},
    {TokenId::LightSource, Parse_Light_Source_Statement},
    {TokenId::Merge, shape<Parse_Merge_Statement>},
    {TokenId::Mesh, shape<Parse_Mesh_Statement>},
    {TokenId::Mesh2, shape<Parse_Mesh2_Statement>},
    {TokenId::Object, object_statement},
    {TokenId::ObjectIdentifier, declared_object},
    {TokenId::Parametric, shape<Parse_Parametric_Statement>},
    {TokenId::Plane, shape<Parse_Plane_Statement>},
    {TokenId::Poly, shape<Parse_Poly_Statement>},
    {TokenId::Polygon, shape<Parse_Polygon_Statement>},
    {TokenId::Prism, shape<Parse_Prism_Statement>},
    {TokenId::Quadric, shape<Parse_Quadric_Statement>},
    {TokenId::Quartic, shape<Parse_Quartic_Statement>},
    {TokenId::SmoothTriangle, shape<Parse_Smooth_Triangle_Statement>},
    {TokenId::Sor, shape<Parse_Sor_Statement>},
    {TokenId::Sphere, shape<Parse_Sphere_Statement>},
    {TokenId::SphereSweep, shape<Parse_Sphere_Sweep_Statement>},
    {TokenId::Superellipsoid, shape<Parse_Superellipsoid_Statement>},
    {TokenId::Text, Parse_Text_Statement},
    {TokenId::Torus, shape<Parse_Torus_Statement>},
    {TokenId::Triangle, shape<Parse_Triangle_Statement>},
    {TokenId::Union, shape<Parse_Union_Statement>},
};

}  // namespace

ObjectPtr Dispatch_Object_Statement() {
    const auto* statement = std::ranges::find(object_statements, Next_Word(), &ObjectStatement::keyword);
    if (statement != std::end(object_statements)) return statement->read();
    Push_Back_Token();
    return nullptr;
}

ObjectPtr Expect_Object() {
    ObjectPtr object = Dispatch_Object_Statement();
    if (!object) Report_Expected_Text("object");
    return object;
}

// The modifiers that follow the identifier are applied to the copy, so the declared object does
// not take them on.
ObjectPtr Parse_Shape_Object_Identifier() {
    if (!Accept(TokenId::ObjectIdentifier)) return nullptr;
    Warn_Statement_Placement(TokenId::ObjectIdentifier, TokenId::Object);
    return With_Modifiers(declared_object());
}

ObjectList Parse_Object_List(const char* if_none) {
    ObjectList objects;
    while (ObjectPtr object = Dispatch_Object_Statement()) {
        // Tested on the finished object, because its modifiers may have been what marked it as
        // textured.
        if (object->type.has_any({ObjectType::Patch, ObjectType::Textured})) {
            Report_Error("Illegal texture or patch in clip, bound or object pattern.");
        }
        objects.push_back(std::move(object));
    }
    // Each transformation acts on the whole list, in written order: after `sphere {...} box {...}`
    // a `translate` moves both. Objects are no longer looked for once this loop has begun.
    while (const auto transformation = Accept_Transformation()) {
        for (const ObjectPtr& object : objects) Apply_Transformation(*object, *transformation);
    }
    if (objects.empty()) {
        // Passed as an argument, not as the format, so that a percent sign in it is printed as it
        // stands.
        if (if_none) Report_Error("%s", if_none);
        Report_Expected_Text("object");
    }
    return objects;
}

}  // namespace corvel
