/*
 * Interpolates five components over one sorted list of entries. An evaluation searches for the
 * segment once, then applies the formula of the spline type to each component through a Curve. The
 * second derivatives and the latest result are cached in mutable members, so evaluating writes to
 * a spline taken as const. Entries must be added through Add_Spline_Entry, which keeps the order
 * the search relies on and discards both caches.
 */
#include "function/spline.h"

#include <algorithm>
#include <cstddef>

#include "base/messages.h"
#include "math/numeric.h"

namespace corvel {
namespace {

// One of the five components of a spline, as a curve through points (t, y).
struct Curve {
    // A view that must not outlive the spline.
    const Spline& spline;
    std::size_t component;

    std::size_t size() const { return spline.entries.size(); }
    double t(std::size_t i) const { return spline.entries[i].parameter; }
    double y(std::size_t i) const { return spline.entries[i].values[component]; }

    // Of the segment from point i to point i + 1.
    double step(std::size_t i) const { return t(i + 1) - t(i); }
    // The step is never zero between entries placed by Add_Spline_Entry, since it replaces an
    // entry of equal parameter.
    double slope(std::size_t i) const { return (y(i + 1) - y(i)) / step(i); }
};

// For parameters 0, 1 and 3, a parameter of 1 gives 1, 2 gives 2 and 5 gives 3, the count.
std::size_t first_entry_not_below(const Spline& spline, double parameter) {
    const auto found = std::ranges::lower_bound(spline.entries, parameter, {}, &SplineEntry::parameter);
    return static_cast<std::size_t>(found - spline.entries.begin());
}

// The entry that ends the segment holding the parameter: 0 before the first entry, the count from the last one on.
std::size_t Find_Spline_Segment(const Spline& spline, double parameter) {
    // Tested first because the search would give the last entry's own index for a parameter equal
    // to it, not the count.
    if (parameter >= spline.entries.back().parameter) return spline.entries.size();
    return first_entry_not_below(spline, parameter);
}

// Solves the tridiagonal system for a curve that is straight at both ends.
void Solve_Natural_Spline(const Spline& spline) {
    const std::size_t count = spline.entries.size();
    // The zeros at both ends are the natural end condition and are never overwritten. Filling the
    // table also marks the spline as solved, even when it has too few points for a system.
    spline.second_derivatives.assign(count, {});
    if (count < 3) return;

    Array<double> diagonal(count);
    Array<double> right(count);
    for (std::size_t component = 0; component < SplineValues{}.size(); ++component) {
        const Curve curve{spline, component};
        for (std::size_t j = 1; j + 1 < count; ++j) {
            // Row j links the second derivatives at j - 1, j and j + 1. Elimination removes the
            // left neighbour using the row before; row 1 has none to remove, as the derivative at
            // point 0 is zero. For points (0, 0), (1, 1) and (2, 0), the diagonal is 4 and the
            // right side -12, so the middle derivative is -3.
            diagonal[j] = 2.0 * (curve.step(j - 1) + curve.step(j));
            right[j] = 6.0 * (curve.slope(j) - curve.slope(j - 1));
            if (j == 1) continue;
            diagonal[j] -= Square(curve.step(j - 1)) / diagonal[j - 1];
            right[j] -= curve.step(j - 1) * right[j - 1] / diagonal[j - 1];
        }
        // Back substitution starts beside the last point, whose derivative is zero. Stopping at 1
        // also keeps the unsigned index from wrapping.
        for (std::size_t j = count - 2; j >= 1; --j) {
            const double next = spline.second_derivatives[j + 1][component];
            spline.second_derivatives[j][component] = (right[j] - curve.step(j) * next) / diagonal[j];
        }
    }
}

double Evaluate_Linear_Segment(const Curve& curve, std::size_t start, double t) {
    return curve.y(start) + (t - curve.t(start)) * (curve.y(start + 1) - curve.y(start)) / curve.step(start);
}

// The parabola through the segment's ends and the point before them, or the point after for the first segment.
double Evaluate_Quadratic_Segment(const Curve& curve, std::size_t start, double t) {
    if (curve.size() == 2) return Evaluate_Linear_Segment(curve, start, t);
    // Segment 3 uses points 2, 3 and 4; segment 0 uses 0, 1 and 2.
    const std::size_t first = start == 0 ? 0 : start - 1;
    const double t0 = curve.t(first);
    const double t1 = curve.t(first + 1);
    const double t2 = curve.t(first + 2);
    // Each factor is 1 at its own point and 0 at the other two, so the parabola passes through all
    // three.
    return curve.y(first) * ((t - t1) * (t - t2) / ((t0 - t1) * (t0 - t2))) +
           curve.y(first + 1) * ((t - t0) * (t - t2) / ((t1 - t0) * (t1 - t2))) +
           curve.y(first + 2) * ((t - t0) * (t - t1) / ((t2 - t0) * (t2 - t1)));
}

double Evaluate_Natural_Segment(const Curve& curve, std::size_t start, double t) {
    const double m0 = curve.spline.second_derivatives[start][curve.component];
    const double m1 = curve.spline.second_derivatives[start + 1][curve.component];
    const double h = curve.step(start);
    const double u = t - curve.t(start);
    // Chosen so that the cubic reaches the next point at u = h. For the points (0, 0), (1, 1), (2,
    // 0) it is 1 + 3 / 6 = 1.5 in the first segment, giving 0.6875 at t = 0.5.
    const double start_slope = curve.slope(start) - (2.0 * m0 + m1) * h / 6.0;
    return curve.y(start) + u * (start_slope + u * (u * (m1 - m0) / (6.0 * h) + m0 / 2.0));
}

// A Hermite curve whose tangents are the means of the neighbouring slopes.
double Evaluate_Cubic_Segment(const Curve& curve, std::size_t start, double t) {
    const double h = curve.step(start);
    // Scaled by h because s runs from 0 to 1 over the segment. The slopes need a point on either
    // side of it, which cubic_value ensures.
    const double m0 = h * 0.5 * (curve.slope(start - 1) + curve.slope(start));
    const double m1 = h * 0.5 * (curve.slope(start) + curve.slope(start + 1));
    const double s = (t - curve.t(start)) / h;
    const double s2 = s * s;
    const double s3 = s2 * s;
    return curve.y(start) * (2.0 * s3 - 3.0 * s2 + 1.0) + curve.y(start + 1) * (3.0 * s2 - 2.0 * s3) +
           m0 * (s3 - 2.0 * s2 + s) + m1 * (s3 - s2);
}

// The first and last points of a cubic spline only shape the curve.
double cubic_value(const Curve& curve, std::size_t end, double t) {
    // Both points only shape here, so their mean stands in for a curve. With three points the
    // value is that of the middle one everywhere.
    if (curve.size() == 2) return (curve.y(0) + curve.y(1)) / 2.0;
    if (end <= 1) return curve.y(1);
    if (end >= curve.size() - 1) return curve.y(curve.size() - 2);
    return Evaluate_Cubic_Segment(curve, end - 1, t);
}

double curve_value(const Curve& curve, SplineType type, std::size_t end, double t) {
    // Must come before the end tests: a cubic spline holds its second and next to last values
    // outside its range, where the others hold the outermost ones. Past those tests, end - 1 is a
    // valid segment.
    if (type == SplineType::Cubic) return cubic_value(curve, end, t);
    if (end == 0) return curve.y(0);
    if (end == curve.size()) return curve.y(end - 1);
    switch (type) {
        case SplineType::Linear: return Evaluate_Linear_Segment(curve, end - 1, t);
        case SplineType::Quadratic: return Evaluate_Quadratic_Segment(curve, end - 1, t);
        case SplineType::Natural: return Evaluate_Natural_Segment(curve, end - 1, t);
        default: Report_Error("Unknown spline type %d found.\n", static_cast<int>(type));
    }
}

}  // namespace

void Add_Spline_Entry(Spline& spline, double parameter, const SplineValues& values) {
    // An empty table is what tells Evaluate_Spline to solve again.
    spline.second_derivatives.clear();
    spline.latest.reset();

    const auto place = spline.entries.begin() + static_cast<std::ptrdiff_t>(first_entry_not_below(spline, parameter));
    if (place != spline.entries.end() && place->parameter == parameter) {
        place->values = values;
    } else {
        spline.entries.insert(place, {parameter, values});
    }
}

SplineValues Evaluate_Spline(const Spline& spline, double parameter, SplineType type) {
    // A single entry has no segment to search, whatever the type.
    if (spline.entries.size() == 1) return spline.entries.front().values;
    // The type is compared too, because a caller can pass one other than the spline's own.
    if (spline.latest && spline.latest->parameter == parameter && spline.latest->type == type) {
        return spline.latest->values;
    }
    if (type == SplineType::Natural && spline.second_derivatives.empty()) Solve_Natural_Spline(spline);

    const std::size_t end = Find_Spline_Segment(spline, parameter);
    SplineValues values;
    for (std::size_t component = 0; component < values.size(); ++component) {
        values[component] = curve_value({spline, component}, type, end, parameter);
    }
    spline.latest = {type, parameter, values};
    return values;
}

}  // namespace corvel
