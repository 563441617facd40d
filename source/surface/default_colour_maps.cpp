/*
 * Supplies a pattern's default colours by choosing a fixed table of stops and copying it into a
 * new blend map.
 */
#include "surface/default_colour_maps.h"

#include <span>

namespace corvel {
namespace {

// Stops must ascend, as the lookup walks them in order. Two at one value make a hard edge: in
// bozo, 0.5 falls between two green stops, while 0.39 comes before the first stop and takes its
// white.
struct Stop {
    double value;
    Vector3 rgb;
};

constexpr Stop greys[] = {{0.0, {0, 0, 0}}, {1.0, {1, 1, 1}}};
constexpr Stop bozo[] = {{0.4, {1, 1, 1}}, {0.4, {0, 1, 0}}, {0.6, {0, 1, 0}},
                         {0.6, {0, 0, 1}}, {0.8, {0, 0, 1}}, {0.8, {1, 0, 0}}};
constexpr Stop wood[] = {{0.6, {0.666, 0.312, 0.2}}, {0.6, {0.4, 0.1333, 0.066}}};
constexpr Stop mandel[] = {
    {0.001, {0, 0, 0}}, {0.001, {0, 1, 1}}, {0.012, {1, 1, 0}}, {0.015, {1, 0, 1}}, {0.1, {0, 1, 1}}};
constexpr Stop agate[] = {{0.0, {1, 1, 1}},       {0.5, {0.95, 0.75, 0.5}}, {0.5, {0.9, 0.7, 0.5}},
                          {0.6, {0.9, 0.7, 0.4}}, {0.6, {1, 0.7, 0.4}},     {1.0, {0.6, 0.3, 0}}};
// The first and last colours agree, so a pattern that wraps from 1 to 0 shows no seam.
constexpr Stop radial[] = {{0.0, {0, 1, 1}}, {0.333, {1, 1, 0}}, {0.666, {1, 0, 1}}, {1.0, {0, 1, 1}}};
constexpr Stop marble[] = {{0.0, {0.9, 0.8, 0.8}}, {0.9, {0.9, 0.08, 0.08}}, {0.9, {0, 0, 0}}};
constexpr Stop brick[] = {{0.0, {0.5, 0.5, 0.5}}, {1.0, {0.6, 0.15, 0.15}}};
constexpr Stop hexagon[] = {{0.0, {0, 0, 1}}, {1.0, {0, 1, 0}}, {2.0, {1, 0, 0}}};

std::span<const Stop> stops_of(Pattern_Type type) {
    switch (type) {
        case Pattern_Type::Agate: return agate;
        case Pattern_Type::Bozo: return bozo;
        case Pattern_Type::Brick: return brick;
        case Pattern_Type::Checker:
        // Keeps the stops at 0 and 1, blue and green, and leaves out the red at 2.
        case Pattern_Type::Object: return std::span(hexagon).first(2);
        case Pattern_Type::Hexagon: return hexagon;
        case Pattern_Type::Mandel: return mandel;
        case Pattern_Type::Marble: return marble;
        case Pattern_Type::Radial: return radial;
        case Pattern_Type::Wood: return wood;
        default: return greys;
    }
}

}  // namespace

// Each call builds its own map, so changing one does not affect the next. The type stays at its
// default, Colour, which matches the contents stored here.
Shared<Blend_Map> Default_Colour_Map(Pattern_Type type) {
    const std::span<const Stop> stops = stops_of(type);
    Shared<Blend_Map> map = Make_Shared<Blend_Map>("blend map");
    map->entries.reserve(stops.size());
    for (const Stop& stop : stops) map->entries.push_back({static_cast<float>(stop.value), Make_Colour(stop.rgb)});
    return map;
}

}  // namespace corvel
