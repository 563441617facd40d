#include "geometry/shapes/parametric.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/cooperate.h"
#include "base/messages.h"
#include "function/loop_poll.h"
#include "geometry/shape_support.h"

namespace corvel {
namespace {

constexpr int deepest_precompute = 20;
constexpr std::size_t beyond_precomputed = std::size_t{1} << deepest_precompute;
// In multiples of the accuracy: how far a ray must travel before it can meet the surface it started on.
constexpr double step_off_surface = 4.0;
// Likewise: how far in front of its piece a hit may be placed.
constexpr double greatest_lead = 10.0;
constexpr double unknown = std::numeric_limits<double>::quiet_NaN();

double function_at(const FunctionID& function, const UVVector& at) {
    return Run_Function(function, at.u, at.v, 0.0);
}

// A rectangle of parameters with those of its corner values that are known so far.
struct Piece {
    // Bits of a corner's number.
    static constexpr int high_v = 1;
    static constexpr int high_u = 2;
    using Corners = std::array<double, 4>;
    static constexpr Corners no_corners{unknown, unknown, unknown, unknown};

    UVVector low;
    UVVector high;
    std::size_t number = 1;
    std::array<Corners, 3> corners{no_corners, no_corners, no_corners};

    UVVector size() const { return high - low; }
    bool splits_in_u() const { return size().u >= size().v; }

    bool can_be_halved() const {
        const auto parameter = splits_in_u() ? &UVVector::u : &UVVector::v;
        const double middle = 0.5 * (low.*parameter + high.*parameter);
        return low.*parameter < middle && middle < high.*parameter;
    }
};

// Calls visit(half) for the lower and then the upper half. Each half has two corners of the whole, and the upper one
// takes the other two from the lower, so that no value is computed twice.
template <typename Visit>
void for_each_half(const Piece& piece, const Visit& visit) {
    const auto parameter = piece.splits_in_u() ? &UVVector::u : &UVVector::v;
    const int far_side = piece.splits_in_u() ? Piece::high_u : Piece::high_v;
    const int other_side = far_side ^ (Piece::high_u | Piece::high_v);
    Piece lower = piece;
    Piece upper = piece;
    lower.high.*parameter = upper.low.*parameter = 0.5 * (piece.low.*parameter + piece.high.*parameter);
    lower.number = std::min(2 * piece.number, beyond_precomputed);
    upper.number = lower.number + 1;

    for (Piece::Corners& corners : lower.corners) corners[far_side] = corners[far_side | other_side] = unknown;
    visit(lower);
    for (const Axis axis : all_axes) {
        for (const int side : {0, other_side}) upper.corners[axis][side] = lower.corners[axis][side | far_side];
    }
    visit(upper);
}

// What a function with the given end values can reach over a stretch, when its gradient is bounded.
ValueRange reachable(double a, double b, double length, double max_gradient) {
    const double excess = std::max(0.0, 0.5 * (length * max_gradient - std::abs(a - b)));
    return {std::min(a, b) - excess, std::max(a, b) + excess};
}

ValueRange bound_function(const ParametricSettings& settings, Axis axis, Piece& piece) {
    Piece::Corners& values = piece.corners[axis];
    for (int corner = 0; corner < std::ssize(values); ++corner) {
        if (!std::isnan(values[corner])) continue;
        const UVVector at{(corner & Piece::high_u ? piece.high : piece.low).u,
                          (corner & Piece::high_v ? piece.high : piece.low).v};
        values[corner] = function_at(settings.functions[axis], at) - settings.accuracy;
    }
    const auto [du, dv] = piece.size();
    const ValueRange first_edge = reachable(values[0], values[1], dv, settings.max_gradient);
    const ValueRange second_edge = reachable(values[2], values[3], dv, settings.max_gradient);
    return {reachable(first_edge.min, second_edge.min, du, settings.max_gradient).min,
            reachable(first_edge.max, second_edge.max, du, settings.max_gradient).max};
}

// One ray's search of one surface. The direction is not normalised, so depths are those of the scene's ray.
struct ParametricSearch {
    const Parametric& shape;
    Vector3 origin;
    Vector3 direction;
    double start = 0.0;
    double nearest = 0.0;  // the end of the search until something is found
    std::optional<UVVector> found_at = {};

    ValueRange bounds(Axis axis, Piece& piece) const {
        if (shape.precomputed && piece.number < (*shape.precomputed)[axis].size())
            return (*shape.precomputed)[axis][piece.number];
        return bound_function(shape.settings, axis, piece);
    }

    void examine(Piece& piece) {
        ValueRange common{start, nearest};  // the depths at which the ray is within all bounds so far
        double candidate = 0.0;
        double longest_span = 0.0;
        for (const Axis axis : all_axes) {
            const ValueRange range = bounds(axis, piece);
            if (std::abs(direction[axis]) < epsilon) {
                if (!(range.min <= origin[axis] && origin[axis] <= range.max)) return;
                continue;
            }
            const auto [entry, exit] = std::minmax(
                {(range.min - origin[axis]) / direction[axis], (range.max - origin[axis]) / direction[axis]});
            if (!(entry <= common.max && common.min <= exit)) return;
            common = {std::max(common.min, entry), std::min(common.max, exit)};
            candidate = entry;
            longest_span = std::max(longest_span, exit - entry);
        }

        const double size = std::min(std::max(piece.size().u, piece.size().v), longest_span);
        if (size >= shape.settings.accuracy && piece.can_be_halved()) {
            // A small `accuracy` with a large `max_gradient` can ask for billions of pieces along one ray.
            Poll_In_Loop();
            for_each_half(piece, [this](Piece& half) { examine(half); });
            return;
        }
        // The last axis gives the depth, unless the ray runs so nearly along its bounds that it enters them far ahead.
        candidate = std::max(candidate, common.min - greatest_lead * shape.settings.accuracy / Length(direction));
        if (candidate > start && candidate < nearest) {
            nearest = candidate;
            found_at = piece.low;
        }
    }
};

// Not normalised.
Vector3 Parametric_Normal(const ParametricSettings& settings, const UVVector& at) {
    const auto point = [&](double du, double dv) {
        const UVVector where{at.u + du, at.v + dv};
        const auto& [x, y, z] = settings.functions;
        return Vector3{function_at(x, where), function_at(y, where), function_at(z, where)};
    };
    const Vector3 here = point(0.0, 0.0);
    return Cross(point(settings.accuracy, 0.0) - here, point(0.0, settings.accuracy) - here);
}

bool All_Parametric_Intersections(const Parametric& shape, const Ray& ray, IntersectionStack& hits) {
    const ParametricSettings& settings = shape.settings;
    ParametricSearch search{shape, To_Shape_Space(ray.origin, shape), Direction_In_Shape_Space(ray, shape)};
    const std::optional<BoxCrossing> crossing = Cross_Container(settings.container, search.origin, search.direction);
    if (!Counted(TestRow::ParametricBound, crossing.has_value())) return false;

    search.start = (crossing->entry == crossing->exit ? 0.0 : crossing->entry) + step_off_surface * settings.accuracy;
    search.nearest = crossing->exit;
    Piece whole{settings.low, settings.high};
    if (search.start <= search.nearest) search.examine(whole);
    if (!Counted(TestRow::Parametric, search.found_at.has_value())) return false;

    Intersection hit = Make_Hit(shape, search.nearest, ray.at(search.nearest));
    hit.normal = Scene_Normal(Parametric_Normal(settings, *search.found_at), shape);
    return Push_If_Unclipped(hits, hit);
}

void Compute_Parametric_BBox(Parametric& shape) {
    Set_Local_BBox(shape, shape.settings.container.extent);
}

constexpr ShapeMethods<Parametric> parametric_methods{
    .all_intersections = All_Parametric_Intersections,
    .transform = Transform_Shape<Compute_Parametric_BBox>,
    .invert = No_Invert<Parametric>,
};

void fill_bounds(Array<ValueRange>& bounds, const ParametricSettings& settings, Axis axis, Piece& piece) {
    if (2 * piece.number >= bounds.size()) {
        bounds[piece.number] = bound_function(settings, axis, piece);
        return;
    }
    Engine_Cooperate(1);
    for_each_half(piece, [&](Piece& half) { fill_bounds(bounds, settings, axis, half); });
    for (const std::size_t half : {2 * piece.number, 2 * piece.number + 1}) bounds[piece.number].include(bounds[half]);
}

}  // namespace

constinit const ObjectMethods ParametricMethods = Make_Methods<parametric_methods>();

Owned<Parametric> Create_Parametric(const ParametricSettings& settings) {
    Owned<Parametric> shape = Create_Shape<Parametric>("parametric", ParametricMethods, ObjectType::Patch);
    shape->settings = settings;
    Compute_Parametric_BBox(*shape);
    return shape;
}

void Precompute_Parametric(Parametric& shape, const std::array<bool, 3>& axes, int depth) {
    if (depth < 1 || depth > deepest_precompute) Report_Error("Precompute: invalid depth");
    const Shared<PrecomputedBounds> bounds = Make_Shared<PrecomputedBounds>("precompute");
    for (const Axis axis : all_axes) {
        if (!axes[axis]) continue;
        (*bounds)[axis].resize(std::size_t{1} << depth);
        Piece whole{shape.settings.low, shape.settings.high};
        fill_bounds((*bounds)[axis], shape.settings, axis, whole);
    }
    shape.precomputed = bounds;
}

}  // namespace corvel
