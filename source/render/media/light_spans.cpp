/*
 * Finds where the lights' volumes cross a ray and turns that into sampling intervals.
 * split_media_by_light intersects the ray with one light's cone or cylinder and clips the result
 * to the segment. Find_Lit_Intervals merges those spans into alternating lit and dark stretches,
 * and create_media_intervals cuts the stretches up, sharing the intervals between lit and dark by
 * the leader's ratio. The intersections take ray directions and light axes to be of unit length.
 */
#include "render/media/light_spans.h"

#include <algorithm>
#include <cmath>

#include "math/numeric.h"

namespace corvel {
namespace {

// A ray as seen from a light: its height along the light's axis is height + depth * climb.
struct AxialRay {
    AxialRay(const LightSource& light, const Ray& ray)
        : offset(ray.origin - light.centre),
          approach(Dot(offset, ray.direction)),
          height(Dot(offset, light.direction)),
          climb(Dot(ray.direction, light.direction)) {}

    bool stays_behind() const { return climb <= 0.0 && height < 0.0; }
    bool in_front_at(double depth) const { return height + depth * climb > 0.0; }

    Vector3 offset;
    double approach;
    double height;
    double climb;
};

// Between the roots of a t^2 + 2 b t + c, whose discriminant is given.
RaySpan between_roots(double a, double b, double discriminant) {
    const double root = std::sqrt(discriminant);
    // A negative a, as for a ray closer to the axis's direction than the cone's side is, swaps the
    // roots: a = -1, b = 0 and discriminant 4 give 2 and -2.
    const auto [first, second] = std::minmax({(-root - b) / a, (root - b) / a});
    return {first, second};
}

RaySpan intersect_light_cylinder(const LightSource& light, const AxialRay& ray) {
    const double a = 1.0 - Square(ray.climb);
    const double b = ray.approach - ray.height * ray.climb;
    const double c = Length_Squared(ray.offset) - Square(ray.height) - Square(light.falloff);
    const double discriminant = b * b - c * a;
    if (ray.stays_behind() || a == 0.0 || discriminant <= epsilon) return {};

    const RaySpan tube = between_roots(a, b, discriminant);
    if (ray.in_front_at(tube.end)) return ray.in_front_at(tube.start) ? tube : RaySpan{0.0, tube.end};
    // A tube that ends behind the light is cut at the light's plane, where height + depth * climb
    // is 0: height 6 and climb -0.5 give depth 12.
    return ray.in_front_at(tube.start) ? RaySpan{tube.start, -ray.height / ray.climb} : RaySpan{};
}

// The equation is that of a double cone; only the half in front of the light counts.
RaySpan intersect_light_cone(const LightSource& light, const AxialRay& ray) {
    if (ray.stays_behind()) return {};
    const double distance = Length(ray.offset);
    // Here falloff is the cosine of the cone's half angle, whereas for a cylinder it is the
    // radius.
    const bool starts_inside = distance > epsilon && ray.height / distance >= light.falloff;

    const double k = 1.0 / Square(light.falloff);
    const double a = 1.0 - Square(ray.climb) * k;
    const double b = ray.approach - ray.height * ray.climb * k;
    const double c = Square(distance) - Square(ray.height) * k;
    if (a == 0.0) return starts_inside ? RaySpan{0.0, -c / (2.0 * b)} : RaySpan{};

    const double discriminant = b * b - c * a;
    if (!(discriminant > -epsilon)) return {};
    // With one usable crossing, a ray that starts inside is lit up to it and any other ray from it
    // onwards.
    const auto up_to_or_from = [&](double depth) {
        return starts_inside ? RaySpan{0.0, depth} : RaySpan{depth, max_distance};
    };
    if (discriminant <= epsilon) return up_to_or_from(-b / a);

    const RaySpan roots = between_roots(a, b, discriminant);
    // A root behind the light belongs to the mirrored half of the double cone and is dropped,
    // leaving the other as the only crossing.
    if (ray.in_front_at(roots.start)) return ray.in_front_at(roots.end) ? roots : up_to_or_from(roots.start);
    if (!ray.in_front_at(roots.end)) return {};
    return starts_inside && roots.end <= 0.0 ? RaySpan{0.0, max_distance} : up_to_or_from(roots.end);
}

RaySpan light_volume(const LightSource& light, const Ray& ray, double depth) {
    switch (light.light_type) {
        case LightType::Point: return {0.0, depth};
        case LightType::Spot: return intersect_light_cone(light, {light, ray});
        case LightType::Cylinder: return intersect_light_cylinder(light, {light, ray});
        default: return {};
    }
}

void cut_evenly(const LitInterval& stretch, int count, Array<LitInterval>& intervals) {
    const double step = stretch.length() / count;
    for (int i = 0; i < count; ++i) {
        intervals.push_back({{stretch.start + i * step, stretch.start + (i + 1.0) * step}, stretch.lit});
    }
}

}  // namespace

MediaLightSpan split_media_by_light(const LightSource& light, const Ray& ray, double depth) {
    const RaySpan volume = light_volume(light, ray, depth);
    const RaySpan on_segment{std::max(volume.start, 0.0), std::min(volume.end, depth)};
    // A volume from 12 to 20 on a segment of depth 10 clips to 12 to 10, whose negative length
    // marks a miss.
    return {on_segment.length() >= 0.0 ? on_segment : RaySpan{}, &light};
}

void Find_Lit_Intervals(Array<RaySpan>& spans, double depth, Array<LitInterval>& stretches) {
    std::ranges::sort(spans, {}, &RaySpan::start);
    stretches.clear();
    double reached = 0.0;
    for (const RaySpan& span : spans) {
        if (span.start > reached) stretches.push_back({{reached, span.start}, false});
        // Overlapping or touching spans extend the open lit stretch: 2 to 5 and 4 to 7 at depth 10
        // give dark 0 to 2, lit 2 to 7 and dark 7 to 10.
        if (stretches.empty() || !stretches.back().lit) stretches.push_back({span, true});
        reached = stretches.back().end = std::max(stretches.back().end, span.end);
    }
    if (stretches.empty() || reached < depth) stretches.push_back({{reached, depth}, false});
}

void create_media_intervals(const Array<LitInterval>& stretches, const Media& leader, Array<LitInterval>& intervals) {
    intervals.clear();
    int stretches_left = static_cast<int>(stretches.size());
    const int total = std::max(leader.intervals, stretches_left);
    intervals.reserve(total);
    if (stretches_left == 1) return cut_evenly({stretches.front(), true}, total, intervals);

    const auto weight = [&](const LitInterval& stretch) { return stretch.lit ? leader.ratio : 1.0 - leader.ratio; };
    double total_weight = 0.0;
    for (const LitInterval& stretch : stretches) total_weight += weight(stretch);

    int intervals_left = total;
    for (const LitInterval& stretch : stretches) {
        const int most = intervals_left - --stretches_left;
        // The cap holds back one interval for each later stretch. With 10 intervals, ratio 0.9 and
        // a lit stretch before a dark one, the lit one asks for about 10, is held to 9 and leaves
        // 1.
        const int count = std::min(Saturate_To_Int(weight(stretch) / total_weight * total + 1.0), most);
        cut_evenly(stretch, count, intervals);
        intervals_left -= count;
    }
}

}  // namespace corvel
