/*
 * Adds up the media that a stretch of ray lies in. InteriorMedia collects the media lists of the
 * objects around a ray, and MediaMix goes through them once to settle its flags and leader. If no
 * density varies, it also keeps one set of coefficients for every point. A mix borrows the array
 * of lists, so the InteriorMedia behind it must outlive it.
 */
#include "render/media/media_mix.h"

#include <algorithm>
#include <cmath>

#include "math/numeric.h"
#include "surface/interior.h"

namespace corvel {
namespace {

double phase_of(const Media& medium, double cosine) {
    // Maps a cosine of -1 to 0 and of 1 to 1, so the hazy phase climbs from 0.58 to 5.77.
    const double forward = 0.5 * (1.0 + cosine);
    const double forward_8 = Square(Square(Square(forward)));
    switch (medium.scattering_type) {
        case ScatteringType::MieHazy: return 0.576655375 * (1.0 + 9.0 * forward_8);
        case ScatteringType::MieMurky: return 0.495714547 * (1.0 + 50.0 * Square(Square(forward_8)));
        case ScatteringType::Rayleigh: return 0.799372013 * (1.0 + Square(cosine));
        case ScatteringType::HenyeyGreenstein: {
            const double g = medium.eccentricity;
            // At a cosine of 1 this is the square of 1 - g: g = 0.5 gives 0.25 and a phase of 6,
            // while g = 1 gives zero, hence the test before dividing.
            const double spread = 1.0 + g * g - 2.0 * g * cosine;
            return spread > 0.0 ? (1.0 - g * g) / (spread * std::sqrt(spread)) : 0.0;
        }
        default: return 1.0;
    }
}

bool has_plain_density(const Media& medium) {
    return std::ranges::all_of(medium.densities,
                               [](const Pigment& density) { return density.type == Pattern_Type::Plain; });
}

}  // namespace

MediaMix::MediaMix(std::span<const MediaList* const> lists) : lists_(lists) {
    bool uniform = true;
    for (const MediaList* list : lists) {
        for (const Media& medium : *list) {
            if (!leader || medium.intervals > leader->intervals) leader = &medium;
            has_extinction |= medium.has_extinction;
            has_scattering |= medium.has_scattering;
            ignores_photons &= medium.ignore_photons;
            uniform &= has_plain_density(medium);
        }
    }
    for (const Media& medium : *lists.front()) aa_threshold = std::min(aa_threshold, medium.aa_threshold);
    // Any point will do, since no density depends on it.
    if (uniform) uniform_ = evaluate({});
}

MediaCoefficients MediaMix::evaluate(const Vector3& point) const {
    MediaCoefficients sum;
    for (const MediaList* list : lists_) {
        for (const Media& medium : *list) {
            // Densities of one medium multiply, so 0.5 and 0.4 scale its coefficients by 0.2;
            // separate media add up.
            Vector3 density = Uniform_Vector(1.0);
            for (const Pigment& factor : medium.densities)
                density *= Rgb(Compute_Pigment(factor, point, nullptr).colour);
            sum.extinction += density * Rgb(medium.extinction);
            sum.emission += density * Rgb(medium.emission);
            sum.scattering += density * Rgb(medium.scattering);
        }
    }
    return sum;
}

// Media that share an object add their phases; the objects are averaged.
double MediaMix::scattering_phase(double cosine) const {
    double sum = 0.0;
    for (const MediaList* list : lists_) {
        for (const Media& medium : *list) sum += phase_of(medium, cosine);
    }
    return sum / static_cast<double>(lists_.size());
}

InteriorMedia::InteriorMedia(const Ray& ray) {
    if (!std::ranges::all_of(ray.interiors, &Interior::hollow)) return;
    for (const Interior* interior : ray.interiors) {
        // Objects without media are left out, so they do not lower the average in
        // scattering_phase.
        if (!interior->media.empty()) lists_[count_++] = &interior->media;
    }
}

}  // namespace corvel
