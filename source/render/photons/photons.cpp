/*
 * Runs the photon stage of a frame: the two global maps are either loaded or shot, given their
 * gathering radii, and saved if that was asked for. Shot photons are sorted first, while loaded
 * ones are taken in the order they come. Shooting borrows the global trace limits for its own and
 * gives them back before the radii are estimated.
 */
#include "render/photons/photons.h"

#include <algorithm>
#include <cmath>

#include "base/cooperate.h"
#include "base/messages.h"
#include "base/scoped_value.h"
#include "kytms/progress_messages.h"
#include "render/photons/photon_file.h"
#include "render/photons/photon_gather.h"
#include "render/photons/photon_light.h"
#include "render/photons/photon_pass.h"
#include "render/photons/photon_shooting.h"
#include "scene/frame.h"
#include "scene/global_settings.h"

namespace corvel {
namespace {

void announce(const char* phase) {
    Status_Printf("\n%s...", phase);
    Send_RenderInfo(phase);
}

// Works on a copy, so dropping the shadowless lights leaves the frame's own list whole.
Array<LightSource*> shooting_lights() {
    Array<LightSource*> lights = frame.light_list;
    lights.insert(lights.end(), frame.group_light_list.begin(), frame.group_light_list.end());
    std::erase_if(lights, [](const LightSource* light) { return light->light_type == LightType::Shadowless; });
    return lights;
}

// The number of photons goes with the inverse square of the spacing. An estimate of 40000 for a
// count of 10000 doubles the spacing, which leaves a quarter as many. The count must be above
// zero.
void fit_spacing_to_count(PhotonSettings& settings, const Array<LightSource*>& lights) {
    double estimate = 0.0;
    for (const LightSource* light : lights) estimate += Estimate_Photon_Count(*light);
    settings.spacing *= std::sqrt(estimate / settings.count);
}

void shoot_photons(PhotonSettings& settings) {
    announce("Building Photon Maps");
    // A negative setting means that the photons have no limit of their own and use the global one.
    // Both are read before the scoped values below replace the globals.
    const int levels = settings.max_trace_level >= 0 ? settings.max_trace_level : global_settings.max_trace_level;
    const double bailout = settings.adc_bailout >= 0.0 ? settings.adc_bailout : global_settings.adc_bailout;
    const ScopedValue own_levels(global_settings.max_trace_level, std::min(levels, greatest_trace_level));
    const ScopedValue own_bailout(global_settings.adc_bailout, bailout);
    const ScopedValue shooting(Shooting_Photons_Flag, true);

    const Array<LightSource*> lights = shooting_lights();
    // Must come before the first volley, which reads the spacing when it is constructed.
    if (settings.count > 0) fit_spacing_to_count(settings, lights);
    Engine_Cooperate();
    for (const LightSource* light : lights) Shoot_Photons_At_Targets(*light);
}

void load_photons(const std::string& name) {
    announce("Loading Photon Maps");
    // A failed load is reported as an error, whereas a failed save gives only a warning, because
    // the maps in memory can still be used.
    if (!Load_Photon_Maps(name, photon_maps)) Report_Error("Could not load photon map (%s)", name.c_str());
    Engine_Cooperate();
}

void save_photons(const std::string& name) {
    if (photon_maps.surface.photons.empty() && photon_maps.media.photons.empty()) {
        Report_Warning(0, "Could not save photon map - no photons!");
        return;
    }
    announce("Saving Photon Maps");
    if (!Save_Photon_Maps(name, photon_maps)) Report_Warning(0, "Could not save photon map.");
}

}  // namespace

void Build_Photon_Maps() {
    PhotonSettings& settings = global_settings.photons;
    if (settings.file_mode == PhotonFileMode::Load) {
        load_photons(settings.file_name);
    } else {
        shoot_photons(settings);
        Sort_Photon_Map(photon_maps.surface.photons);
        Sort_Photon_Map(photon_maps.media.photons);
    }
    // Needs the finished map, and comes before the save so that the radius is already set in what
    // is handed over.
    Estimate_Gather_Radius(photon_maps.surface, settings.surface_radius, false);
    Estimate_Gather_Radius(photon_maps.media, settings.media_radius, true);
    if (settings.file_mode == PhotonFileMode::Save) save_photons(settings.file_name);
    Engine_Cooperate();
}

void Free_Photon_Maps() {
    // Assigning fresh values drops the photons, and with photon_pass the pointers to the last
    // light and target, which must not be used once the scene is gone.
    photon_maps = PhotonMaps{};
    photon_pass = PhotonPass{};
    Free_Gather_Lists();
}

}  // namespace corvel
