/*
 * Works out how a medium along a ray dims the light behind it and what light it adds.
 * Compute_Media lays out intervals from the lights' spans, samples each one, and lets accumulate
 * join them front to back; Compute_Media_For_Photons uses the same layout but leaves photons on
 * the way. Samples carry light and optical depth, both scaled to their whole interval, so an
 * interval's sum must be divided by its sample count before use. The working lists are global and
 * are refilled by lay_out_intervals at the start of each computation.
 */
#include "render/media/media.h"

#include <algorithm>

#include "base/cooperate.h"
#include "base/scoped_value.h"
#include "base/statistics.h"
#include "render/light_models.h"
#include "render/media/light_spans.h"
#include "render/photons/photon_light.h"
#include "render/photons/photon_pass.h"
#include "render/shadows.h"
#include "scene/frame.h"
#include "scene/global_settings.h"
#include "surface/random.h"

namespace corvel {
namespace {

// Halving an interval more often than this leaves a single point.
constexpr int deepest_subdivision = 52;

// What one place contributes if it stands for its whole interval.
struct MediaSample {
    Vector3 light;
    // Extinction times length. Depths add up along the ray, and Transmittance turns the sum into a
    // dimming factor.
    Vector3 optical_depth;
};

MediaSample operator+(const MediaSample& a, const MediaSample& b) {
    return {a.light + b.light, a.optical_depth + b.optical_depth};
}

MediaSample operator/(const MediaSample& sample, double divisor) {
    return {sample.light / divisor, sample.optical_depth / divisor};
}

struct MediaInterval : LitInterval {
    int samples = 0;
    MediaSample sum = {};
    Vector3 light_squared = {};
};

struct MediaLists {
    Array<MediaLightSpan> light_spans;
    Array<RaySpan> sorted_spans;
    Array<LitInterval> stretches;
    Array<LitInterval> cuts;
    Array<MediaInterval> intervals;
};

// Two sets suffice: a sample on a viewing ray sends out light rays, and those send out nothing.
struct MediaWork {
    MediaLists viewing_ray;
    MediaLists light_ray;
};

MediaWork media_work;

struct Segment {
    const MediaMix& media;
    const Ray& ray;
    bool light_ray;
    MediaLists& lists;
};

double random_fraction() {
    return Random_Number() / double{max_random_number};
}

// In -0.5 .. 0.5 at full jitter. The number is drawn even without any, as later pixels depend on the sequence.
double random_jitter(const Segment& segment) {
    return (random_fraction() - 0.5) * segment.media.leader->jitter;
}

void find_light_spans(const Segment& segment, const Intersection& hit) {
    const auto add_spans = [&](const Array<LightSource*>& lights) {
        for (const LightSource* light : lights) {
            if (!light->media_interaction) continue;
            segment.lists.light_spans.push_back(split_media_by_light(*light, segment.ray, hit.depth));
        }
    };
    if (!hit.object || !hit.object->flags.has(ObjectFlag::NoGlobalLights)) add_spans(frame.light_list);
    if (hit.object) add_spans(hit.object->light_list);
}

void lay_out_intervals(const Segment& segment, const Intersection& hit) {
    MediaLists& lists = segment.lists;
    lists.light_spans.clear();
    // A light ray collects no spans, which leaves one stretch over the whole depth.
    if (!segment.light_ray) find_light_spans(segment, hit);

    // The copy drops the light pointers and is the one that gets sorted; direct_light still needs
    // the spans with their lights.
    lists.sorted_spans.assign(lists.light_spans.begin(), lists.light_spans.end());
    Find_Lit_Intervals(lists.sorted_spans, hit.depth, lists.stretches);
    create_media_intervals(lists.stretches, *segment.media.leader, lists.cuts);
    lists.intervals.clear();
    for (const LitInterval& cut : lists.cuts) lists.intervals.push_back({cut});
}

// Dims the light by what stands in its way, and says whether nothing is left of it.
bool Media_Light_Blocked(const LightSource& light, const Ray& ray, const Vector3& point, IncidentLight& incident) {
    if (!Is_Black(incident.colour) && options.quality_flags.shadows && light.casts_shadows()) {
        Test_Shadow(light, incident.path, ray, point, incident.colour);
    }
    return Is_Black(incident.colour);
}

// What the lights send along the ray from a point, per unit of scattering.
Vector3 direct_light(const Segment& segment, double depth, const Vector3& point) {
    Flags receiver{ObjectFlag::PhotonReflectionOn, ObjectFlag::PhotonRefractionOn};
    receiver.set(ObjectFlag::PhotonCollectOff, segment.media.ignores_photons);
    const ScopedValue lit_medium(Photon_Receiver_Flags, receiver);

    Vector3 sum;
    for (const MediaLightSpan& span : segment.lists.light_spans) {
        if (depth < span.start || depth > span.end) continue;
        IncidentLight incident = Light_Ray_To_Point(*span.light, point);
        if (Media_Light_Blocked(*span.light, segment.ray, point, incident)) continue;
        sum += incident.colour * segment.media.scattering_phase(Dot(segment.ray.direction, incident.path.direction));
    }
    return sum;
}

// `place` runs from 0 to 1 over the interval. The light is not yet dimmed by the medium before it.
MediaSample sample_media_point(const Segment& segment, const MediaInterval& interval, double place) {
    Engine_Cooperate(1);
    Count(Counter::MediaSamples);
    const double depth = interval.start + place * interval.length();
    const Vector3 point = segment.ray.at(depth);
    const MediaCoefficients medium = segment.media.coefficients_at(point);

    Vector3 light;
    // A light ray needs nothing but extinction, so its samples carry no light.
    if (!segment.light_ray) {
        light = medium.emission;
        if (segment.media.has_scattering && interval.lit)
            light += medium.scattering * direct_light(segment, depth, point);
        // Not tied to interval.lit: photons can arrive where no light's span reaches.
        if (segment.media.has_scattering && Collects_Photons(segment.media)) {
            light += medium.scattering * Media_Photon_Light(segment.media, point, segment.ray.direction);
        }
    }
    // Scaling by length makes the mean of the samples an estimate of the integral: extinction 0.2
    // over a length of 5 is an optical depth of 1.
    return {light * interval.length(), medium.extinction * interval.length()};
}

void add_sample(const Segment& segment, MediaInterval& interval, double place) {
    MediaSample sample = sample_media_point(segment, interval, place);
    // Only the part of the interval in front of the sample dims it: at place 0.25 with optical
    // depth 2, that part is 0.5.
    if (!segment.light_ray) sample.light *= Transmittance(sample.optical_depth * place);
    interval.sum = interval.sum + sample;
    interval.light_squared += sample.light * sample.light;
    ++interval.samples;
}

bool has_settled(const MediaInterval& interval, const Media& leader) {
    const double n = interval.samples;
    const Vector3 mean = interval.sum.light / n;
    // This is the variance of the mean, so it tends to shrink as samples are added: lights 1 and 3
    // have mean 2 and mean square 5, giving (5 - 4) / 2 = 0.5.
    const Vector3 variance = (interval.light_squared / n - mean * mean) / n;
    // Needs at least one sample, and a threshold table with max_samples entries for the loop in
    // sample_statistically.
    return std::max({variance.x, variance.y, variance.z}) < leader.sample_thresholds[interval.samples - 1];
}

// Random or jittered samples, and then more of them wherever they disagree too much.
void sample_statistically(const Segment& segment) {
    const Media& leader = *segment.media.leader;
    // In a uniform medium each place has the same extinction, so a light ray gets by with one
    // sample.
    const int count = segment.light_ray && segment.media.is_uniform() ? 1 : leader.min_samples;
    const bool jittered = leader.method != SamplingMethod::Random;
    for (MediaInterval& interval : segment.lists.intervals) {
        for (int i = 0; i < count; ++i) {
            // Jittered samples stay within their own slice: 4 of them centre on 0.125, 0.375,
            // 0.625 and 0.875, and full jitter moves each by at most 0.125.
            add_sample(segment, interval, jittered ? (i + 0.5 + random_jitter(segment)) / count : random_fraction());
        }
    }
    if (segment.light_ray || leader.min_samples >= leader.max_samples) return;
    for (MediaInterval& interval : segment.lists.intervals) {
        while (interval.samples <= leader.max_samples && !has_settled(interval, leader)) {
            add_sample(segment, interval, random_fraction());
        }
    }
}

struct PlacedSample : MediaSample {
    double place;
};

// Samples near a place, within a part of the given width.
PlacedSample sample_near(const Segment& segment, const MediaInterval& interval, double place, double width) {
    return {sample_media_point(segment, interval, place + width * random_jitter(segment)), place};
}

// The mean between two samples. A half whose ends differ too much is halved again.
MediaSample sample_media_adaptive(const Segment& segment, const MediaInterval& interval, const PlacedSample& first,
                                  const PlacedSample& last, int levels_left) {
    const PlacedSample middle =
        sample_near(segment, interval, 0.5 * (first.place + last.place), last.place - first.place);
    if (levels_left < 1) return (first + last + middle) / 3.0;

    const auto half = [&](const PlacedSample& from, const PlacedSample& to, const MediaSample& outer) {
        const bool differs =
            Colour_Distance(Make_Colour(from.light), Make_Colour(to.light)) > segment.media.aa_threshold;
        // Each half stands for half the span. If neither is split, they add up to (first + middle
        // + last) / 3, the same as at the deepest level; a split half brings its own mean, halved.
        return differs ? sample_media_adaptive(segment, interval, from, to, levels_left - 1) / 2.0
                       : middle / 6.0 + outer / 3.0;
    };
    const MediaSample first_half = half(first, middle, first);
    return first_half + half(middle, last, last);
}

void sample_adaptively(const Segment& segment, MediaInterval& interval) {
    const Media& leader = *segment.media.leader;
    // With min_samples 5 there are 3 parts, bounded by samples near 0, 1/3, 2/3 and 1; there are
    // never fewer than 2 parts.
    const int parts = std::max(1 + leader.min_samples / 2, 2);
    const int levels = std::min(leader.aa_level - 1, deepest_subdivision);
    const double width = 1.0 / parts;

    PlacedSample start = sample_near(segment, interval, 0.0, width);
    for (int part = 1; part <= parts; ++part) {
        const PlacedSample end = sample_near(segment, interval, part * width, width);
        MediaSample mean = sample_media_adaptive(segment, interval, start, end, levels);
        // The sum still holds just the parts before this one, each scaled to the whole interval,
        // so dividing by parts gives the optical depth in front.
        if (!segment.light_ray) mean.light *= Transmittance(interval.sum.optical_depth / parts);
        interval.sum = interval.sum + mean;
        start = end;
    }
    // One mean per part was added, however many places were sampled, so accumulate has to divide
    // by parts.
    interval.samples = parts;
}

// Front to back: each interval's light is dimmed by all the intervals before it.
MediaSample accumulate(const Array<MediaInterval>& intervals) {
    MediaSample total;
    for (const MediaInterval& interval : intervals) {
        MediaSample mean = interval.sum / interval.samples;
        // The total does not yet include this interval, whose own dimming was applied during
        // sampling. Each interval needs at least one sample for the division above.
        if (mean.light != Vector3{}) mean.light *= Transmittance(total.optical_depth);
        total = total + mean;
    }
    return total;
}

// Steps through the interval about as far as the photons are apart, and leaves at each step a photon that stands for
// the step's length.
void deposit_photons(const Segment& segment, MediaInterval& interval, const Vector3& photon, Vector3& dimmed) {
    const PhotonSettings& settings = global_settings.photons;
    const double spreads = interval.length() / photon_pass.spread();
    const int wanted = Saturate_To_Int(spreads / settings.media_spacing_factor);
    const int steps = std::min(wanted, settings.media_max_steps);
    // When the step limit cuts the count, each photon stands for more: 100 spreads at a spacing
    // factor of 0.5 want 200 steps, and a limit of 50 raises the factor from 0.5 to 2.
    const double factor = wanted > steps ? spreads / steps : settings.media_spacing_factor;

    for (int step = 0; step < steps; ++step) {
        const double place = (step + 0.5 + (random_fraction() - 0.5) * settings.jitter) / steps;
        add_sample(segment, interval, place);
        // The sample above is taken in either case, because the photon's own dimming needs the
        // optical depth.
        if (!segment.media.has_scattering || segment.media.ignores_photons) continue;

        const double depth = interval.start + place * interval.length();
        const Vector3 colour = dimmed * photon_pass.spread(depth) * factor;
        Store_Media_Photon(segment.ray.at(depth), segment.ray.origin, colour, depth);
        dimmed = photon * Transmittance(interval.sum.optical_depth / (2.0 * steps));
    }
}

}  // namespace

void Compute_Media(const MediaMix& media, const Ray& ray, const Intersection& hit, Colour& colour, bool light_ray) {
    if (light_ray && !media.has_extinction) return;
    if (!light_ray) photon_memo.clear();

    // A viewing ray's samples can run this function again for light rays while its lists are being
    // read, so the two kinds must not share a set.
    const Segment segment{media, ray, light_ray, light_ray ? media_work.light_ray : media_work.viewing_ray};
    lay_out_intervals(segment, hit);
    Count(Counter::MediaIntervals, segment.lists.intervals.size());

    if (media.leader->method == SamplingMethod::Adaptive && !(light_ray && media.is_uniform())) {
        for (MediaInterval& interval : segment.lists.intervals) sample_adaptively(segment, interval);
    } else {
        sample_statistically(segment);
    }
    const MediaSample total = accumulate(segment.lists.intervals);
    Pass_Through_Haze(colour, Transmittance(total.optical_depth), total.light);
}

void Compute_Media_For_Photons(const MediaMix& media, const Ray& ray, const Intersection& hit, Colour& photon) {
    if (!media.has_extinction) return;

    // Passing true for light_ray leaves out the lights' spans and all light, so only extinction is
    // sampled.
    const Segment segment{media, ray, true, media_work.light_ray};
    lay_out_intervals(segment, hit);
    Count(Counter::MediaIntervals, segment.lists.intervals.size());

    Vector3 dimmed = Rgb(photon);
    Vector3 optical_depth;
    for (MediaInterval& interval : segment.lists.intervals) {
        deposit_photons(segment, interval, Rgb(photon), dimmed);
        if (interval.samples > 0) optical_depth += interval.sum.optical_depth / interval.samples;
    }
    Set_Rgb(photon, Rgb(photon) * Transmittance(optical_depth));
}

// Not to be called while a medium is being computed, since a Segment refers to these lists.
void Free_Media_Lists() {
    media_work = MediaWork{};
}

}  // namespace corvel
