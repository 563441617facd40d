/*
 * Reads scene-wide settings and writes them straight into the global state of the renderer:
 * options, frame, global settings, noise and the intersection stacks. One keyword is handled per
 * call of read_key, and an unknown word ends the block. Out-of-range numbers are mostly corrected,
 * some with a warning, whereas a bad noise generator or charset is an error. The readers for
 * intersections and trace level are also called from outside the block, so they expect no braces.
 */
#include "language/statements/global_settings_statement.h"

#include <algorithm>
#include <cmath>

#include "base/charset.h"
#include "geometry/intersection.h"
#include "language/parsing.h"
#include "language/statements/photon_settings.h"
#include "language/statements/radiosity_settings.h"
#include "math/numeric.h"
#include "options/render_options.h"
#include "scene/frame.h"
#include "scene/global_settings.h"
#include "surface/noise.h"

namespace corvel {
namespace {

void parse_assumed_gamma() {
    constexpr double negligible_difference = 0.1;
    const double gamma = Read_Float();
    // Correction is skipped if the two gammas differ by less than 0.1. An assumed gamma of 1.0 on
    // a display of 2.0 gives an exponent of 0.5; equal gammas give exactly 1.
    options.gamma_correct = std::abs(gamma - options.display_gamma) >= negligible_difference;
    options.gamma_exponent = options.gamma_correct ? static_cast<float>(gamma / options.display_gamma) : 1.0F;
}

Charset read_charset() {
    switch (Next_Word()) {
        case TokenId::Ascii: return Charset::Ascii;
        case TokenId::Utf8: return Charset::Utf8;
        case TokenId::Sys: return Charset::System;
        default: Report_Expected_Text("charset type");
    }
}

void parse_hf_gray_16() {
    // A bare keyword counts as 1 and switches the mode on. A value of zero or below returns
    // without touching the options, so it does not undo a mode that is already on.
    if (!(Read_Optional_Float(1.0) > epsilon)) return;
    options.hf_gray_16 = true;
    options.palette = 'G';
}

NoiseGenerator read_noise_generator() {
    const int generator = Read_Int();
    // The range has to be checked before the cast below, which would accept any number.
    if (generator < 1 || generator > 3)
        Report_Error("Value for noise_generator in global_settings must be 1, 2, or 3.");
    return static_cast<NoiseGenerator>(generator);
}

int read_number_of_waves() {
    const int count = Read_Int();
    if (count < 1) Report_Warning(0, "Illegal Value: Number_Of_Waves = 0. Changed to 1.");
    // Negative counts are raised to 1 as well, not just the zero that the message mentions.
    return std::max(count, 1);
}

bool read_key() {
    switch (Next_Word()) {
        case TokenId::AdcBailout: global_settings.adc_bailout = Read_Float(); break;
        case TokenId::AmbientLight: frame.ambient_light = Read_Colour(); break;
        case TokenId::AssumedGamma: parse_assumed_gamma(); break;
        case TokenId::Charset: charset = read_charset(); break;
        case TokenId::HfGray16: parse_hf_gray_16(); break;
        case TokenId::IridWavelength: frame.irid_wavelength = Read_Colour(); break;
        case TokenId::MaxIntersections: Parse_Max_Intersections(); break;
        case TokenId::MaxTraceLevel: Parse_Max_Trace_Level(); break;
        case TokenId::NoiseGenerator: Set_Noise_Generator(read_noise_generator()); break;
        case TokenId::NumberOfWaves: Set_Number_Of_Waves(read_number_of_waves()); break;
        case TokenId::Photons: Parse_Photon_Settings(); break;
        case TokenId::Radiosity: Parse_Radiosity_Settings(); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

}  // namespace

void Parse_Global_Settings() {
    Expect_Open_Brace();
    while (read_key()) {
    }
    Expect_Close_Brace();
}

void Parse_Max_Intersections() {
    // The lower bound is applied while the number is still signed; a negative one cast to size_t
    // would become an enormous capacity.
    intersection_stacks.capacity = static_cast<std::size_t>(std::max(Read_Int(), 2));
}

void Parse_Max_Trace_Level() {
    const int level = Read_Int();
    if (level > greatest_trace_level) {
        Report_Warning(0, "Maximum max_trace_level is %d but %d was specified.\nGoing to use max_trace_level %d.",
                       greatest_trace_level, level, greatest_trace_level);
    }
    // Too high a level has been warned about above; one below 1 is raised to 1 silently.
    global_settings.max_trace_level = std::clamp(level, 1, greatest_trace_level);
    // Records that the scene set a level, even if the value had to be clamped.
    global_settings.max_trace_level_given = true;
}

}  // namespace corvel
