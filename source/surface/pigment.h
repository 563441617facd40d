// A pigment gives a colour at every point: of a surface, of the sky, or of a medium's density.
#pragma once

#include <optional>

#include "math/colour.h"
#include "surface/pattern.h"

namespace corvel {

struct Pigment : TPattern {
    Colour colour{};  // of a plain pigment

    // Replaces the whole pigment at post-processing. Only set when the render's quality asks for quick colours.
    std::optional<Colour> quick_colour;
};

struct PigmentSample {
    Colour colour;
    bool found = true;  // false beyond the edge of an image shown `once`, where the colour is clear
};

// Makes a parsed pigment ready to be evaluated. True when some colour of it lets light through.
bool Post_Pigment(Pigment& pigment);

PigmentSample Compute_Patterned_Pigment(const Pigment& pigment, const Vector3& point, const Intersection* hit);

inline PigmentSample Compute_Pigment(const Pigment& pigment, const Vector3& point, const Intersection* hit) {
    if (pigment.type == Pattern_Type::Plain) return {pigment.colour};
    return Compute_Patterned_Pigment(pigment, point, hit);
}

// Moves every colour's filter into its transmit, which is how layers combined up to language version 3.1.
void Convert_Filter_To_Transmit(Pigment& pigment);

}  // namespace corvel
