/*
 * Reads the contents of a solid: its optical settings, the media in it and the densities of those
 * media. Each block may start with a declared identifier, whose value is copied and then changed
 * item by item, so the declaration itself stays as it was. The item loops end at the first word
 * they do not know, which is pushed back for the closing brace check. Media nest in an interior
 * and densities in a medium, and both lists are filled from the front, so the last one written
 * comes first.
 */
#include "language/statements/media_statements.h"

#include <algorithm>

#include "language/parsing.h"
#include "language/statements/finish_statement.h"
#include "language/statements/pattern_statements.h"
#include "language/statements/transform_statements.h"
#include "math/numeric.h"

namespace corvel {
namespace {

// The scene's caustics, 0 to 1, becomes the exponent of a cosine.
constexpr double caustics_exponent_scale = 45.0;

// Reports values below the limit; the limit itself is accepted.
int read_at_least(int least, const char* complaint) {
    const int value = Read_Int();
    if (value < least) Report_Error("%s", complaint);
    return value;
}

// Starting values for a medium that is not copied from a declared one. Scenes of language version
// 350 or later get adaptive sampling with one interval and exactly 10 samples; older scenes keep
// the defaults of Media.
Media new_media() {
    Media media;
    if (language_version >= 350) {
        media.method = SamplingMethod::Adaptive;
        media.intervals = 1;
        media.min_samples = media.max_samples = 10;
    }
    return media;
}

SamplingMethod read_method() {
    const int number = Read_Int();
    // The number is cast straight to the enumeration, so the range test must come first, and the
    // enumerators must keep the numbers that scenes use.
    if (number < 1 || number > 3) Report_Error("Sample method choices are 1, 2, or 3.");
    return static_cast<SamplingMethod>(number);
}

void read_samples(Media& media) {
    media.min_samples = read_at_least(1, "At least one sample per interval is needed in media.");
    Skip_Optional_Comma();
    // The maximum may be left out and then equals the minimum: `samples 5` gives 5 and 5, while
    // `samples 5, 3` is reported. It is read as a float because only that reader takes a default
    // here, and is then brought back to an int.
    media.max_samples = Saturate_To_Int(Read_Optional_Float(media.min_samples));
    if (media.max_samples < media.min_samples) {
        Report_Error("Maximum number of samples per interval smaller than minimum number.");
    }
}

double read_confidence() {
    const double confidence = Read_Float();
    // Both ends are excluded. The test is written as a negated range so that a NaN, which fails
    // every comparison, is reported too.
    if (!(confidence > 0.0 && confidence < 1.0)) Report_Error("Illegal confidence value in media.");
    return confidence;
}

double read_aa_threshold() {
    const double threshold = Read_Float();
    if (!(threshold > 0.0)) Report_Error("aa_threshold in media must be greater than zero.");
    return threshold;
}

// Unlike its neighbours this clamps without a message: 1.5 becomes 1.0, and a negative number or a
// NaN becomes 0.0.
double read_ratio() {
    const double ratio = Read_Float();
    return ratio > 0.0 ? std::min(ratio, 1.0) : 0.0;
}

ScatteringType read_scattering_type() {
    const auto type = static_cast<ScatteringType>(Read_Int());
    // The range test relies on Isotropic being the first enumerator and HenyeyGreenstein the last.
    // A new type placed outside them would be taken for unknown, and an unknown type only draws a
    // warning and falls back to Isotropic.
    if (type >= ScatteringType::Isotropic && type <= ScatteringType::HenyeyGreenstein) return type;
    Report_Warning(0, "Unknown atmospheric scattering type.");
    return ScatteringType::Isotropic;
}

void read_scattering(Media& media) {
    Expect_Open_Brace();
    // The type comes first in the block because `eccentricity` is checked against it below.
    media.scattering_type = read_scattering_type();
    Skip_Optional_Comma();
    media.scattering = Read_Colour();
    for (;;) {
        switch (Next_Word()) {
            case TokenId::Eccentricity:
                if (media.scattering_type != ScatteringType::HenyeyGreenstein) {
                    Report_Error("Eccentricity cannot be used with this scattering type.");
                }
                media.eccentricity = Read_Float();
                break;
            case TokenId::Extinction: media.extinction_factor = Read_Float(); break;
            default: Push_Back_Token(); return Expect_Close_Brace();
        }
    }
}

void read_density(Media& media) {
    Expect_Open_Brace();
    // Parse_Density_Body reads no braces, so they are handled around it. Inserting at the front
    // means densities written as A, B are stored as B, A.
    media.densities.insert(media.densities.begin(), Parse_Density_Body());
    Expect_Close_Brace();
}

// Acts on the medium as read so far; a density written after the transformation is not in the list
// yet and is not moved by it.
bool accept_transformation(Media& media) {
    const auto transform = Accept_Transformation();
    if (transform) Transform_Density(media, *transform);
    return transform.has_value();
}

bool read_media_item(Media& media) {
    switch (Next_Word()) {
        case TokenId::Absorption: media.absorption = Read_Colour(); break;
        case TokenId::Emission: media.emission = Read_Colour(); break;
        case TokenId::Scattering: read_scattering(media); break;
        case TokenId::Density: read_density(media); break;
        // The stored flag has the opposite sense: `collect on` makes ignore_photons false.
        case TokenId::Collect: media.ignore_photons = !Read_Switch(); break;
        case TokenId::Method: media.method = read_method(); break;
        case TokenId::Intervals: media.intervals = read_at_least(1, "At least one interval is needed in media."); break;
        case TokenId::Samples: read_samples(media); break;
        case TokenId::Confidence: media.confidence = read_confidence(); break;
        case TokenId::Variance: media.variance = Read_Float(); break;
        case TokenId::Ratio: media.ratio = read_ratio(); break;
        case TokenId::Jitter: media.jitter = Read_Float(); break;
        case TokenId::AaThreshold: media.aa_threshold = read_aa_threshold(); break;
        case TokenId::AaLevel: media.aa_level = read_at_least(1, "aa_level in media must be at least one."); break;
        default: Push_Back_Token(); return accept_transformation(media);
    }
    return true;
}

bool read_interior_item(Interior& interior) {
    switch (Next_Word()) {
        case TokenId::Ior: interior.ior = Read_Float(); break;
        case TokenId::Refraction: interior.refraction = Read_Outdated_Refraction(); break;
        case TokenId::FadePower: interior.fade_power = Read_Float(); break;
        case TokenId::FadeDistance: interior.fade_distance = Read_Float(); break;
        case TokenId::FadeColour: interior.fade_colour = Read_Colour(); break;
        // A scene value of 0.5 is stored as 22.5, and 1 as 45.
        case TokenId::Caustics: interior.caustics = Read_Float() * caustics_exponent_scale; break;
        case TokenId::Dispersion: interior.dispersion = Read_Float(); break;
        case TokenId::DispersionSamples:
            interior.dispersion_samples = read_at_least(2, "Dispersion samples minimum is 2.");
            break;
        case TokenId::Media: interior.media.insert(interior.media.begin(), Parse_Media_Statement()); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

}  // namespace

void Parse_Interior_Statement(Shared<Interior>& interior) {
    Expect_Open_Brace();
    if (auto declared = Accept_Identifier<TokenId::InteriorIdentifier>()) {
        // Replaces whatever interior the caller passed in with a fresh copy of the declared one.
        // Without an identifier, the items below are added to the caller's interior.
        interior = Make_Shared<Interior>("interior", *declared);
    }
    // Taken only after the identifier has been handled, since a reference made earlier would
    // belong to the interior just replaced.
    Interior& own = Writable(interior);
    while (read_interior_item(own)) continue;
    Expect_Close_Brace();
}

Media Parse_Media_Statement() {
    Expect_Open_Brace();
    const auto declared = Accept_Identifier<TokenId::MediaIdentifier>();
    // The version-dependent defaults are used only without an identifier; a declared medium brings
    // its own settings.
    Media media = declared ? *declared : new_media();
    while (read_media_item(media)) continue;
    Expect_Close_Brace();
    return media;
}

Pigment Parse_Density_Body() {
    const auto declared = Accept_Identifier<TokenId::DensityIdentifier>();
    Pigment density = declared ? *declared : Pigment{};
    Parse_Density_Pattern(density);
    return density;
}

}  // namespace corvel
