#include "render/radiosity/gather.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/cooperate.h"
#include "base/scoped_value.h"
#include "geometry/bounding_box.h"
#include "options/render_options.h"
#include "render/light_models.h"
#include "render/radiosity/directions.h"
#include "render/trace.h"
#include "scene/frame.h"
#include "scene/global_settings.h"

namespace corvel {

namespace {

constexpr int fewest_rays = 5;
constexpr int fewest_hits_for_gradient = 11;
constexpr std::size_t tries_per_ray = 5;

// Surroundings count as no further away than the horizon, which is this share of the distance from the camera.
constexpr double horizon_share = 0.2;

// As multiples of the horizon: how far a hit still bears on the gradient, and how tight a crack is too tight.
constexpr double gradient_range = 10.0;
constexpr double crack_width = 0.0001;

// What is saved on the later bounces, which matter less.
struct Economy {
    int ray_divisor;
    double horizon_factor;
};
constexpr std::array<Economy, 3> economy_by_depth{{{1, 1.0}, {3, 2.0}, {6, 4.0}}};

// Hands out the table's directions, turned to stand around the sampling normal, and skips those that would enter the
// surface. When that happens too often, the fan is set upright on the surface.
class Fan {
public:
    Fan(const AmbientPoint& place, int ray_count)
        : surface_normal_(place.normal), axis_(place.sampling_normal), patience_(tries_per_ray * ray_count) {
        const bool along_z = std::abs(std::abs(axis_.z) - 1.0) < 0.1;
        u_ = Normalised(Cross(axis_, along_z ? Vector3{0.0, 1.0, 0.0} : Vector3{0.0, 0.0, 1.0}));
        v_ = Normalised(Cross(axis_, u_));
    }

    Vector3 next_direction() {
        Vector3 direction = next_candidate();
        for (std::size_t tries = 1; tries < table_.size() && Dot(direction, surface_normal_) <= 0.0; ++tries) {
            direction = next_candidate();
        }
        return Normalised(direction);
    }

    const Vector3& axis() const { return axis_; }

private:
    Vector3 next_candidate() {
        const Vector3& local = table_[index_];
        index_ = (index_ + 1) % table_.size();
        if (index_ > patience_) axis_ = surface_normal_;
        const bool is_z = std::abs(axis_.z - 1.0) < 0.001;
        return is_z ? local : local.x * u_ + local.y * v_ + local.z * axis_;
    }

    const std::array<Vector3, hemisphere_direction_count>& table_ = Hemisphere_Directions();
    Vector3 surface_normal_;
    Vector3 axis_;
    Vector3 u_;
    Vector3 v_;
    std::size_t patience_;
    std::size_t index_ = 0;
};

// A step towards a bright surface brightens the light, and the more so the nearer that surface is.
class GradientSums {
public:
    void add(const Vector3& direction, double distance, const Vector3& light) {
        ++hits_;
        distances_ += distance;
        inverse_distances_ += 1.0 / distance;
        for (const Axis axis : all_axes)
            pulls_[axis] += light * (direction[axis] * std::abs(direction[axis]) / distance);
    }

    std::array<Colour, 3> gradient() const {
        if (hits_ < fewest_hits_for_gradient) return {};
        const double scale = 1.0 / (distances_ / hits_ * inverse_distances_);
        return {Make_Colour(pulls_[X] * scale), Make_Colour(pulls_[Y] * scale), Make_Colour(pulls_[Z] * scale)};
    }

private:
    int hits_ = 0;
    double distances_ = 0.0;
    double inverse_distances_ = 0.0;
    std::array<Vector3, 3> pulls_{};
};

struct GatherSums {
    Vector3 light;
    double inverse_distances = 0.0;
    double nearest_distance = bound_huge;
    Vector3 nearest_direction;
    GradientSums slopes;

    void add(const Vector3& direction, double distance, const Vector3& seen, double horizon) {
        if (distance < gradient_range * horizon) slopes.add(direction, distance, seen);
        distance = std::min(distance, horizon);
        if (distance < nearest_distance) {
            nearest_distance = distance;
            nearest_direction = direction;
        }
        light += seen;
        inverse_distances += 1.0 / distance;
    }
};

Vector3 limited_to(double max_sample, const Vector3& light) {
    const double brightest = Largest_Channel(light);
    return max_sample > 0.0 && brightest > max_sample ? light * (max_sample / brightest) : light;
}

GatherSums trace_fan(const AmbientPoint& place, Fan& fan, int ray_count, double horizon) {
    GlobalSettings& tracer = global_settings;
    const RadiositySettings& settings = tracer.radiosity;
    QualityFlags& quality = options.quality_flags;

    const ScopedValue bailout(tracer.adc_bailout,
                              tracer.adc_bailout * (Radiosity_Depth == 1 ? settings.adc_bailout : 1.0));
    const ScopedValue levels(tracer.max_trace_level,
                             std::min(tracer.max_trace_level, Trace_Level + settings.recursion_limit + 1));
    const ScopedValue hard_shadows(quality.area_lights, false);
    const ScopedValue media(quality.media, quality.media && settings.media);
    const ScopedValue deeper(Radiosity_Depth, Radiosity_Depth + 1);

    const double weight = std::max(tracer.adc_bailout, place.weight / ray_count);
    GatherSums sums;
    for (int i = 0; i < ray_count; ++i) {
        const Ray ray{place.point, fan.next_direction()};
        Colour seen;
        const double distance = Trace_Secondary_Ray(ray, seen, weight);
        sums.add(ray.direction, distance, limited_to(settings.max_sample, Rgb(seen)), horizon);
    }
    return sums;
}

}  // namespace

GatheredSample Gather_Radiosity_Sample(const AmbientPoint& place) {
    const RadiositySettings& settings = global_settings.radiosity;
    const Economy& economy = economy_by_depth[std::min<std::size_t>(Radiosity_Depth, economy_by_depth.size()) - 1];
    const int ray_count = std::max(settings.count / economy.ray_divisor, fewest_rays);
    const double camera_distance = Distance(frame.camera.location, place.point);
    const double horizon = horizon_share * camera_distance * economy.horizon_factor;

    // With many rays and bounces a single pixel can take minutes.
    if (User_Abort_Flag) Engine_Abort(exit_user_abort);

    Fan fan(place, ray_count);
    const GatherSums sums = trace_fan(place, fan, ray_count, horizon);

    const double mean_distance = ray_count / sums.inverse_distances;
    const double least_radius = std::ldexp(settings.minimum_reuse, Radiosity_Depth - 1) * camera_distance;
    const RadiositySample sample{.point = place.point,
                                 .normal = fan.axis(),
                                 .gradient = sums.slopes.gradient(),
                                 .illuminance = Make_Colour(sums.light / ray_count),
                                 .harmonic_mean_distance = static_cast<float>(std::max(mean_distance, least_radius)),
                                 .nearest_distance = static_cast<float>(sums.nearest_distance),
                                 .nearest_direction = sums.nearest_direction,
                                 .depth = static_cast<std::int16_t>(Radiosity_Depth)};

    // One ray gone astray may spoil its own pixel, but not all those that would reuse it.
    const bool sound = Is_Finite(sums.light) && Is_Finite(place.point);
    return {sample, sound && mean_distance > crack_width * horizon};
}

}  // namespace corvel
