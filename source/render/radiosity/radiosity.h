// Radiosity adds the light that reaches a surface from other surfaces and from the sky. Such light changes slowly from
// place to place, so it is measured at scattered points only (gather.h), kept for the frame (octree.h) and interpolated
// in between (reuse.h). A coarse pretrace lays down the first samples, so that the picture's own pixels find some on
// every side.
//
// While a frame renders, its samples also go to a continuation file, from which a stopped render can take them up.
#pragma once

#include "math/vector.h"
#include "render/radiosity/gather.h"
#include "render/trace.h"
#include "scene/global_settings.h"

namespace corvel {

// Set by the pretrace, or by a cache file whose render had completed it.
inline bool Radiosity_Pretrace_Done = false;

// Loads the scene's `load_file` and, for a continued render, the continuation file. Nothing happens with radiosity off.
void Init_Radiosity();

// Writes the scene's `save_file`. The continuation file is left only if the user has stopped the render.
void Deinit_Radiosity();

// Whether the ray being traced is to see indirect light at its hit.
inline bool Is_Radiosity_Wanted() {
    return global_settings.radiosity.enabled && Radiosity_Depth <= global_settings.radiosity.recursion_limit;
}

// The indirect light that falls on a point.
Vector3 Compute_Ambient(const AmbientPoint& place);

// Between these two, samples are taken more densely.
void Begin_Radiosity_Pretrace();
void End_Radiosity_Pretrace();

// Notes in the continuation file the brightness with which the render began, if it has found any light.
void Record_Radiosity_Brightness();

}  // namespace corvel
