// All the media that one stretch of a ray lies in, taken together.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "geometry/ray.h"
#include "surface/media.h"

namespace corvel {

// Red, green and blue, per unit length.
struct MediaCoefficients {
    Vector3 extinction;
    Vector3 emission;
    Vector3 scattering;
};

class MediaMix {
public:
    // There must be a medium among the lists.
    explicit MediaMix(std::span<const MediaList* const> lists);

    MediaCoefficients coefficients_at(const Vector3& point) const { return uniform_ ? *uniform_ : evaluate(point); }

    // The share of light that is scattered through an angle with this cosine.
    double scattering_phase(double cosine) const;

    const Media* leader = nullptr;  // the one with the most intervals, whose sampling settings hold for all
    double aa_threshold = 1000.0;
    bool has_extinction = false;
    bool has_scattering = false;
    bool ignores_photons = true;
    bool is_uniform() const { return uniform_.has_value(); }

private:
    MediaCoefficients evaluate(const Vector3& point) const;

    std::span<const MediaList* const> lists_;
    std::optional<MediaCoefficients> uniform_;
};

// The media of the objects that a ray is inside. There are none where one of those objects is solid.
class InteriorMedia {
public:
    explicit InteriorMedia(const Ray& ray);

    bool empty() const { return count_ == 0; }
    MediaMix mix() const { return MediaMix({lists_.data(), count_}); }

private:
    std::array<const MediaList*, InteriorStack::capacity> lists_;
    std::size_t count_ = 0;
};

}  // namespace corvel
