/*
 * Reads the items of a finish into a Finish that the caller has already filled with starting
 * values, so whatever is not mentioned keeps its value. Parse_Finish_Statement runs the loop,
 * read_item takes the words special to this statement, and Read_Finish_Number takes the plain
 * numbers that other statements share. A word neither of them knows ends the loop and is pushed
 * back, so that the closing brace can be checked.
 */
#include "language/statements/finish_statement.h"

#include "language/parsing.h"
#include "math/numeric.h"

namespace corvel {
namespace {

// The finish stores the reciprocal: a roughness of 0.05 becomes 20. Zero gives a warning and 0 in
// place of a division by zero.
double read_inverse_roughness() {
    const double roughness = Read_Float();
    if (roughness != 0.0) return 1.0 / roughness;
    Report_Warning(0, "Zero roughness used.");
    return 0.0;
}

double read_outdated_caustics() {
    const double caustics = Read_Float();
    Warn_Old_Syntax(false, "Caustics value should be specified in 'interior{...}' statement.");
    return caustics;
}

void read_iridescence(Finish& finish) {
    Expect_Open_Brace();
    finish.irid_amount = Read_Float();
    for (;;) {
        switch (Next_Word()) {
            case TokenId::Thickness: finish.irid_thickness = Read_Float(); break;
            // The value is read as a vector, but just its x component is kept.
            case TokenId::Turbulence: finish.irid_turbulence = Read_Vector().x; break;
            default: Push_Back_Token(); return Expect_Close_Brace();
        }
    }
}

bool read_fresnel() {
    // A bare `fresnel` counts as 1, which switches it on.
    const int value = Saturate_To_Int(Read_Optional_Float(1.0));
    if (value != 0 && value != 1) Report_Error("fresnel must be true or false");
    return value == 1;
}

void read_reflection_block(Finish& finish) {
    Expect_Open_Brace(TokenId::Reflection);
    finish.reflection_min = Read_Colour();
    Skip_Optional_Comma();
    // Decided before the items are read, because `fresnel` below needs to know it. With two
    // colours the first is the least and the second the greatest reflection; a single colour
    // serves as both.
    const bool two_colours = Starts_Expression(Peek_Token().id);
    finish.reflection_max = two_colours ? Read_Colour() : finish.reflection_min;
    for (;;) {
        switch (Next_Word()) {
            // Stored as the reciprocal, so an exponent of 2 is kept as 0.5.
            case TokenId::Exponent: finish.inverse_reflection_exponent = 1.0 / Read_Float(); break;
            case TokenId::Falloff: finish.reflection_falloff = Read_Float(); break;
            case TokenId::Metallic: finish.reflection_metallic = Read_Optional_Float(1.0); break;
            case TokenId::Fresnel:
                finish.fresnel = read_fresnel();
                // With one colour, fresnel turns that colour into the upper end of a range: the
                // maximum keeps it and the minimum is cleared. Two written colours already give
                // the range and stay as they are.
                if (finish.fresnel && !two_colours) finish.reflection_min = {};
                break;
            default: Push_Back_Token(); return Expect_Close_Brace();
        }
    }
}

// Takes a block or a bare colour. If neither follows the keyword, nothing is read and the finish
// stays as it was.
void read_reflection(Finish& finish) {
    const TokenId next = Peek_Token().id;
    if (next == TokenId::LeftBrace) {
        read_reflection_block(finish);
    } else if (Starts_Expression(next)) {
        Set_Plain_Reflection(finish, Read_Colour());
        // An identifier or the starting finish may have switched this on; the bare form turns it
        // off again, just as Set_Plain_Reflection resets the falloff.
        finish.fresnel = false;
    }
}

bool read_item(TokenId word, Finish& finish) {
    switch (word) {
        case TokenId::Ambient: finish.ambient = Read_Colour(); break;
        case TokenId::Metallic: finish.metallic = Read_Optional_Float(1.0); break;
        case TokenId::Reflection: read_reflection(finish); break;
        case TokenId::ReflectionExponent: finish.inverse_reflection_exponent = 1.0 / Read_Float(); break;
        case TokenId::ConserveEnergy: finish.conserve_energy = true; break;
        case TokenId::Irid: read_iridescence(finish); break;
        case TokenId::Ior: finish.ior = Read_Outdated_Ior(); break;
        case TokenId::Refraction: finish.refraction = Read_Outdated_Refraction(); break;
        case TokenId::Caustics: finish.caustics = read_outdated_caustics(); break;
        // A false result from here ends the loop in Parse_Finish_Statement.
        default: return Read_Finish_Number(word, finish);
    }
    return true;
}

}  // namespace

void Parse_Finish_Statement(Finish& finish) {
    Expect_Open_Brace();
    // Accepted just once and before the items, because it overwrites the whole finish, including
    // values set earlier.
    if (const auto declared = Accept_Identifier<TokenId::FinishIdentifier>()) finish = *declared;
    while (read_item(Next_Word(), finish)) continue;
    // The loop has already consumed the word that ended it, normally the closing brace.
    Push_Back_Token();
    Expect_Close_Brace();
}

// The caller has already read `word`. On false nothing more has been consumed and the finish is
// unchanged, so the caller can still try the word elsewhere or push it back.
bool Read_Finish_Number(TokenId word, Finish& finish) {
    switch (word) {
        case TokenId::Brilliance: finish.brilliance = Read_Float(); break;
        case TokenId::Crand: finish.crand = Read_Float(); break;
        case TokenId::Diffuse: finish.diffuse = Read_Float(); break;
        case TokenId::Phong: finish.phong = Read_Float(); break;
        case TokenId::PhongSize: finish.phong_size = Read_Float(); break;
        case TokenId::Specular: finish.specular = Read_Float(); break;
        case TokenId::Roughness: finish.inverse_roughness = read_inverse_roughness(); break;
        default: return false;
    }
    return true;
}

double Read_Outdated_Ior() {
    const double ior = Read_Float();
    Warn_Old_Syntax(false, "Index of refraction value should be specified in 'interior{...}' statement.");
    return ior;
}

double Read_Outdated_Refraction() {
    const double refraction = Read_Float();
    Warn_Old_Syntax(false,
                    "Refraction value unnecessary to turn on refraction.\nTo attenuate, the fade_power and "
                    "fade_distance keywords should be specified in 'interior{...}' statement.");
    return refraction;
}

void Set_Plain_Reflection(Finish& finish, const Colour& amount) {
    finish.reflection_min = finish.reflection_max = amount;
    finish.reflection_falloff = 1.0f;
}

}  // namespace corvel
