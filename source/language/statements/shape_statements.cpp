/*
 * Turns the parameter lists of simple shapes into objects. Each reader takes its parameters in the
 * order of the text, with the commas between them optional, passes them to the matching create
 * function and sends the new object through the modifiers last. Cones and cylinders, the two
 * triangles, and the polynomials each share a helper for that ending. C++ leaves the order of a
 * call's arguments open, so values go into locals first and at most one read stands directly in an
 * argument list.
 */
#include "language/statements/shape_statements.h"

#include "geometry/shapes/box.h"
#include "geometry/shapes/cone.h"
#include "geometry/shapes/disc.h"
#include "geometry/shapes/plane.h"
#include "geometry/shapes/poly.h"
#include "geometry/shapes/quadric.h"
#include "geometry/shapes/superellipsoid.h"
#include "geometry/shapes/torus.h"
#include "geometry/shapes/triangle.h"
#include "language/parsing.h"
#include "language/statements/object_modifiers.h"

namespace corvel {
namespace {

double next_float() {
    Skip_Optional_Comma();
    return Read_Float();
}

Vector3 next_vector() {
    Skip_Optional_Comma();
    return Read_Vector();
}

ObjectPtr finish_cone(ObjectPtr cone) {
    // This comes before the modifiers, so `open` is recognised directly after the parameters.
    // Without the word the flag stays as the create function left it.
    if (Accept(TokenId::Open)) cone->flags.clear(ObjectFlag::Closed);
    return With_Modifiers(std::move(cone));
}

ObjectPtr finish_triangle(ObjectPtr triangle) {
    // A degenerate triangle only earns a warning; it still takes its modifiers and is returned.
    if (triangle->flags.has(ObjectFlag::Degenerate)) Report_Warning(0, "Degenerate triangle. Please remove.");
    return With_Modifiers(std::move(triangle));
}

ObjectPtr read_poly_of_order(int order) {
    Expect(TokenId::LeftAngle);
    // The first coefficient has no comma before it. The list must hold exactly as many numbers as
    // the order calls for: a surplus one collides with the expected right angle.
    Array<double> coefficients{Read_Float()};
    while (coefficients.size() < Poly_Term_Count(order)) coefficients.push_back(next_float());
    Expect(TokenId::RightAngle);
    return With_Modifiers(Create_Poly(order, coefficients));
}

}  // namespace

ObjectPtr Parse_Box_Statement() {
    const Vector3 corner = Read_Vector();
    return With_Modifiers(Create_Box(corner, next_vector()));
}

ObjectPtr Parse_Cone_Statement() {
    const Vector3 apex = Read_Vector();
    const double apex_radius = next_float();
    const Vector3 base = next_vector();
    return finish_cone(Create_Cone(apex, apex_radius, base, next_float()));
}

ObjectPtr Parse_Cylinder_Statement() {
    const Vector3 apex = Read_Vector();
    const Vector3 base = next_vector();
    return finish_cone(Create_Cylinder(apex, base, next_float()));
}

ObjectPtr Parse_Disc_Statement() {
    const Vector3 centre = Read_Vector();
    const Vector3 normal = next_vector();
    const double radius = next_float();
    double hole_radius = 0.0;
    // The hole is optional, so the next token is only peeked at before it is read as a number.
    // With `1, 0.5, 0.2` after the normal, the radius is 1 and the loop reads 0.5 and then 0.2,
    // which stays as the hole radius.
    for (Skip_Optional_Comma(); Starts_Float(Peek_Token().id); Skip_Optional_Comma()) hole_radius = Read_Float();
    return With_Modifiers(Create_Disc(centre, normal, radius, hole_radius));
}

ObjectPtr Parse_Plane_Statement() {
    const Vector3 normal = Read_Vector();
    return With_Modifiers(Create_Plane(normal, next_float()));
}

ObjectPtr Parse_Poly_Statement() {
    const int order = Read_Int();
    // The order decides how many coefficients are read, so it is checked before any of them.
    if (order < min_poly_order || order > max_poly_order) Report_Error("Order of poly is out of range.");
    Skip_Optional_Comma();
    return read_poly_of_order(order);
}

ObjectPtr Parse_Cubic_Statement() {
    return read_poly_of_order(3);
}

ObjectPtr Parse_Quartic_Statement() {
    return read_poly_of_order(4);
}

ObjectPtr Parse_Quadric_Statement() {
    const Vector3 square_terms = Read_Vector();
    const Vector3 mixed_terms = next_vector();
    const Vector3 linear_terms = next_vector();
    return With_Modifiers(Create_Quadric(square_terms, mixed_terms, linear_terms, next_float()));
}

ObjectPtr Parse_Superellipsoid_Statement() {
    const UVVector exponents = Read_UV_Vector();
    return With_Modifiers(Create_Superellipsoid(exponents.u, exponents.v));
}

ObjectPtr Parse_Torus_Statement() {
    const double major_radius = Read_Float();
    return With_Modifiers(Create_Torus(major_radius, next_float()));
}

ObjectPtr Parse_Triangle_Statement() {
    // The elements of a braced list are evaluated in order.
    return finish_triangle(Create_Triangle({Read_Vector(), next_vector(), next_vector()}));
}

ObjectPtr Parse_Smooth_Triangle_Statement() {
    std::array<Vector3, 3> points;
    std::array<Vector3, 3> normals;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Points and normals alternate in the text: point, normal, point, normal, point, normal.
        // Only the very first vector has no comma before it.
        points[i] = i == 0 ? Read_Vector() : next_vector();
        normals[i] = next_vector();
    }
    return finish_triangle(Create_Smooth_Triangle(points, normals));
}

}  // namespace corvel
