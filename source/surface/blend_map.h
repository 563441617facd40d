// A blend map turns a pattern's value into a colour, pigment, normal, slope or texture. Copies of a pattern share it.
#pragma once

#include <variant>

#include "base/memory.h"
#include "math/colour.h"
#include "math/vector.h"

namespace corvel {

struct Pigment;
struct Texture;
struct TNormal;

enum class Blend_Map_Type { Pigment, Normal, Texture, Colour, Slope, Density };

struct Blend_Map_Entry {
    // Which alternative is held follows from the map's type; a density is a pigment.
    using Contents = std::variant<Colour, UVVector, Shared<Pigment>, Shared<TNormal>, Shared<Texture>>;

    float value = 0.0f;  // where the entry applies or, in an average, its weight
    Contents contents;

    const Colour& colour() const { return std::get<Colour>(contents); }
    const UVVector& height_and_slope() const { return std::get<UVVector>(contents); }
    const Pigment& pigment() const { return *std::get<Shared<Pigment>>(contents); }
    const Texture& texture() const { return *std::get<Shared<Texture>>(contents); }

    // Null for an item left out of a list, which leaves the surface smooth.
    const TNormal* normal() const { return std::get<Shared<TNormal>>(contents).get(); }
};

struct Blend_Map {
    Blend_Map_Type type = Blend_Map_Type::Colour;
    Array<Blend_Map_Entry> entries;  // in the order written; never empty

    bool holds_pigments() const { return type == Blend_Map_Type::Pigment || type == Blend_Map_Type::Density; }
};

// The two entries that bracket a value; they are the same entry where no blending is needed.
struct BlendPair {
    const Blend_Map_Entry* previous;
    const Blend_Map_Entry* current;
    double fraction;  // the share of `current`

    bool is_single() const { return previous == current; }
};

inline BlendPair Find_Blend_Map_Entries(double value, const Blend_Map& map) {
    const Blend_Map_Entry* const first = &map.entries.front();
    const Blend_Map_Entry* const last = &map.entries.back();
    if (value >= last->value) return {last, last, 1.0};

    const Blend_Map_Entry* current = first;
    while (value > current->value && current != last) ++current;
    if (current == first || !(value < current->value)) return {current, current, 1.0};

    const Blend_Map_Entry* const previous = current - 1;
    return {previous, current, (value - previous->value) / (static_cast<double>(current->value) - previous->value)};
}

}  // namespace corvel
