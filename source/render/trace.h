// Follows a ray to what it hits and finds its colour. Every ray of the renderer but the shadow rays comes through here.
#pragma once

#include <span>

#include "geometry/object.h"
#include "math/colour.h"

namespace corvel {

// 1 for a camera ray, and one more for each reflection, refraction or gather on the way.
inline int Trace_Level = 1;
inline int Highest_Trace_Level = 0;

// 1 in ordinary tracing, and one more within each radiosity gather.
inline int Radiosity_Depth = 1;

void Init_Tracer();
void Free_Tracer();

// The frame's objects that have a surface, for searching when there is no bounding tree.
std::span<const SceneObject* const> Traceable_Objects();

// Replaces `best` by a nearer hit among the objects that this kind of ray can see, and says whether it did.
bool Find_Nearest_Hit(const Ray& ray, Intersection& best);

// Colours a ray at the current trace level. `weight` is the most that it can add to its pixel. Returns the depth of
// the hit, max_distance for the background, or bound_huge for a ray too deep or too faint to trace, which is black.
// While photons are shot, the colour is the photon that the ray carries.
double Trace_Ray(const Ray& ray, Colour& colour, double weight);

// The same, one level down.
double Trace_Secondary_Ray(const Ray& ray, Colour& colour, double weight);

// Colours the latest camera ray, with the help of the StereoCache when that is on.
Colour Trace_Primary_Ray(const Ray& ray);

// Sets the ray's interiors to those of the objects that contain its origin.
void Find_Enclosing_Interiors(Ray& ray);

// Whether every object that the ray is inside is hollow, so that atmosphere and media act on it.
bool Is_In_Hollow_Space(const Ray& ray);

}  // namespace corvel
