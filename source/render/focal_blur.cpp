/*
 * Averages a pixel over rays that start from different places on the lens. Init_Focal_Blur chooses
 * the places, the batch sizes and the stopping thresholds once and keeps them in `lens`.
 * Focal_Blur_Pixel traces batch after batch, numbering its samples from 0, and jitter_camera_ray
 * uses such a number to pick the place on the lens. The loop ends when the variance of the mean is
 * low enough or the places run out.
 */
#include "render/focal_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "base/cooperate.h"
#include "base/memory.h"
#include "math/numeric.h"
#include "math/special_functions.h"
#include "render/pixel.h"
#include "scene/frame.h"
#include "surface/random.h"

namespace corvel {

namespace {

// Places on the lens, within a square of side 1. The hexagonal patterns are ordered so that each batch is spread
// evenly.
// clang-format off
constexpr UVVector square_of_4[] = {{-0.25, 0.25}, {0.25, 0.25}, {-0.25, -0.25}, {0.25, -0.25}};

constexpr UVVector hexagon_of_7[] = {
    {-0.288675, 0}, {0, 0}, {0.288675, 0}, {-0.144338, 0.25}, {-0.144338, -0.25}, {0.144338, 0.25}, {0.144338, -0.25}};

// The first batch is the centre and the six corners, the second the middles of the six sides, the
// third the inner ring. Reordering the places would leave an early stop with a lopsided sample of
// the lens.
constexpr UVVector hexagon_of_19[] = {
    {-0.19245, 0.333333}, {-0.19245, -0.333333}, {0.19245, 0.333333}, {0.19245, -0.333333},
    {0.3849, 0}, {-0.3849, 0}, {0, 0},
    {0, 0.333333}, {0, -0.333333},
    {-0.288675, 0.166667}, {-0.288675, -0.166667}, {0.288675, 0.166667}, {0.288675, -0.166667},
    {-0.096225, 0.166667}, {-0.096225, -0.166667}, {0.096225, 0.166667}, {0.096225, -0.166667},
    {-0.19245, 0}, {0.19245, 0}};

// The first seven places are the centre and the outer corners, and two rings of six follow. The
// batches of four and the last pair fill the gaps symmetrically.
constexpr UVVector hexagon_of_37[] = {
    {0, 0}, {-0.216506, 0.375}, {0.216506, -0.375}, {-0.216506, -0.375}, {0.216506, 0.375}, {-0.433013, 0}, {0.433013, 0},
    {-0.144338, 0.25}, {0.144338, -0.25}, {-0.144338, -0.25}, {0.144338, 0.25}, {-0.288675, 0}, {0.288675, 0},
    {-0.072169, 0.125}, {0.072169, -0.125}, {-0.072169, -0.125}, {0.072169, 0.125}, {-0.144338, 0}, {0.144338, 0},
    {-0.360844, 0.125}, {-0.360844, -0.125}, {0.360844, 0.125}, {0.360844, -0.125},
    {-0.288675, 0.25}, {-0.288675, -0.25}, {0.288675, 0.25}, {0.288675, -0.25},
    {-0.072169, 0.375}, {-0.072169, -0.375}, {0.072169, 0.375}, {0.072169, -0.375},
    {-0.216506, 0.125}, {-0.216506, -0.125}, {0.216506, 0.125}, {0.216506, -0.125},
    {0, 0.25}, {0, -0.25}};
// clang-format on

constexpr int usual_batch = 4;
constexpr int batches_of_7[] = {7};
constexpr int batches_of_19[] = {7, 6, 6};
// The sizes add up to 37, so the usual batch takes over exactly where the random places begin.
// With 50 samples, 13 remain and are traced as 4, 4, 4 and 1.
constexpr int batches_of_37[] = {7, 6, 6, 4, 4, 4, 4, 2};

struct LensPattern {
    std::span<const UVVector> places;
    std::span<const int> batches;  // the usual batch follows these
    // Half the distance between neighbouring places, so that strayed rays fill the gaps: in the
    // square the places are 0.5 apart, which gives 0.25.
    double spacing;                // when the pattern is used exactly as it stands
};

// Must stay sorted by size, because largest_pattern_within stops at the first pattern that is too
// large.
constexpr std::array<LensPattern, 4> lens_patterns{{
    {square_of_4, {}, 0.25},
    {hexagon_of_7, batches_of_7, 0.144338},
    {hexagon_of_19, batches_of_19, 0.096225},
    {hexagon_of_37, batches_of_37, 0.0721688},
}};

struct Lens {
    Array<UVVector> places;    // one for each sample
    Array<double> thresholds;  // entry n - 1: the variance of the mean below which n samples suffice
    std::span<const int> batches;
    double spacing = 0.0;  // how far a ray may stray from its place
    Vector3 XPerp;
    Vector3 YPerp;
    double focal_ratio = 1.0;  // the distance in focus over that of the image plane
};

// Written by Init_Focal_Blur and Free_Focal_Blur, and just read while pixels are traced.
Lens lens;

// The search skips the square of 4, so stepping back from its result is valid even when nothing
// fits. Ten samples stop at the 19 and yield the 7; three samples yield the square, of which the
// caller takes three places.
const LensPattern& largest_pattern_within(std::size_t samples) {
    const auto too_large = [&](const LensPattern& pattern) { return pattern.places.size() > samples; };
    return *(std::find_if(lens_patterns.begin() + 1, lens_patterns.end(), too_large) - 1);
}

Array<double> variance_thresholds(const Camera& camera) {
    Array<double> thresholds(camera.blur_samples);
    // One sample would ask for a quantile with zero degrees of freedom. The pixel loop ends after
    // that sample in either case.
    if (camera.blur_samples < 2) return thresholds;

    const double scale = camera.variance / chdtri(camera.blur_samples - 1, camera.confidence);
    for (int i = 0; i < camera.blur_samples; ++i) {
        Engine_Cooperate();
        // Chi-square quantiles grow with the degrees of freedom, so the threshold rises with the
        // number of samples: a mean of few samples has to show a smaller variance to be accepted.
        thresholds[i] = chdtri(i + 1.0, camera.confidence) * scale;
    }
    return thresholds;
}

// Adds the centres of free cells, drawn at random from a board that has more cells than there are samples.
void add_random_places(Array<UVVector>& places, std::size_t samples) {
    // The side is odd, so one cell is centred on the lens, and its square exceeds the sample
    // count, so the loop below can find enough free cells. For 50 samples, 7 + 1 = 8 becomes 9,
    // which makes 81 cells.
    const std::size_t side = (static_cast<std::size_t>(std::sqrt(samples)) + 1) | 1U;
    const auto cell_of = [&](double position) { return static_cast<std::size_t>((position + 0.5) * side); };
    const auto centre_of = [&](std::size_t cell) { return (2.0 * cell + 1.0) / (2.0 * side) - 0.5; };

    Array<std::uint8_t> taken(side * side);
    // Cells that hold a fixed place are marked first, which keeps random places out of them.
    for (const UVVector& place : places) taken[cell_of(place.v) * side + cell_of(place.u)] = true;
    while (places.size() < samples) {
        Engine_Cooperate();
        const std::size_t column = Random_Number() % side;
        const std::size_t row = Random_Number() % side;
        // The exchange marks the cell and returns its old state, so a cell drawn twice adds
        // nothing and the loop draws again.
        if (!std::exchange(taken[row * side + column], true)) places.push_back({centre_of(column), centre_of(row)});
    }
}

double random_fraction() {
    return static_cast<double>(Random_Number()) / max_random_number;
}

// From a pixel's centre to a random point of a random cell of a fine grid over it.
UVVector random_pixel_offset() {
    constexpr int cells = 16;
    const int column = Random_Number() % cells;
    const int row = Random_Number() % cells;
    const double across = random_fraction();
    const double down = random_fraction();
    return {(column + across) / cells - 0.5, (row + down) / cells - 0.5};
}

// Running sums over the red, green, blue and transmit of a pixel's samples.
struct SampleSums {
    std::array<double, 4> values{};
    std::array<double, 4> squares{};
    Colour total;
    std::size_t count = 0;

    void add(const Colour& sample) {
        const std::array<double, 4> channels{sample.red, sample.green, sample.blue, sample.transmit};
        for (std::size_t i = 0; i < channels.size(); ++i) {
            values[i] += channels[i];
            squares[i] += Square(channels[i]);
        }
        total += sample;
        ++count;
    }

    // Per channel, this is the mean of the squares less the square of the mean, divided by n.
    // Samples 0 and 1 give (0.5 - 0.25) / 2 = 0.125. One channel at or above the limit is enough
    // to fail. At least one sample must have been added.
    bool variance_of_mean_below(double limit) const {
        const auto n = static_cast<double>(count);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if ((squares[i] / n - Square(values[i] / n)) / n >= limit) return false;
        }
        return true;
    }
};

}  // namespace

// Has to run before Init_Camera_Rays, which reads focal_blur_on to decide whether ray origins
// move.
void Init_Focal_Blur() {
    const Camera& camera = frame.camera;
    focal_blur_on = camera.has_focal_blur();
    if (!focal_blur_on) return;

    const auto samples = static_cast<std::size_t>(camera.blur_samples);
    const LensPattern& pattern = largest_pattern_within(samples);
    // Fewer than four samples take just the start of the square pattern.
    const std::span<const UVVector> fixed = pattern.places.first(std::min(samples, pattern.places.size()));

    lens.thresholds = variance_thresholds(camera);
    lens.places.assign(fixed.begin(), fixed.end());
    add_random_places(lens.places, samples);
    lens.batches = pattern.batches;
    // Once random places are mixed in, the pattern's own spacing no longer fits, so the reach
    // follows the density: 100 samples give 0.5 / 10 = 0.05.
    lens.spacing = samples == pattern.places.size() ? pattern.spacing : 0.5 / std::sqrt(samples);
    // The two crosses give unit vectors perpendicular to the view direction, so the lens faces it
    // squarely even if `up` leans.
    lens.XPerp = Normalised(Cross(camera.up, camera.direction));
    lens.YPerp = Normalised(Cross(camera.direction, lens.XPerp));
    lens.focal_ratio = camera.focal_distance / Length(camera.direction);
}

void Free_Focal_Blur() {
    focal_blur_on = false;
    lens = Lens{};
}

Colour Focal_Blur_Pixel(int x, int y) {
    SampleSums sums;
    for (std::size_t batch = 0; sums.count < lens.places.size(); ++batch) {
        const int batch_size = batch < lens.batches.size() ? lens.batches[batch] : usual_batch;
        const std::size_t end = std::min(sums.count + batch_size, lens.places.size());
        while (sums.count < end) {
            const UVVector offset = random_pixel_offset();
            // The count is read before add() raises it, so samples are numbered from 0 and match
            // the indices of lens.places.
            sums.add(Trace_Camera_Ray(x + offset.u, y + offset.v, static_cast<int>(sums.count)));
        }
        // Testing between batches, not after single samples, keeps the symmetric groups of places
        // whole.
        if (sums.variance_of_mean_below(lens.thresholds[sums.count - 1])) break;
    }
    return sums.total / static_cast<double>(sums.count);
}

void jitter_camera_ray(Vector3& origin, Vector3& direction, int sample) {
    const double stray_across = 2.0 * random_fraction() - 1.0;
    const double stray_down = 2.0 * random_fraction() - 1.0;
    const UVVector place = lens.places[sample] + UVVector{stray_across, stray_down} * lens.spacing;
    // Half the aperture scales the unit square, so a place at 0.5 with an aperture of 2 moves the
    // origin by 0.5.
    const Vector3 offset = (place.u * lens.XPerp - place.v * lens.YPerp) * (0.5 * frame.camera.aperture);

    origin += offset;
    // The scaled direction reaches the point in focus from the old origin, and subtracting the
    // offset makes the moved ray reach the same point. With direction (0, 0, 1), ratio 5 and
    // offset (0.1, 0, 0), the new direction is (-0.1, 0, 5), and both rays meet at (0, 0, 5).
    direction = direction * lens.focal_ratio - offset;
}

}  // namespace corvel
