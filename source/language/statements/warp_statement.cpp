/*
 * Reads one warp block: the first word picks the kind, and a reader for that kind fills in its
 * structure from the parameters that follow. Most kinds have optional items in any order; their
 * loops stop at the first foreign word and leave it for the closing brace check. Repeating black
 * holes are also adjusted while they are read, so that each hole fits its block. The turbulence
 * values have a reader of their own that other code can call with a word it has already taken.
 */
#include "language/statements/warp_statement.h"

#include <algorithm>

#include "language/parsing.h"

namespace corvel {
namespace {

constexpr int most_octaves = 10;

Vector3 read_direction() {
    return Normalised_Or(Read_Vector(), {});
}

TurbulenceWarp read_turbulence() {
    TurbulenceWarp warp{.amount = Read_Vector(), .octaves = {}};
    // The short circuit stops at the first word accepted, which is then the current token and
    // tells the shared reader what to read.
    while (Accept(TokenId::Octaves) || Accept(TokenId::Omega) || Accept(TokenId::Lambda)) {
        Read_Turbulence_Value(current_token.word_id, warp);
    }
    return warp;
}

// The components are compared with zero exactly: `<0, 2, 0>` gives the y axis, and the caller then
// takes 2 as the width. The last line needs a match to exist, so both counts must be ruled out
// first.
int only_axis_of(const Vector3& vector) {
    const auto is_used = [&](Axis axis) { return vector[axis] != 0.0; };
    const auto count = std::ranges::count_if(all_axes, is_used);
    if (count > 1) Report_Error("Can only repeat along 1 axis.");
    if (count == 0) Report_Error("No axis specified in repeat.");
    return *std::ranges::find_if(all_axes, is_used);
}

RepeatWarp read_repeat() {
    const Vector3 period = Read_Vector();
    RepeatWarp warp{.axis = only_axis_of(period)};
    warp.width = period[warp.axis];
    for (;;) {
        if (Accept(TokenId::Offset)) {
            warp.offset = Read_Vector();
        } else if (Accept(TokenId::Flip)) {
            const Vector3 mirrored = Read_Vector();
            // Only zero or not zero matters, so `flip <5, 0, 0>` stores -1, 1, 1. Every axis is
            // set, and a second `flip` therefore replaces the first.
            for (const Axis axis : all_axes) warp.flip[axis] = mirrored[axis] != 0.0 ? -1.0 : 1.0;
        } else {
            return warp;
        }
    }
}

// Only the hole of a point's own block is looked at, so each must lie wholly inside its block.
void Check_Black_Hole_Repeat(BlackHoleWarp& hole) {
    for (const Axis axis : all_axes) {
        double& block = hole.repeat[axis];
        if (block <= 0.0) continue;
        // Moves the centre so that the hole does not stick out on the low side. With radius 1,
        // centre 0.5, jitter 0.25 and block 2, the centre becomes 1, the reach 0.25 + 1 + 1 =
        // 2.25, and the block grows to 2.25.
        hole.centre[axis] = std::max(hole.centre[axis], hole.radius);
        const double reach = hole.jitter[axis] + hole.radius + hole.centre[axis];
        if (reach > block) {
            block = reach;
            Report_Warning(0, "Black Hole repeat vector %c too small ; increased to %g", 'X' + axis, block);
        }
        // Zero switches the repetition off on this axis, as the test at the top of the loop skips
        // such blocks.
        if (block < BlackHoleWarp::least_repeat) {
            block = 0.0;
            Report_Warning(0, "Black Hole repeat vector %c is less than %f ; ignored", 'X' + axis,
                           BlackHoleWarp::least_repeat);
        }
    }
}

BlackHoleWarp read_black_hole() {
    BlackHoleWarp hole{.centre = Read_Vector()};
    Skip_Optional_Comma();
    hole.radius = Read_Float();
    for (;;) {
        switch (Next_Word()) {
            case TokenId::Falloff: hole.falloff = Read_Float(); break;
            case TokenId::Strength: hole.strength = Read_Float(); break;
            case TokenId::Inverse: hole.inverse = true; break;
            case TokenId::Type: hole.type = Read_Int(); break;
            case TokenId::Turbulence:
                hole.jitter = Read_Vector();
                // Jitter and repeat can come in either order and the check depends on both, so it
                // runs after each of them.
                Check_Black_Hole_Repeat(hole);
                break;
            case TokenId::Repeat:
                hole.repeat = Read_Vector();
                hole.repeats = true;
                Check_Black_Hole_Repeat(hole);
                break;
            default: Push_Back_Token(); return hole;
        }
    }
}

PlanarWarp read_planar() {
    const std::optional<Vector3> orientation = Read_Optional_Vector();
    if (!orientation) return {};
    Skip_Optional_Comma();
    // A braced list is evaluated from left to right. Once an orientation is given the distance is
    // required; without one, the warp keeps its defaults.
    return {Normalised_Or(*orientation, {}), Read_Float()};
}

bool read_wrapping_item(WrappingWarp& warp) {
    switch (Next_Word()) {
        case TokenId::Orientation: warp.orientation = read_direction(); return true;
        case TokenId::DistExp: warp.distance_exponent = Read_Float(); return true;
        default: Push_Back_Token(); return false;
    }
}

bool read_wrapping_item(ToroidalWarp& warp) {
    // The cast selects the overload for the base class; without it this function would call itself
    // without end.
    if (!Accept(TokenId::MajorRadius)) return read_wrapping_item(static_cast<WrappingWarp&>(warp));
    warp.major_radius = Read_Float();
    return true;
}

template <typename Kind>
Kind read_wrapping() {
    Kind warp;
    while (read_wrapping_item(warp)) continue;
    return warp;
}

Warp read_warp() {
    switch (Next_Word()) {
        case TokenId::Turbulence: return read_turbulence();
        case TokenId::Repeat: return read_repeat();
        case TokenId::BlackHole: return read_black_hole();
        case TokenId::Planar: return read_planar();
        case TokenId::Cylindrical: return read_wrapping<CylindricalWarp>();
        case TokenId::Spherical: return read_wrapping<SphericalWarp>();
        case TokenId::Toroidal: return read_wrapping<ToroidalWarp>();
        default: Report_Expected_Text("warp type");
    }
}

}  // namespace

Warp Parse_Warp_Statement() {
    Expect_Open_Brace();
    const Warp warp = read_warp();
    Expect_Close_Brace();
    return warp;
}

void Read_Turbulence_Value(TokenId word, TurbulenceWarp& turbulence) {
    switch (word) {
        // Values out of range are adjusted silently: 0 becomes 1 and 25 becomes 10.
        case TokenId::Octaves: turbulence.octaves.count = std::clamp(Read_Int(), 1, most_octaves); break;
        case TokenId::Omega: turbulence.octaves.omega = Read_Float(); break;
        case TokenId::Lambda: turbulence.octaves.lambda = Read_Float(); break;
        default: turbulence.amount = Read_Vector(); break;
    }
}

}  // namespace corvel
