/*
 * Prepares media for rendering and moves their densities. Post_Process_Media derives flags,
 * extinction and sample limits from the other fields, so it must run again if one of those changes
 * later.
 */
#include "surface/media.h"

#include "math/numeric.h"
#include "math/special_functions.h"

namespace corvel {
namespace {

bool is_black(const Colour& colour) {
    return Rgb(colour) == Vector3{};
}

// The limits of a chi-square test, scaled so that the limit for the greatest number of samples is `variance`.
Array<double> sample_thresholds(const Media& media) {
    Array<double> thresholds(media.max_samples, 0.0);
    // A single sample leaves no degrees of freedom to test, so its limit stays 0.
    if (media.max_samples <= 1) return thresholds;
    const double greatest = chdtri(media.max_samples - 1, media.confidence);
    // The fallback avoids dividing by a limit of 0.
    const double scale = greatest > 0.0 ? media.variance / greatest : media.variance * epsilon;
    for (int i = 0; i < media.max_samples; ++i) thresholds[i] = chdtri(i + 1, media.confidence) * scale;
    return thresholds;
}

void post_process(Media& media) {
    media.extinction = media.absorption + media.extinction_factor * media.scattering;
    media.has_absorption = !is_black(media.absorption);
    media.has_emission = !is_black(media.emission);
    media.has_scattering = !is_black(media.scattering);
    // Judged by the two colours and not by the extinction, so scattering counts even when the
    // extinction factor is 0.
    media.has_extinction = media.has_absorption || media.has_scattering;
    media.is_constant = media.densities.empty();
    media.sample_thresholds = sample_thresholds(media);
    for (Pigment& density : media.densities) Post_Pigment(density);
}

}  // namespace

void Post_Process_Media(MediaList& list) {
    for (Media& media : list) post_process(media);
}

void Transform_Density(Media& media, const Transform& transform) {
    // Only the density patterns are tied to places in space.
    for (Pigment& density : media.densities) Transform_TPattern(density, transform);
}

void Transform_Media(MediaList& list, const Transform& transform) {
    for (Media& media : list) Transform_Density(media, transform);
}

}  // namespace corvel
