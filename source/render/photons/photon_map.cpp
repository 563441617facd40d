#include "render/photons/photon_map.h"

#include <cmath>
#include <utility>

#include "base/cooperate.h"
#include "base/messages.h"
#include "geometry/bounding_box.h"
#include "math/numeric.h"

namespace corvel {
namespace {

constexpr int steps_per_half_turn = 127;
constexpr std::size_t least_range_to_report = 1002;

struct Angle {
    double sine;
    double cosine;
};

// Made as the program starts rather than at the first use: a function's static would hold the C++ library's guard
// while it is made, on whichever thread gets there first.
const auto angles = [] {
    std::array<Angle, 2 * steps_per_half_turn + 1> table{};
    for (int i = 0; i < std::ssize(table); ++i) {
        const double radians = (i - steps_per_half_turn) * pi / steps_per_half_turn;
        table[i] = {std::sin(radians), std::cos(radians)};
    }
    return table;
}();

const Angle& decode_angle(std::int8_t steps) {
    return angles[steps + steps_per_half_turn];
}

std::int8_t encode_angle(double cosine, bool negative) {
    const int steps = Saturate_To_Int(Safe_Acos(cosine) * (steps_per_half_turn / pi));
    return static_cast<std::int8_t>(negative ? -steps : steps);
}

Axis widest_axis(std::span<const Photon> photons) {
    Extent extent = empty_extent;
    for (const Photon& photon : photons) extent = Enclosing(extent, photon.point());
    const Vector3 size = extent.upper - extent.lower;
    return size.x >= size.y && size.x >= size.z ? X : size.y >= size.z ? Y : Z;
}

// Puts the photon that belongs at `middle` there, with none greater before it and none smaller after it. The library's
// nth_element would leave an order that differs between platforms, and the order is part of the map file.
void Partition_Photons(std::span<Photon> photons, Axis axis, std::ptrdiff_t middle) {
    const auto key = [&](std::ptrdiff_t i) { return photons[i].position[axis]; };
    const auto order = [&](std::ptrdiff_t i, std::ptrdiff_t j) {
        if (key(i) > key(j)) std::swap(photons[i], photons[j]);
    };
    std::ptrdiff_t first = 0;
    std::ptrdiff_t last = std::ssize(photons) - 1;
    while (last - first > 1) {
        // The median of three becomes the pivot, and the other two stop the scans.
        std::swap(photons[(first + last) / 2], photons[first + 1]);
        order(first + 1, last);
        order(first, last);
        order(first + 1, first);

        const float pivot = key(first);
        std::ptrdiff_t low = first + 1;
        std::ptrdiff_t high = last;
        while (true) {
            for (++low; key(low) < pivot;) ++low;
            for (--high; key(high) > pivot;) --high;
            if (high < low) break;
            std::swap(photons[low], photons[high]);
        }
        std::swap(photons[first], photons[high]);
        if (high >= middle) last = high - 1;
        if (high <= middle) first = high + 1;
    }
    if (first < last) order(first, last);
}

// `start` is the range's place in the whole map.
void sort_range(std::span<Photon> range, std::size_t start) {
    if (range.size() < 2) return;
    Engine_Cooperate(1);
    if (range.size() >= least_range_to_report) {
        Check_User_Abort();
        Status_Printf("\nSorting photons... %d", static_cast<int>(start + range.size() - 1));
    }
    const Axis axis = widest_axis(range);
    const std::size_t middle = (range.size() - 1) / 2;
    Partition_Photons(range, axis, static_cast<std::ptrdiff_t>(middle));
    range[middle].split_axis = axis;
    sort_range(range.first(middle), start);
    sort_range(range.subspan(middle + 1), start + middle + 1);
}

}  // namespace

Vector3 Photon::towards_source() const {
    const Angle& elevation = decode_angle(theta);
    const Angle& azimuth = decode_angle(phi);
    return {elevation.cosine * azimuth.cosine, elevation.sine, elevation.cosine * azimuth.sine};
}

void Add_Photon(PhotonMap& map, const Vector3& point, const Vector3& towards_source, const Vector3& power) {
    const auto [x, y, z] = towards_source;
    const double level = std::sqrt(x * x + z * z);
    map.photons.push_back({
        .position = {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)},
        .colour = Colour_To_Shared_Exponent(Make_Colour(power)),
        .theta = encode_angle(level, y < 0.0),
        .phi = encode_angle(level > 0.0 ? x / level : 1.0, z < 0.0),
    });
}

void Sort_Photon_Map(std::span<Photon> photons) {
    sort_range(photons, 0);
}

}  // namespace corvel
