/*
 * Derives a quadric's box from its coefficients. The polynomial is first rewritten around its own
 * centre, so that its signs reveal the kind of surface and its size follows from square roots.
 * Limits are moved into the same centred coordinates, used to cut off surfaces that run on along
 * an axis, and the result is moved back. The box is replaced only when its volume shrinks, and the
 * flag saying where the inside lies changes with it.
 */
#include "geometry/shapes/quadric_bounds.h"

#include <algorithm>
#include <cmath>

#include "geometry/csg.h"
#include "math/numeric.h"

namespace corvel {
namespace {

// Coefficients this small count as absent; dividing by them would throw the centre far away.
double snapped(double value) {
    return std::abs(value) < epsilon ? 0.0 : value;
}

Vector3 snapped(const Vector3& v) {
    return {snapped(v.x), snapped(v.y), snapped(v.z)};
}

// The sum over the axes of squares x^2 + 2 slopes x, plus the constant, with x measured from `centre`.
// Only an axis without a square keeps a slope.
struct CentredForm {
    Vector3 centre;
    Vector3 squares;
    Vector3 slopes;
    double constant = 0.0;
};

CentredForm centred_form(const Quadric& quadric) {
    CentredForm form{{}, snapped(quadric.square_terms), snapped(0.5 * quadric.linear_terms), snapped(quadric.constant)};
    for (const Axis axis : all_axes) {
        if (form.squares[axis] == 0.0) continue;
        // Completes the square. For x^2 - 6x + 5 the slope is -3, so the centre is 3 and the
        // constant becomes 5 - 9 = -4, which puts the surface 2 to either side of 3.
        form.centre[axis] = -form.slopes[axis] / form.squares[axis];
        form.constant -= form.squares[axis] * Square(form.centre[axis]);
        form.slopes[axis] = 0.0;
    }
    // Runs second because it uses up the constant that the squares have left.
    for (const Axis axis : all_axes) {
        if (form.slopes[axis] == 0.0) continue;
        // The vertex of a paraboloid.
        form.centre[axis] = -form.constant / (2.0 * form.slopes[axis]);
        form.constant = 0.0;
    }
    // Negating everything leaves the surface where it is and lets an ellipsoid be recognised by
    // positive squares alone.
    if (form.squares.x < 0.0) return {form.centre, -form.squares, -form.slopes, -form.constant};
    return form;
}

bool is_ellipsoid(const CentredForm& form) {
    return form.squares.x > 0.0 && form.squares.y > 0.0 && form.squares.z > 0.0 && form.constant < 0.0;
}

// Whether the sections across the axis are ellipses that are widest at one end of any stretch of it.
bool is_tube_along(const CentredForm& form, Axis axis) {
    const double across = form.squares[(axis + 1) % 3];
    if (across * form.squares[(axis + 2) % 3] <= 0.0) return false;

    const bool is_cylinder = form.squares[axis] == 0.0 && across > 0.0 && form.constant < 0.0;
    // The sign of the constant admits the cone and the hyperboloid of one sheet, and leaves out
    // the one of two sheets.
    const bool is_cone_or_hyperboloid = form.squares[axis] * across < 0.0 && form.constant * across <= 0.0;
    const bool is_paraboloid = form.slopes[axis] != 0.0;
    return is_cylinder || is_cone_or_hyperboloid || is_paraboloid;
}

// What the form's shape says about its box, relative to its centre.
struct FormBounds {
    // Until an axis is confined, its reach is as good as unlimited.
    Vector3 reach = Uniform_Vector(0.5 * bound_huge);
    bool inside_is_outer_side = false;
};

FormBounds bounds_of_form(const Quadric& quadric, const CentredForm& form, const Extent& limits) {
    FormBounds bounds;
    // The flag describes the quadric as it is when not inverted.
    const double sense = quadric.flags.has(ObjectFlag::Inverse) ? -1.0 : 1.0;
    const auto confine = [&](int axis, double other_terms) {
        bounds.reach[axis] = std::sqrt(std::abs(other_terms / form.squares[axis]));
        // Read from the quadric itself, because the centred form may have changed sign.
        bounds.inside_is_outer_side = sense * quadric.square_terms[axis] < 0.0;
    };

    for (const Axis axis : all_axes) {
        if (is_ellipsoid(form)) {
            confine(axis, form.constant);
        } else if (is_tube_along(form, axis)) {
            const auto terms_at = [&](double x) {
                return std::abs((form.squares[axis] * x + 2.0 * form.slopes[axis]) * x + form.constant);
            };
            // The wider end decides for the whole stretch. For x^2 + y^2 - z^2 with z from -1 to
            // 3, the terms are 1 and 9, so x and y reach 3.
            const double widest = std::max(terms_at(limits.lower[axis]), terms_at(limits.upper[axis]));
            confine((axis + 1) % 3, widest);
            confine((axis + 2) % 3, widest);
        }
    }
    return bounds;
}

Extent limits_of_clips(const ObjectList& clips) {
    Extent limits = unlimited_extent;
    // A visible point must satisfy all clips, so their limits are intersected.
    for (const ObjectPtr& clip : clips) limits = Overlap(limits, Limits_Of_Inside(*clip));
    return limits;
}

Extent moved(const Extent& extent, const Vector3& offset) {
    return {extent.lower + offset, extent.upper + offset};
}

}  // namespace

void Compute_Quadric_BBox(Quadric& quadric, Extent limits) {
    // Mixed terms mean that the surface is tilted against the axes, which the centred form cannot
    // express. The box then stays as it is.
    if (snapped(0.5 * quadric.mixed_terms) != Vector3{}) return;

    const CentredForm form = centred_form(quadric);
    limits = moved(quadric.clips.empty() ? limits : limits_of_clips(quadric.clips), -form.centre);
    const FormBounds bounds = bounds_of_form(quadric, form, limits);
    const Extent extent = Overlap({-bounds.reach, bounds.reach}, limits);
    if (!(Volume(extent) < Volume(quadric.bbox))) return;

    quadric.bbox = Make_BBox_Unless_Vast(moved(extent, form.centre));
    quadric.auto_bounded = true;
    quadric.flags.set(ObjectFlag::InsideBeyondBox, bounds.inside_is_outer_side);
}

}  // namespace corvel
