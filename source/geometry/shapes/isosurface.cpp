/*
 * Finds where a user function crosses its threshold within a container, by halving stretches of
 * the ray. A search clips the ray to the container, pushes hits on the walls of a closed one, and
 * then looks for one root after another, each time starting just past the last. The gradient bound
 * and the last stretch without a root are kept in the shape, so what one ray learns affects the
 * next. Each hit records whether it lies on the function or on a container face, and the normal is
 * computed accordingly.
 */
#include "geometry/shapes/isosurface.h"

#include <algorithm>
#include <cmath>

#include "function/loop_poll.h"
#include "geometry/shape_support.h"

namespace corvel {
namespace {

// In multiples of the accuracy: how near the surface a ray's origin counts as on it, and how far to step off it.
constexpr double on_surface_band = 4.0;
constexpr double step_off_surface = 5.0;

// The part of a hit that is not on the container; a hit that is carries its face.
constexpr int on_function = -1;

double function_at(const IsosurfaceSettings& settings, const Vector3& point) {
    return Run_Function(settings.function, point.x, point.y, point.z);
}

// One ray's search of one isosurface. The local direction is not normalised, so depths are those of the scene's ray.
class IsosurfaceSearch {
public:
    IsosurfaceSearch(const Isosurface& shape, const Ray& ray, IntersectionStack& hits)
        : shape_(shape),
          settings_(shape.settings),
          ray_(ray),
          hits_(hits),
          origin_(To_Shape_Space(ray.origin, shape)),
          direction_(Direction_In_Shape_Space(ray, shape)) {}

    bool run() {
        const std::optional<BoxCrossing> crossing = Cross_Container(settings_.container, origin_, direction_);
        if (!Counted(TestRow::IsosurfaceContainer, crossing.has_value())) return false;
        start_ = crossing->entry;
        end_ = std::min(crossing->exit, bound_huge);
        // This comes before the length test, because a wall can be hit even where the stretch
        // inside is too short to search.
        if (settings_.closed) push_walls(*crossing);
        if (!long_enough()) return false;

        // A ray that starts on the surface would otherwise find that same surface again. If
        // push_walls has already stepped off, start_ is past the accuracy and this is skipped.
        if (start_ < settings_.accuracy && sign_ > 0.0 && std::abs(value_at(start_)) < surface_band()) step_off();
        push_roots();
        shape_.gradient_info->note_gradient(steepest_);
        return Counted(TestRow::Isosurface, found_);
    }

private:
    struct Sample {
        double depth;
        double value;  // signed so that the search is always for a change from positive to negative
    };

    Vector3 point_at(double depth) const { return origin_ + depth * direction_; }
    double value_at(double depth) const { return function_at(settings_, point_at(depth)) - settings_.threshold; }
    // The band is a distance turned into a change of the function: a bound of 1.1 and an accuracy
    // of 0.001 give 0.0044.
    double surface_band() const { return shape_.max_gradient * settings_.accuracy * on_surface_band; }
    bool long_enough() const { return end_ - start_ >= settings_.accuracy; }

    Sample sample_at(double depth) {
        const double value = sign_ * value_at(depth);
        least_value_ = std::min(least_value_, value);
        return {depth, value};
    }

    bool push(double depth, int part) {
        const bool pushed = Push_If_Unclipped(hits_, shape_, ray_, depth, part);
        found_ |= pushed;
        return pushed;
    }

    void step_off() {
        start_ = step_off_surface * settings_.accuracy;
        // A negative value here means that the ray is heading inside, so the search must look for
        // the way out.
        if (value_at(start_) < 0.0) sign_ = -1.0;
    }

    // A ray from outside can meet the near wall; only one from inside the container is told of the far wall.
    void push_walls(const BoxCrossing& crossing) {
        // The value is taken before step_off can move start_.
        const double at_start = value_at(start_);
        if (start_ <= settings_.accuracy) {
            if (at_start < surface_band()) step_off();
            if (value_at(crossing.exit) < 0.0) push(crossing.exit, static_cast<int>(crossing.exit_face));
        } else if (at_start < 0.0 && push(start_, static_cast<int>(crossing.entry_face))) {
            // The wall counts as one of the allowed roots: with a max_trace of 1, push_roots then
            // searches no further. The ray is now inside, hence the change of sign.
            traces_ = 1;
            sign_ = -1.0;
        }
    }

    void push_roots() {
        speed_ = Length(direction_);
        for (; traces_ < settings_.max_trace && long_enough(); ++traces_) {
            Count(Counter::IsosurfaceRoots);
            if (near_last_miss()) return;
            const std::optional<double> root = first_root();
            if (!root) return;
            push(*root, on_function);
            // Starting past the root keeps it from being found twice: after one at depth 2 with an
            // accuracy of 0.001, the search resumes at 2.005.
            start_ = *root + step_off_surface * settings_.accuracy;
            // The crossing has put the ray on the other side of the surface.
            sign_ = -sign_;
        }
    }

    bool near_last_miss() const {
        const std::optional<MissedSegment>& miss = shape_.last_miss;
        if (!miss) return false;
        // No point of the new stretch is farther than this from its counterpart on the old one.
        // With a least value of 0.5, a bound of 1.1 and a gap of 0.2, the function can drop by
        // 0.22 only, so the stretch is skipped.
        const double gap = std::max(Distance(point_at(start_), miss->entry), Distance(point_at(end_), miss->exit));
        return Counted(TestRow::IsosurfaceCache, miss->least_value > shape_.max_gradient * gap);
    }

    std::optional<double> first_root() {
        least_value_ = huge_value;
        Sample first = sample_at(start_);
        // In an open container the ray may start where the function is below the threshold. The
        // sign has to be settled before the far end is sampled, so that both ends use the same
        // one.
        if (!settings_.closed && first.value < 0.0) {
            first.value = -first.value;
            sign_ = -sign_;
        }
        const Sample last = sample_at(end_);

        const double previous_bound = shape_.max_gradient;
        const std::optional<GradientAdaptation>& evaluate = settings_.evaluate;
        // Each search first tries a smaller bound while it is above the floor, and
        // isosurface_find_root raises it again where the function proves steeper. With a floor of
        // 5 and an attenuation of 0.7, a bound of 10 becomes 7.
        if (evaluate && evaluate->floor < shape_.max_gradient) shape_.max_gradient *= evaluate->attenuation;
        const double length = end_ - start_;
        const std::optional<double> root =
            isosurface_find_root(first, last, length, speed_ * shape_.max_gradient * length, 1.0 / (length * speed_));

        shape_.last_miss.reset();
        // A shadow ray clears the remembered stretch but leaves none of its own.
        if (!root && !ray_.is_shadow_ray) shape_.last_miss = {point_at(start_), point_at(end_), least_value_};
        if (root && evaluate) shape_.gradient_info->note_adaptation(previous_bound, shape_.max_gradient);
        return root;
    }

    // `reach` is the most the function can change over the stretch; `per_distance` turns a change into a gradient.
    std::optional<double> isosurface_find_root(Sample first, Sample last, double length, double reach,
                                               double per_distance) {
        const double gradient = std::abs((last.value - first.value) * per_distance);
        steepest_ = std::max(steepest_, gradient);
        // The bound must stay above the measured gradient by the headroom. With a headroom of 1.2
        // and a gradient of 2, a bound of 2.1 is below 2.4 and is raised to 2.88; `reach` was
        // based on the old bound and is computed anew.
        if (settings_.evaluate && shape_.max_gradient < gradient * settings_.evaluate->headroom) {
            shape_.max_gradient = Square(settings_.evaluate->headroom) * gradient;
            reach = shape_.max_gradient * speed_ * length;
        }
        // A crossing is reported at the far end of the last stretch, which is shorter than the
        // accuracy.
        if (length < settings_.accuracy) return last.value < 0.0 ? std::optional(last.depth) : std::nullopt;
        // To come down to zero and rise again, the function must change by the sum of both values.
        // Values of 0.6 and 0.5 with a reach of 1 rule out a root. The negation also gives up when
        // a value is not a number.
        if (!(first.value + last.value < reach)) return std::nullopt;

        // A small `accuracy` with a large `max_gradient` can ask for billions of samples along one ray.
        Poll_In_Loop();
        const Sample middle = sample_at(first.depth + 0.5 * length);
        // The near half goes first, so the root returned is the nearest one found. Both halves
        // share the middle sample, so each halving costs one call of the function.
        if (const auto root = isosurface_find_root(first, middle, 0.5 * length, 0.5 * reach, 2.0 * per_distance))
            return root;
        return isosurface_find_root(middle, last, 0.5 * length, 0.5 * reach, 2.0 * per_distance);
    }

    const Isosurface& shape_;
    const IsosurfaceSettings& settings_;
    const Ray& ray_;
    IntersectionStack& hits_;
    Vector3 origin_;
    Vector3 direction_;
    double speed_ = 1.0;  // local distance per unit of depth
    double start_ = 0.0;  // what is left to search
    double end_ = 0.0;
    // Positive while the ray is where the function exceeds the threshold, negative while it is
    // inside.
    double sign_ = 1.0;
    double least_value_ = 0.0;
    double steepest_ = 0.0;
    int traces_ = 0;
    bool found_ = false;
};

bool All_Isosurface_Intersections(const Isosurface& shape, const Ray& ray, IntersectionStack& hits) {
    return IsosurfaceSearch(shape, ray, hits).run();
}

bool Inside_Isosurface(const Vector3& point, const Isosurface& shape) {
    const IsosurfaceSettings& settings = shape.settings;
    const Vector3 local = To_Shape_Space(point, shape);
    return Unless_Inverted(
        shape, Container_Holds(settings.container, local) && function_at(settings, local) <= settings.threshold);
}

// Inside is where the function is low, so the gradient points outwards. The differences are not
// divided by the step, since only their direction matters; where all are zero, the x axis serves
// as the normal.
Vector3 forward_gradient(const IsosurfaceSettings& settings, const Vector3& point) {
    const double value = function_at(settings, point);
    Vector3 gradient;
    for (const Axis axis : all_axes) {
        Vector3 neighbour = point;
        neighbour[axis] += settings.accuracy;
        gradient[axis] = function_at(settings, neighbour) - value;
    }
    return Normalised_Or(gradient, {1.0, 0.0, 0.0});
}

Vector3 Isosurface_Normal(const Isosurface& shape, const Intersection& hit) {
    const Vector3 point = To_Shape_Space(hit.point, shape);
    if (hit.part == on_function) return Scene_Normal(forward_gradient(shape.settings, point), shape);
    // Here `part` holds the container face that push_walls stored.
    return Scene_Normal(Container_Normal(shape.settings.container, point, static_cast<BoxFace>(hit.part)), shape);
}

void Compute_Isosurface_BBox(Isosurface& shape) {
    Set_Local_BBox(shape, shape.settings.container.extent);
}

constexpr ShapeMethods<Isosurface> isosurface_methods{
    .all_intersections = All_Isosurface_Intersections,
    .inside = Inside_Isosurface,
    .normal = Isosurface_Normal,
    .transform = Transform_Shape<Compute_Isosurface_BBox>,
};

}  // namespace

constinit const ObjectMethods IsosurfaceMethods = Make_Methods<isosurface_methods>();

Owned<Isosurface> Create_Isosurface(const IsosurfaceSettings& settings) {
    Owned<Isosurface> shape = Create_Shape<Isosurface>("isosurface", IsosurfaceMethods);
    shape->settings = settings;
    // This is the working copy that searches may change; the settings keep the value that was
    // asked for.
    shape->max_gradient = settings.max_gradient;
    shape->gradient_info = Make_Shared<IsosurfaceGradientInfo>("isosurface max_gradient info", settings.function,
                                                               settings.max_gradient, settings.evaluate);
    Compute_Isosurface_BBox(*shape);
    return shape;
}

}  // namespace corvel
