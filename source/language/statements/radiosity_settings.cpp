/*
 * Reads the braces of a radiosity block and writes each value straight into the radiosity member
 * of the global settings, so a key that is not mentioned leaves its setting as it was. The entry
 * function first decides from the output quality whether radiosity is on, then calls the key
 * reader until that meets a word it does not know. The word is pushed back and a closing brace is
 * expected in its place, so a misspelt key shows up as a missing brace. Keys may come in any order
 * and may repeat, in which case the last one counts. Keys with a limited range go through small
 * readers that check the number before it is stored.
 */
#include "language/statements/radiosity_settings.h"

#include "base/experimental.h"
#include "language/parsing.h"
#include "options/render_options.h"
#include "scene/global_settings.h"

namespace corvel {
namespace {

constexpr int most_rays = 1600;
constexpr int most_nearest_samples = 20;
constexpr int deepest_recursion = 20;

// The negated comparison also catches a NaN, for which `value > 0.0` is false; a test for `value
// <= 0.0` would let it through.
double read_positive(const char* complaint) {
    const double value = Read_Float();
    if (!(value > 0.0)) Report_Error("%s", complaint);
    return value;
}

double read_not_negative(const char* complaint) {
    const double value = Read_Float();
    if (!(value >= 0.0)) Report_Error("%s", complaint);
    return value;
}

int read_count() {
    const int count = Read_Int();
    if (count < 1) Report_Error("Radiosity count must be a positive number.");
    if (count > most_rays) Report_Error("Radiosity count can not be more than %d.", most_rays);
    return count;
}

double read_gray_threshold() {
    const double threshold = Read_Float();
    // Both ends are allowed: 0.0 and 1.0 pass, while 1.01, -0.1 and a NaN are reported.
    if (!(threshold >= 0.0 && threshold <= 1.0)) Report_Error("Radiosity gray threshold must be from 0.0 to 1.0.");
    return threshold;
}

int read_nearest_count() {
    const int count = Read_Int();
    if (count < 1 || count > most_nearest_samples) {
        Report_Error("Radiosity nearest count must be a value from 1 to %d.", most_nearest_samples);
    }
    return count;
}

int read_recursion_limit() {
    const int limit = Read_Int();
    if (limit < 1 || limit > deepest_recursion) {
        Report_Error("Radiosity recursion limit must be in the range 1 to %d.", deepest_recursion);
    }
    return limit;
}

void read_file_name(std::string& name) {
    // The settings outlive the block, so a name from an earlier radiosity block triggers this too.
    // It is only a warning, and the newer name wins.
    if (!name.empty()) Report_Warning(100, "Filename already given, using new name");
    name = Read_C_String();
}

// False, with the token pushed back, at the first word that is no key of the block.
bool read_key(RadiositySettings& settings) {
    switch (Next_Word()) {
        case TokenId::AdcBailout: settings.adc_bailout = read_positive("ADC Bailout must be a positive number."); break;
        // Any integer but 0 switches the setting on, so -1 counts as on; `media` and `normal` are
        // read the same way.
        case TokenId::AlwaysSample: settings.always_sample = Read_Int() != 0; break;
        case TokenId::Brightness:
            settings.brightness = read_positive("Radiosity brightness must be a positive number.");
            break;
        case TokenId::Count: settings.count = read_count(); break;
        case TokenId::DistanceMaximum:
            settings.distance_maximum = read_not_negative("Radiosity distance maximum must be a positive number.");
            break;
        case TokenId::ErrorBound:
            settings.error_bound = read_positive("Radiosity error bound must be a positive number.");
            break;
        case TokenId::GrayThreshold: settings.gray_threshold = read_gray_threshold(); break;
        case TokenId::LoadFile: read_file_name(settings.load_file); break;
        case TokenId::LowErrorFactor:
            settings.low_error_factor = read_positive("Radiosity low error factor must be a positive number.");
            break;
        case TokenId::MaxSample: settings.max_sample = Read_Float(); break;
        case TokenId::Media: settings.media = Read_Int() != 0; break;
        case TokenId::MinimumReuse:
            settings.minimum_reuse = read_not_negative("Radiosity min reuse can not be a negative number.");
            break;
        case TokenId::NearestCount: settings.nearest_count = read_nearest_count(); break;
        case TokenId::Normal: settings.normal = Read_Int() != 0; break;
        case TokenId::PretraceEnd: settings.pretrace_end = Read_Float(); break;
        case TokenId::PretraceStart: settings.pretrace_start = Read_Float(); break;
        case TokenId::RecursionLimit: settings.recursion_limit = read_recursion_limit(); break;
        case TokenId::SaveFile: read_file_name(settings.save_file); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

}  // namespace

void Parse_Radiosity_Settings() {
    RadiositySettings& settings = global_settings.radiosity;
    Note_Experimental(Experimental::Radiosity);
    // Set anew by each block from the quality alone. The keys are read and stored even when this
    // is false, since the text up to the closing brace has to be consumed anyway.
    settings.enabled = options.quality >= highest_quality;
    if (!settings.enabled || language_version < 350) {
        Report_Warning(0,
                       "In Corvel 3.5 and later a radiosity{}-block will automatically\n"
                       "turn on radiosity if the output quality is set to 9 or higher.\n"
                       "Read the documentation to find out more about radiosity changes!");
    }

    Expect_Open_Brace();
    while (read_key(settings)) {
    }
    Expect_Close_Brace();
}

}  // namespace corvel
