// Finds the photons nearest to a point, and how far it is worth looking for them.
#pragma once

#include <cstddef>

#include "base/memory.h"
#include "math/vector.h"

namespace corvel {

struct Photon;
struct PhotonGatherRadius;
struct PhotonMap;

struct NearPhoton {
    double distance_squared;
    const Photon* photon;
};

struct GatheredPhotons {
    Array<NearPhoton> photons;
    double radius = 0.0;  // that holds them: the radius searched or, when the list is full, the farthest's distance
};

struct PhotonQuery {
    Vector3 point;
    double radius;
    std::size_t most;  // photons to keep; at least 1
    // Photons off the plane across this normal count as farther away, so that few are taken from other surfaces.
    Vector3 normal = {};
};

// The map must be sorted.
void Gather_Photons(const PhotonMap& map, const PhotonQuery& query, GatheredPhotons& found);

// Settles the map's gather radius: the one given, or else one that holds a full list where the density is average.
void Estimate_Gather_Radius(PhotonMap& map, const PhotonGatherRadius& given, bool is_media);

// The photons gathered at the hit being shaded, kept for its other layers and textures.
struct PhotonMemo {
    GatheredPhotons gathered;
    bool valid = false;
    bool widened = false;

    void clear() { valid = widened = false; }

    // For the other eye. An empty gather would make its first layer look farther afield than this eye's did.
    void rewind() {
        if (widened || gathered.photons.empty()) clear();
    }
};

// For hits that have no StereoCache entry. It is cleared at each hit, and whenever another ray has been traced.
inline PhotonMemo photon_memo;

}  // namespace corvel
