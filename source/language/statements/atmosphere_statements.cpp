/*
 * Reads the bodies of fogs, rainbows and sky spheres into records that are returned by value. Each
 * parser opens the block, perhaps from a declared record, then calls an item reader until that
 * returns false, and expects the closing brace. Vectors and angles that depend on several items
 * are finished only after the brace, because items may come in any order.
 */
#include "language/statements/atmosphere_statements.h"

#include <cmath>

#include "language/parsing.h"
#include "language/statements/blend_map_statements.h"
#include "language/statements/texture_statements.h"
#include "language/statements/transform_statements.h"
#include "language/statements/warp_statement.h"
#include "math/numeric.h"

namespace corvel {
namespace {

// Opens a block, which starts from a declared record if its first word names one.
template <typename Record, TokenId identifier>
Record open_block() {
    Expect_Open_Brace();
    const auto declared = Accept_Identifier<identifier>();
    // The declared record is copied, so the items that follow overwrite fields of the copy.
    return declared ? *declared : Record{};
}

// The first turbulence word creates the record and later ones add to it, so `octaves` and `omega`
// end up in the same place, as do values inherited from a declared fog.
TurbulenceWarp& turbulence_of(Fog& fog) {
    return fog.turbulence ? *fog.turbulence : fog.turbulence.emplace();
}

FogType read_fog_type() {
    const auto type = static_cast<FogType>(Read_Int());
    if (type != FogType::Constant && type != FogType::Ground) Report_Warning(0, "Unknown fog type.");
    return type;
}

bool read_unnamed_fog_item(Fog& fog) {
    if (const auto transformation = Accept_Transformation()) {
        if (transformation->keyword == TokenId::Translate) Report_Warning(0, "A fog's up vector can't be translated.");
        // Acts on the up vector as it stands, so an `up` written after a rotation replaces the
        // rotated vector.
        fog.up = Transform_Direction(fog.up, *transformation);
    } else if (Starts_Colour(Peek_Token().id)) {
        fog.colour = Read_Colour();
    } else if (Starts_Float(Peek_Token().id)) {
        Report_Warning(150, "Should use distance keyword.");
        fog.distance = Read_Float();
    } else {
        // Nothing has been consumed here, so the caller finds the closing brace still waiting.
        return false;
    }
    return true;
}

bool read_fog_item(Fog& fog) {
    switch (Next_Word()) {
        case TokenId::Distance: fog.distance = Read_Float(); break;
        case TokenId::FogType: fog.type = read_fog_type(); break;
        case TokenId::FogAlt: fog.altitude = Read_Float(); break;
        case TokenId::FogOffset: fog.offset = Read_Float(); break;
        case TokenId::TurbDepth: fog.turbulence_depth = static_cast<float>(Read_Float()); break;
        case TokenId::Up: fog.up = Read_Vector(); break;
        case TokenId::Turbulence:
        case TokenId::Octaves:
        case TokenId::Omega:
        // The four words share one case, and current_token still holds the one just read, which
        // tells the reader which value to set.
        case TokenId::Lambda: Read_Turbulence_Value(current_token.word_id, turbulence_of(fog)); break;
        default: Push_Back_Token(); return read_unnamed_fog_item(fog);
    }
    return true;
}

// The bow reaches half of the angle to either side of its top.
double read_half_arc(const char* name) {
    const double degrees = Read_Float();
    // Written as a negation so that a NaN, which fails both comparisons, is rejected too. For 120
    // degrees the result is 60 degrees in radians, about 1.047.
    if (!(degrees >= 0.0 && degrees <= 360.0)) {
        Report_Error("Illegal %s angle in rainbow (Use value from 0 to 360 degrees).", name);
    }
    return Radians(0.5 * degrees);
}

Cloned<Pigment> read_bow_colours() {
    Cloned<Pigment> pigment = Make_Cloned<Pigment>("pigment");
    pigment->type = Pattern_Type::Gradient;
    pigment->values = GradientValues{{1.0, 0.0, 0.0}};
    pigment->blend_map = Read_Colour_Map();
    return pigment;
}

// Kept apart from the rainbow until the block ends, since set_angles must tell an angle that was
// not given from one given as zero.
struct GivenArcs {
    std::optional<double> arc;
    std::optional<double> falloff;
};

bool read_rainbow_item(Rainbow& rainbow, GivenArcs& given) {
    switch (Next_Word()) {
        case TokenId::Direction: rainbow.direction = Read_Vector(); break;
        case TokenId::Up: rainbow.up = Read_Vector(); break;
        case TokenId::Distance: rainbow.distance = Read_Float(); break;
        case TokenId::Jitter: rainbow.jitter = Read_Float(); break;
        case TokenId::Angle: rainbow.angle_degrees = Read_Float(); break;
        case TokenId::Width: rainbow.width_degrees = Read_Float(); break;
        case TokenId::ArcAngle: given.arc = read_half_arc("arc"); break;
        case TokenId::FalloffAngle: given.falloff = read_half_arc("falloff"); break;
        case TokenId::ColourMap: rainbow.pigment = read_bow_colours(); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

void set_angles(Rainbow& rainbow, const GivenArcs& given) {
    // With only an arc of 120 degrees, both half angles become 60 degrees and the falloff width is
    // zero. With a falloff of 80 as well, they are 60 and 40 degrees, which leaves a width of 20.
    // All three are held in radians.
    rainbow.arc_angle = given.arc.value_or(rainbow.arc_angle);
    rainbow.falloff_angle = given.falloff.value_or(given.arc.value_or(rainbow.falloff_angle));
    if (rainbow.arc_angle < rainbow.falloff_angle) Report_Error("Arc angle is smaller than falloff angle in rainbow.");
    rainbow.falloff_width = rainbow.arc_angle - rainbow.falloff_angle;
    // Moves from the middle of the band to its inner edge: 42 degrees with a width of 5 gives
    // 39.5. The fields in degrees stay untouched, so a rainbow built from a declared one is
    // converted afresh, not twice.
    rainbow.angle = Radians(rainbow.angle_degrees - 0.5 * rainbow.width_degrees);
    rainbow.width = Radians(rainbow.width_degrees);
}

void set_axes(Rainbow& rainbow) {
    if (Length_Squared(rainbow.direction) < epsilon) Report_Error("Rainbow's direction vector is zero.");
    if (Length_Squared(rainbow.up) < epsilon) Report_Error("Rainbow's up vector is zero.");
    rainbow.direction = Normalised(rainbow.direction);
    const Vector3 up = Normalised(rainbow.up);
    // Both vectors have unit length here, so a product near 1 or -1 means parallel or opposite.
    // Either would make the cross product below vanish.
    if (std::abs(1.0 - std::abs(Dot(rainbow.direction, up))) < epsilon) {
        Report_Error("Rainbow's up and direction vector are co-linear.");
    }
    rainbow.side = Normalised(Cross(up, rainbow.direction));
    // Replaces the given up vector by one at right angles to the direction: direction (0,0,1) with
    // up (0,1,1) gives side (1,0,0) and up (0,1,0).
    rainbow.up = Normalised(Cross(rainbow.direction, rainbow.side));
}

bool read_sky_item(Sky_Sphere& sky) {
    if (Accept(TokenId::Pigment)) {
        Parse_Pigment_Block(sky.pigments.emplace_back());
        return true;
    }
    const auto transformation = Accept_Transformation();
    if (transformation) Transform_Sky_Sphere(sky, *transformation);
    return transformation.has_value();
}

}  // namespace

Fog Parse_Fog_Statement() {
    auto fog = open_block<Fog, TokenId::FogIdentifier>();
    while (read_fog_item(fog)) {
    }
    Expect_Close_Brace();
    // Left until the end because both `up` and transformations can change the length.
    fog.up = Normalised_Or(fog.up, fog.up);
    return fog;
}

Rainbow Parse_Rainbow_Statement() {
    auto rainbow = open_block<Rainbow, TokenId::RainbowIdentifier>();
    GivenArcs given;
    while (read_rainbow_item(rainbow, given)) {
    }
    Expect_Close_Brace();
    set_angles(rainbow, given);
    set_axes(rainbow);
    return rainbow;
}

Sky_Sphere Parse_Sky_Sphere_Statement() {
    auto sky = open_block<Sky_Sphere, TokenId::SkySphereIdentifier>();
    while (read_sky_item(sky)) {
    }
    Expect_Close_Brace();
    // Pigments taken over from a declared sky sphere count too, so a block with just its
    // identifier passes.
    if (sky.pigments.empty()) Report_Error("Empty sky_sphere statement.");
    return sky;
}

}  // namespace corvel
