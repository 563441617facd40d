// The photon map file: for the surface map and then the media map, a 32-bit count and that many records of 20 bytes,
// in the order of the tree. A record is three floats, the four colour bytes, the split axis, theta, phi and a zero.
// Everything is little-endian.
#pragma once

#include <string>

#include "render/photons/photon_map.h"

namespace corvel {

// False for a file that is missing, refused or damaged.
bool Load_Photon_Maps(const std::string& name, PhotonMaps& maps);

// A failure leaves an earlier file of that name as it was.
bool Save_Photon_Maps(const std::string& name, const PhotonMaps& maps);

}  // namespace corvel
