#include "render/photons/photon_light.h"

#include <algorithm>
#include <utility>

#include "base/statistics.h"
#include "render/photons/photon_gather.h"
#include "render/trace.h"
#include "scene/global_settings.h"

namespace corvel {
namespace {

// The density of photons already falls with the angle at which they arrive, so the diffuse model's cosine is divided
// out again, down to this.
constexpr double least_cosine = 0.1;

constexpr double widening_factor = 3.0;

GatheredPhotons spare_list;

std::size_t most_photons() {
    return static_cast<std::size_t>(global_settings.photons.max_gather_count);
}

void gather_on(const LitSurface& surface, double radius, GatheredPhotons& found) {
    Gather_Photons(photon_maps.surface, {surface.point, radius, most_photons(), surface.normal}, found);
}

double density_of(const GatheredPhotons& found) {
    constexpr double next_to_nothing = 1e-16;
    return found.photons.empty() ? next_to_nothing : static_cast<double>(found.photons.size()) / Square(found.radius);
}

// A wider gather that is much denser has reached into a bright patch, whose edge it would only blur.
bool improves_on(const GatheredPhotons& wide, const GatheredPhotons& narrow) {
    const PhotonSettings& settings = global_settings.photons;
    const double growth = density_of(wide) / density_of(narrow) - 1.0;
    return wide.photons.empty() || growth < settings.expand_tolerance ||
           std::ssize(wide.photons) < settings.min_expand_count;
}

void widen_gather(const LitSurface& surface, GatheredPhotons& found) {
    gather_on(surface, widening_factor * photon_maps.surface.gather_radius, spare_list);
    if (!improves_on(spare_list, found)) return;
    std::swap(found, spare_list);
    Count(Counter::PhotonGatherExpansions);
}

// The first layer at a hit gathers for all. Only if it found nothing does a later one try again, and farther afield.
const GatheredPhotons& photons_around(const LitSurface& surface, PhotonMemo& memo) {
    GatheredPhotons& found = memo.gathered;
    if (memo.valid && !found.photons.empty()) return found;

    gather_on(surface, photon_maps.surface.gather_radius, found);
    memo.widened = std::exchange(memo.valid, true);
    if (memo.widened && std::ssize(found.photons) < global_settings.photons.min_gather_count) {
        widen_gather(surface, found);
    }
    return found;
}

}  // namespace

Vector3 Surface_Photon_Light(const LitSurface& surface, const Shading& shading) {
    Count(Counter::PhotonGathers);
    StereoCacheEntry* const entry = shading.visit.entry;
    const GatheredPhotons& found = photons_around(surface, entry ? entry->photons : photon_memo);
    if (found.photons.empty() || found.radius == 0.0) return {};

    const bool lit_from_behind = shading.hit.object->flags.has(ObjectFlag::DoubleIlluminate);
    Vector3 sum;
    for (const auto& [distance_squared, photon] : found.photons) {
        const Vector3 to_light = photon->towards_source();
        if (!lit_from_behind && Dot(to_light, surface.normal) < epsilon) continue;
        const double cosine = std::clamp(Dot(to_light, shading.hit.normal), least_cosine, 1.0);
        sum += Reflect_Light(surface, to_light, photon->power() * (1.0 / cosine), Radiosity_Depth <= 1);
    }
    return sum / (pi * Square(found.radius));
}

Vector3 Media_Photon_Light(const MediaMix& media, const Vector3& point, const Vector3& view) {
    GatheredPhotons& found = spare_list;
    Gather_Photons(photon_maps.media, {point, photon_maps.media.gather_radius, most_photons()}, found);
    if (found.photons.empty() || found.radius == 0.0) return {};

    Vector3 sum;
    for (const auto& [distance_squared, photon] : found.photons) {
        sum += photon->power() * media.scattering_phase(Dot(view, photon->towards_source()));
    }
    return sum / (4.0 / 3.0 * pi * found.radius * Square(found.radius));
}

void Free_Gather_Lists() {
    spare_list = GatheredPhotons{};
    photon_memo = PhotonMemo{};
}

}  // namespace corvel
