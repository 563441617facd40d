/*
 * Finds the objects that photons are to be aimed at and covers each with rings of rays, tracing
 * those that carry enough light. An estimate can be made over the same targets without tracing, so
 * that the spacing can be settled first. Each pair of target and light gets its own Volley, whose
 * constructor overwrites the global photon_pass, so one volley must be finished before the next is
 * constructed. What the rays meet comes back to it through photon_pass.reached_target, which
 * decides when the rings may stop.
 */
#include "render/photons/photon_shooting.h"

#include <cmath>
#include <optional>

#include "base/cooperate.h"
#include "base/messages.h"
#include "base/statistics.h"
#include "geometry/csg.h"
#include "math/numeric.h"
#include "render/photons/photon_map.h"
#include "render/photons/photon_pass.h"
#include "render/trace.h"
#include "scene/frame.h"
#include "scene/global_settings.h"
#include "surface/random.h"

namespace corvel {
namespace {

constexpr double faintest_share = 0.00001;  // of the light's colour, for a photon to be fired
constexpr int photons_between_reports = 100;

struct BoundingSphere {
    Vector3 centre;
    double radius;

    bool is_unbounded() const { return radius > max_distance; }
};

// The radius is half the box's diagonal, so the corners are inside: a box of 2 by 2 by 1 has a
// diagonal of 3 and a radius of 1.5.
BoundingSphere sphere_around(const SceneObject& object) {
    const Extent box = Extent_Of(object.bbox);
    return {0.5 * (box.lower + box.upper), 0.5 * Distance(box.lower, box.upper)};
}

// Parallel rays would have to cover all of it, where a point light has only its own directions to cover.
bool is_endless(const LightSource& light, const SceneObject& target) {
    return light.parallel && sphere_around(target).is_unbounded();
}

// A CSG object that is itself a target is visited as a whole and its children are not looked at,
// so they get no volley of their own. Only an unmarked one is searched for targets further down.
template <typename Visitor>
void for_each_target(const ObjectList& objects, const LightSource& light, const Visitor& visit) {
    for (const ObjectPtr& object : objects) {
        if (object->type.has(ObjectType::Light)) continue;
        if (!object->flags.has(ObjectFlag::PhotonTarget)) {
            if (Is_Csg(*object)) for_each_target(Children_Of(*object), light, visit);
        } else if (!object->flags.has(ObjectFlag::NoGlobalLights)) {
            if (Refracts_Photons(light, *object) || Reflects_Photons(light, *object)) visit(*object);
            Engine_Cooperate(1);
        }
    }
}

double spacing_on(const SceneObject& target) {
    return target.photon_density * global_settings.photons.spacing;
}

// How far from a point light the spacing holds: at the target's centre, unless that is where the light is. A box is
// kept in single precision, so its centre is known only roughly.
double spacing_distance(const BoundingSphere& sphere, double to_centre) {
    constexpr double box_precision = 1e-6;
    if (sphere.is_unbounded()) return to_centre < epsilon ? 1.0 : to_centre;
    // The result is used as a divisor, so a distance near zero must be replaced. With a centre
    // 1000 from the origin and a radius of 10, the margin is about 0.001 more than epsilon.
    return to_centre < epsilon + box_precision * (Length(sphere.centre) + sphere.radius) ? sphere.radius : to_centre;
}

// About half the photons hit. One that is split, or is stored on the target's own far side, counts more than once.
double estimate_for(const SceneObject& target, const LightSource& light) {
    // Written as a negation so that a spacing that is not a number is turned away together with
    // zero, before the division below.
    if (is_endless(light, target) || !(spacing_on(target) > 0.0)) return 0.0;
    // The disc's area in squares of one spacing, halved: a radius of 2 at a spacing of 0.1 gives
    // about 628 photons.
    double photons = 0.5 * pi * Square(sphere_around(target).radius / spacing_on(target));
    if (!Refracts_Photons(light, target)) return photons;

    const bool reflects = Reflects_Photons(light, target);
    if (reflects) photons *= 1.5;
    // The factors multiply. A target that refracts, reflects and collects counts 1.5 times 3, or
    // 4.5 times the base, and one that only refracts and collects counts twice.
    if (!target.flags.has(ObjectFlag::PhotonCollectOff)) photons *= reflects ? 3.0 : 2.0;
    return photons;
}

double random_fraction() {
    return Random_Number() / double{max_random_number};
}

// The line about which the rings lie.
struct Aim {
    Vector3 origin;
    Vector3 axis;
    Vector3 side;  // where the azimuth is 0
    // From the light's centre or grid point to the target's centre in a straight line, even for a
    // parallel light, whose axis need not run through both.
    double distance;

    Vector3 outwards(double phi) const { return std::cos(phi) * side + std::sin(phi) * Cross(axis, side); }
};

Aim aim_from(const Vector3& source, const LightSource& light, const Vector3& target) {
    const double distance = Distance(target, source);
    if (light.parallel) {
        const Vector3 axis = Normalised_Or(light.direction, {0.0, 0.0, 1.0});
        // Slides the start sideways, in the plane through the light, until the axis runs through
        // the target. With the light at the origin shining along z and a target at (3, 0, 10), the
        // rays start about (3, 0, 0).
        return {target - Dot(axis, target - source) * axis, axis, Side_Vector(axis), distance};
    }
    // From the target's own centre no direction leads to it, and dividing by the distance would
    // fail. A fixed axis serves, with a side at right angles to it.
    if (distance < epsilon) return {source, {0.0, 0.0, 1.0}, {0.0, 1.0, 0.0}, distance};
    const Vector3 axis = (target - source) / distance;
    return {source, axis, Side_Vector(axis), distance};
}

// All the photons of one light at one target. Theta is the angle from the axis or, for a parallel light, the distance
// from it; phi goes round it.
class Volley {
public:
    Volley(const SceneObject& target, const LightSource& light)
        : light_(light), sphere_(sphere_around(target)), aim_(aim_from(light.centre, light, sphere_.centre)) {
        double spacing = spacing_on(target);
        // Turns a distance on the target into an angle at the light: 0.1 seen from 20 away is
        // 0.005. PhotonPass::spread multiplies by the path length to get a distance back.
        if (!light.parallel) spacing /= spacing_distance(sphere_, aim_.distance);
        if (light.area_light && light.photon_area_light) {
            // Where every direction is shot from each point of a 4 by 4 grid, a spacing 4 times as
            // wide leaves a sixteenth of the directions, and so about the same number of photons.
            spacing *= std::sqrt(static_cast<double>(light.size1) * light.size2);
            if (!light.parallel) grid_ = {light.size1, light.size2};
        }
        // Assigning the whole struct also clears the path length and the flags and starts the
        // bounce sequence afresh.
        photon_pass = {.light = &light, .target = &target, .spacing = spacing};
        theta_step_ = light.parallel ? spacing : std::atan(spacing);
    }

    void shoot() {
        // A step of zero would keep the loop below from ever advancing.
        if (!(theta_step_ > 0.0)) return;
        const double last_theta = outermost_theta();
        bool has_hit = false;
        for (double theta = 0.0; theta < last_theta; theta += theta_step_) {
            photon_pass.reached_target = false;
            shoot_ring(theta);
            if (photon_pass.reached_target) {
                has_hit = true;
            } else if (has_hit && theta > global_settings.photons.autostop * last_theta) {
                break;
            }
        }
        report_progress("");
    }

private:
    double outermost_theta() const {
        if (light_.parallel) return sphere_.radius;
        // From inside the sphere the target may lie in any direction, so the rings go on until
        // they have covered them all.
        return aim_.distance >= sphere_.radius ? std::atan(sphere_.radius / aim_.distance) : pi;
    }

    void shoot_ring(double theta) {
        const double jitter = global_settings.photons.jitter;
        // Keeps photons about as far apart along the ring as the rings are from each other. At a
        // theta of 0.1 and a step of 0.01 the ring gets 63 photons. At the centre a full turn as
        // the step gives just one.
        const double phi_step = theta < epsilon ? two_pi : theta_step_ / (light_.parallel ? theta : std::sin(theta));
        const double first_phi = random_fraction() * phi_step / 2.0 - pi;
        // Stopping half a step short of the full turn keeps the last photon, before jitter, from
        // crowding the first. The random start keeps the rings from lining up.
        for (double phi = first_phi; phi < first_phi + two_pi - phi_step / 2.0; phi += phi_step) {
            const double jittered_phi = phi + (random_fraction() - 0.5) * phi_step * jitter;
            const double jittered_theta = theta + (random_fraction() - 0.5) * theta_step_ * jitter;
            for (int i = 0; i < grid_[0]; ++i) {
                for (int j = 0; j < grid_[1]; ++j) shoot_photon(aim_from_grid(i, j), jittered_theta, jittered_phi);
            }
        }
    }

    Aim aim_from_grid(int i, int j) const {
        if (grid_ == std::array{1, 1}) return aim_;
        // Runs from -0.5 to 0.5 across the light: a size of 3 gives -0.5, 0 and 0.5. A size of 1
        // stays in the middle, which also avoids a division by zero.
        const auto offset = [](int index, int size) { return size > 1 ? index / (size - 1.0) - 0.5 : 0.0; };
        const Vector3 source = light_.centre + offset(i, grid_[0]) * light_.axis1 + offset(j, grid_[1]) * light_.axis2;
        return aim_from(source, light_, sphere_.centre);
    }

    void shoot_photon(const Aim& aim, double theta, double phi) {
        Check_User_Abort();
        Count(Counter::PhotonsShot);
        Ray ray = light_.parallel ? Ray{aim.origin + theta * aim.outwards(phi), aim.axis}
                                  : Ray{aim.origin, std::cos(theta) * aim.axis - std::sin(theta) * aim.outwards(phi)};

        // A beam is measured where the photon passes the target.
        const double profile = Light_Profile(light_, ray.at(std::max(aim.distance, sphere_.radius)), -ray.direction);
        // Each grid point gives an equal part of the light, so that the whole grid adds up to one
        // light.
        const double share = profile / grid_[0] / grid_[1];
        // Must be cleared before the projection test, which adds to it and takes a value above
        // zero to mean a hit.
        photon_pass.path_distance = 0.0;
        if (share < faintest_share || (light_.projected_through && !pass_projection_object(ray))) return;

        set_interiors(ray);
        // The colour leaves out distance and spacing. Both are applied when the photon is stored,
        // once the length of its path is known.
        Colour photon = Make_Colour(Rgb(light_.colour) * share);
        Trace_Ray(ray, photon, 1.0);
        if (++fired_ % photons_between_reports == 0) {
            report_progress(String_Printf(", area %d, %d", grid_[0], grid_[1]));
        }
    }

    // Moves the ray to the object's far side; false if it misses the object.
    bool pass_projection_object(Ray& ray) const {
        // Each turn restarts the ray just beyond the surface found, so that the same surface is
        // not met again, until nothing of the object lies ahead. The way covered counts towards
        // the photon's path.
        while (const std::optional<Intersection> hit = Nearest_Object_Hit(*light_.projected_through, ray)) {
            Check_User_Abort();
            ray.origin = ray.at(hit->depth + epsilon);
            photon_pass.path_distance += hit->depth + epsilon;
        }
        return photon_pass.path_distance > 0.0;
    }

    // Rays that share an origin start inside the same objects, so the lookup is repeated only when
    // the origin changes. It must come after the projection object has moved the ray.
    void set_interiors(Ray& ray) {
        if (!last_ray_ || last_ray_->origin != ray.origin) {
            last_ray_ = ray;
            Find_Enclosing_Interiors(*last_ray_);
        }
        ray.interiors = last_ray_->interiors;
    }

    void report_progress(const std::string& ending) const {
        Status_Printf("\rBuilding Photon Maps... this=%lld, total=%zu, m=%zu%s", fired_,
                      photon_maps.surface.photons.size(), photon_maps.media.photons.size(), ending.c_str());
    }

    const LightSource& light_;
    // aim_ is initialised from sphere_, so sphere_ must stay declared before it.
    BoundingSphere sphere_;
    Aim aim_;
    std::array<int, 2> grid_{1, 1};  // of the points on an area light that shoot
    double theta_step_;
    std::optional<Ray> last_ray_;  // whose interiors were looked up
    // Counts the photons traced in this volley, whereas Counter::PhotonsShot also takes in those
    // dropped as too faint or for missing the projection object.
    long long fired_ = 0;
};

void Shoot_Photons_At_Object(const SceneObject& target, const LightSource& light) {
    // Must be asked before a Volley is made, since a parallel light's rings would run out to the
    // radius of the unbounded sphere.
    if (is_endless(light, target)) {
        Report_Warning(0, "A parallel light cannot shoot photons at an unbounded target. The target is skipped.");
        return;
    }
    Volley(target, light).shoot();
}

}  // namespace

double Estimate_Photon_Count(const LightSource& light) {
    double photons = 0.0;
    for_each_target(frame.object_list, light,
                    [&](const SceneObject& target) { photons += estimate_for(target, light); });
    return photons;
}

void Shoot_Photons_At_Targets(const LightSource& light) {
    if (light.light_type == LightType::Cylinder && !light.parallel) {
        Report_Warning(0, "Cylinder lights should be parallel when used with photons.");
    }
    for_each_target(frame.object_list, light,
                    [&](const SceneObject& target) { Shoot_Photons_At_Object(target, light); });
}

}  // namespace corvel
