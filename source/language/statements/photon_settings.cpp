/*
 * Reads the photon block of the global settings. Parse_Photon_Settings takes keys in any order
 * until a word is not one of them, writing each straight into the shared settings, so a later key
 * replaces an earlier one. Conditions that involve several keys wait until the block is complete.
 * The maximum gather count then decides whether photons are enabled, and a low output quality can
 * still turn them off.
 */
#include "language/statements/photon_settings.h"

#include "language/parsing.h"
#include "options/render_options.h"
#include "scene/global_settings.h"

namespace corvel {
namespace {

template <typename Number>
Number not_negative(Number value, const char* ordinal) {
    // A negative value is mended with a warning instead of ending the parse: -3 becomes 0.
    if (value >= 0) return value;
    Report_Warning(100,
                   "The %s parameter of expand_thresholds must be greater than or equal to 0.\nSetting it to 0 now.",
                   ordinal);
    return 0;
}

void read_expand_thresholds(PhotonSettings& settings) {
    settings.expand_tolerance = not_negative(Read_Float(), "first");
    Skip_Optional_Comma();
    settings.min_expand_count = not_negative(Read_Int(), "second");
}

void read_gather(PhotonSettings& settings) {
    // The two counts are compared after the whole block, once it is known whether photons are
    // enabled at all.
    settings.min_gather_count = Read_Int();
    Skip_Optional_Comma();
    settings.max_gather_count = Read_Int();
}

void read_media(PhotonSettings& settings) {
    settings.media_max_steps = Read_Int();
    if (settings.media_max_steps < 0) Report_Error("max media steps must be non-negative.");
    Skip_Optional_Comma();
    settings.media_spacing_factor = Read_Optional_Float(1.0);
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!(settings.media_spacing_factor > 0.0)) Report_Error("media spacing factor must be greater than zero.");
}

PhotonGatherRadius read_gather_radius() {
    // Starting from a fresh record means that an omitted number returns to its default, not to
    // what an earlier key had set.
    PhotonGatherRadius gather;
    gather.radius = Read_Optional_Float(gather.radius);
    Skip_Optional_Comma();
    gather.multiplier = Read_Optional_Float(gather.multiplier);
    return gather;
}

void read_radii(PhotonSettings& settings) {
    // One key covers up to four numbers. `radius 0.1, 2, 0.3` gives surfaces 0.1 with multiplier 2
    // and media 0.3 with the default multiplier.
    settings.surface_radius = read_gather_radius();
    Skip_Optional_Comma();
    settings.media_radius = read_gather_radius();
}

void read_file_name(PhotonSettings& settings, PhotonFileMode mode) {
    // The old mode is compared before it is overwritten. Both cases only warn, and the last file
    // named wins along with its mode.
    if (settings.file_mode == mode) {
        Report_Warning(100, "Filename already given, using new name");
    } else if (settings.file_mode != PhotonFileMode::None) {
        Report_Warning(100, "Cannot both load and save photon map. Now switching to %s mode.",
                       mode == PhotonFileMode::Load ? "load" : "save");
    }
    settings.file_name = Read_C_String();
    settings.file_mode = mode;
}

bool read_key(PhotonSettings& settings) {
    switch (Next_Word()) {
        case TokenId::AdcBailout: settings.adc_bailout = Read_Float(); break;
        case TokenId::Autostop: settings.autostop = Read_Float(); break;
        case TokenId::Count: settings.count = Read_Int(); break;
        case TokenId::ExpandThresholds: read_expand_thresholds(settings); break;
        case TokenId::Gather: read_gather(settings); break;
        case TokenId::Jitter: settings.jitter = Read_Float(); break;
        case TokenId::LoadFile: read_file_name(settings, PhotonFileMode::Load); break;
        case TokenId::MaxTraceLevel: settings.max_trace_level = Read_Int(); break;
        case TokenId::Media: read_media(settings); break;
        case TokenId::Radius: read_radii(settings); break;
        case TokenId::SaveFile: read_file_name(settings, PhotonFileMode::Save); break;
        case TokenId::Spacing: settings.spacing = Read_Float(); break;
        // The word goes back so that the closing brace, or an unknown key, is met by the check for
        // the closing brace.
        default: Push_Back_Token(); return false;
    }
    return true;
}

void check_gather_counts(const PhotonSettings& settings) {
    if (settings.min_gather_count < 0) Report_Error("min_gather_count cannot be negative.");
    // Equal counts are accepted, so 20 and 20 pass.
    if (settings.min_gather_count > settings.max_gather_count) {
        Report_Error("min_gather_count must be less than max_gather_count.");
    }
}

}  // namespace

void Parse_Photon_Settings() {
    PhotonSettings& settings = global_settings.photons;
    Expect_Open_Brace();
    while (read_key(settings)) {
    }
    // Without a gather key the count already in the settings decides. A maximum of 0 or less
    // disables photons and skips the count checks.
    settings.enabled = settings.max_gather_count > 0;
    if (settings.enabled) check_gather_counts(settings);
    Expect_Close_Brace();

    // This comes after the checks, so faulty gather counts are reported at low quality as well.
    if (settings.enabled && options.quality < highest_quality) {
        settings.enabled = false;
        Report_Warning(0,
                       "A photons{}-block has been found but photons remain disabled because\n"
                       "the output quality is set to 8 or less.");
    }
}

}  // namespace corvel
