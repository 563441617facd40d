// A photon map records where light has landed after mirrors and lenses have bent it. Once it is complete it is sorted
// into a balanced kd-tree that needs no pointers: the median of each range of the array stands at the range's centre.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/memory.h"
#include "math/colour.h"
#include "math/vector.h"

namespace corvel {

struct Photon {
    std::array<float, 3> position{};
    SharedExponentColour colour{};
    std::uint8_t split_axis = X;
    std::int8_t theta = 0;  // elevation and azimuth of the direction it came from, in 127ths of a half turn
    std::int8_t phi = 0;

    Vector3 point() const { return {position[X], position[Y], position[Z]}; }
    Vector3 power() const { return Rgb(Shared_Exponent_To_Colour(colour)); }
    Vector3 towards_source() const;
};

struct PhotonMap {
    Array<Photon> photons;
    double gather_radius = 0.0;
};

struct PhotonMaps {
    PhotonMap surface;
    PhotonMap media;
};

// Empty unless the frame uses photons.
inline PhotonMaps photon_maps;

// `towards_source` is of unit length.
void Add_Photon(PhotonMap& map, const Vector3& point, const Vector3& towards_source, const Vector3& power);

void Sort_Photon_Map(std::span<Photon> photons);

}  // namespace corvel
