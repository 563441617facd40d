/*
 * Moves the attributes of a received options object into the global options and the globals beside
 * them: warning level, library paths, language version and stream entries. Receive_RenderOptions
 * runs one function per group of settings, and some of these rely on what an earlier one has
 * stored. As a rule an attribute that is missing leaves its setting as it was, so objects received
 * one after another add up. Values out of range are adjusted, ignored or reported, depending on
 * the setting.
 */
#include "options/receive_options.h"

#include <algorithm>
#include <iterator>

#include "base/cooperate.h"
#include "base/file_location.h"
#include "base/messages.h"
#include "base/text.h"
#include "math/numeric.h"
#include "options/option_fields.h"
#include "options/option_values.h"

namespace corvel {
namespace {

// Counts the paths of all objects received, because the list is added to and not cleared here.
constexpr std::size_t most_library_paths = 25;
constexpr int smallest_buffer = 512;

struct Range {
    int lowest;
    int highest;
};

// Both ends are allowed, here and in the ranges below.
constexpr Range jpeg_qualities{0, 100};
constexpr Range colour_depths{5, 16};
constexpr Range antialias_depths{1, 9};

// Takes the optional as it comes from the object; the value may be of another type than the field,
// as with a float that goes into a double.
template <typename Field, typename Value>
void take(Field& field, const std::optional<Value>& value) {
    if (value) field = *value;
}

// Values outside the range are moved to the nearest end without a message: a colour depth of 20
// becomes 16, one of 2 becomes 5.
void take_clamped(int& field, const std::optional<int>& value, Range range) {
    if (value) field = std::clamp(*value, range.lowest, range.highest);
}

// Letters travel as integers in the object. Bringing them to one case here lets the rest of the
// code compare with a single letter.
void take_letter(char& field, const std::optional<int>& value, char (*change_case)(char)) {
    if (value) field = change_case(static_cast<char>(*value));
}

void receive_plain_fields(const KYTMSObject& object) {
    for (const auto& [code, member] : flag_fields) take(options.*member, KYTMSObject_GetBool(object, code));
    for (const auto& [code, member] : integer_fields) take(options.*member, KYTMSObject_GetInt(object, code));
    for (const auto& [code, member] : float_fields) take(options.*member, KYTMSObject_GetFloat(object, code));
    for (const auto& [code, member] : text_fields) take(options.*member, KYTMSObject_GetString(object, code));
    // These two are globals outside `options`, so the member tables cannot reach them.
    take(warning_level, KYTMSObject_GetInt(object, "WLev"));
    take(test_abort_count, KYTMSObject_GetInt(object, "TsAC"));
    if (const auto* reference = KYTMSObject_Get<KYTMSOpaque>(object, "PRef")) {
        options.front_end_reference = static_cast<std::uint32_t>(*reference);
    }
}

void receive_places(const KYTMSObject& object) {
    for (const auto& [code, member, one_is_fraction] : place_fields) {
        const std::optional<float> value = KYTMSObject_GetFloat(object, code);
        if (!value) continue;
        // 0.5 is a fraction everywhere. 1.0 is the fraction 1 for "Righ" but the number 1 for
        // "Left". Zero and negative values are numbers.
        const bool is_fraction = *value > 0.0F && (*value < 1.0F || (one_is_fraction && *value == 1.0F));
        options.*member =
            is_fraction ? NumberOrFraction{.fraction = *value} : NumberOrFraction{.number = Saturate_To_Int(*value)};
    }
}

void receive_display(const KYTMSObject& object) {
    take_letter(options.video_mode, KYTMSObject_GetInt(object, "VMod"), To_Upper);
    take_letter(options.palette, KYTMSObject_GetInt(object, "Palt"), To_Upper);
    // An empty optional compares as not greater, so this one test covers a missing gamma as well
    // as one that is zero or negative.
    if (const auto gamma = KYTMSObject_GetFloat(object, "DGam"); gamma > 0.0F) options.display_gamma = *gamma;
}

// "-" stands for the standard stream too.
void receive_file_name(const std::optional<std::string>& name, const char* standard_name, std::string& field,
                       bool& is_standard) {
    if (!name) return;
    // Assigned either way, so an ordinary name that comes later takes back an earlier choice of
    // the standard stream.
    is_standard = *name == "-" || Equal_Ignoring_Case(*name, standard_name);
    field = is_standard ? standard_name : *name;
}

void receive_output(const KYTMSObject& object) {
    // Has to come first, because the type decides which number is read below. The type may also
    // stem from an earlier object; with JPEG in force, a "BPCo" is not looked at.
    take_letter(options.output_file_type, KYTMSObject_GetInt(object, "OFTy"), To_Lower);
    if (options.output_file_type == 'j') {
        take_clamped(options.jpeg_quality, KYTMSObject_GetInt(object, "OFCo"), jpeg_qualities);
    } else {
        take_clamped(options.bits_per_colour, KYTMSObject_GetInt(object, "BPCo"), colour_depths);
    }
    receive_file_name(KYTMSObject_GetString(object, "OFNa"), "stdout", options.output_file_name, options.to_stdout);
    // Unlike the other settings this one does not carry over: an object without "CIni" empties it.
    options.create_ini = KYTMSObject_GetString(object, "CIni").value_or("");

    if (const auto kilobytes = KYTMSObject_GetInt(object, "BufS")) {
        // Multiplied as a double because the product can exceed an int: 3,000,000 kilobytes are
        // 3,072,000,000 bytes.
        const int bytes = Saturate_To_Int(static_cast<double>(*kilobytes) * bytes_per_kilobyte);
        options.buffer_size = bytes > 0 ? std::max(bytes, smallest_buffer) : 0;
        // Overrules a "BufO" from the same object, which receive_plain_fields has already stored.
        if (bytes <= 0) options.buffer_output = false;
    }
}

HistogramType histogram_type_for(char letter) {
    const auto* format = std::ranges::find(histogram_formats, To_Lower(letter), &HistogramFormat::letter);
    // The row's position is the enum value: 'p' is found at 2. An unknown letter falls back to
    // Targa with a warning.
    if (format != std::end(histogram_formats)) return static_cast<HistogramType>(format - histogram_formats);
    Report_Warning(0, "Unknown histogram output type '%c'.", letter);
    return HistogramType::Targa;
}

void receive_histogram(const KYTMSObject& object) {
    if (const auto letter = KYTMSObject_GetInt(object, "HFTy")) {
        options.histogram_type = histogram_type_for(static_cast<char>(*letter));
    }
    // Needs "CHis" and "HFNa" from the plain fields and the type from just above, since the type
    // supplies the extension: CSV gives "histgram.csv". A name that was given is kept.
    if (options.create_histogram && options.histogram_name.empty()) {
        options.histogram_name = std::string("histgram") + Histogram_Format(options.histogram_type).extension;
    }
}

void Get_Shellout_Command(const KYTMSObject& object, FourCC code, ShelloutSlot& slot) {
    const auto* shellout = KYTMSObject_Get<KYTMSObject>(object, code);
    if (!shellout) return;
    take(slot.command, KYTMSObject_GetString(*shellout, "ComS"));
    // A missing action becomes the character zero, which is not among the letters, so the slot
    // keeps its action just as it does for an unknown letter.
    const char letter = To_Upper(static_cast<char>(KYTMSObject_GetInt(*shellout, "RAct").value_or(0)));
    if (const std::size_t action = shellout_action_letters.find(letter); action != std::string_view::npos) {
        slot.action = static_cast<ShelloutAction>(action);
    }
}

void receive_input(const KYTMSObject& object) {
    receive_file_name(KYTMSObject_GetString(object, "IFNa"), "stdin", options.input_file_name, options.from_stdin);
    for (const std::string& path : KYTMSObject_GetStrings(object, "LibP")) {
        // Empty and repeated paths are skipped before the limit is tested, so they never use up a
        // place.
        if (path.empty() || std::ranges::find(library_paths, path) != library_paths.end()) continue;
        if (library_paths.size() == most_library_paths) Report_Error("Too many library directories specified.");
        library_paths.push_back(path);
    }
    if (const auto version = KYTMSObject_GetFloat(object, "Vers")) {
        // The half makes up for decimals that a float holds slightly too low: 3.1 times 100 falls
        // just short of 310 and would otherwise be cut to 309.
        language_version = options.version = Saturate_To_Int(*version * 100.0 + 0.5);
    }
    // Replaces the earlier declarations as a whole, but only if the object brings a list.
    if (KYTMSObject_Exist(object, "Decl")) options.declarations = Numeric_Declarations(object);
}

void receive_streams(const KYTMSObject& object) {
    // Comes before the single streams so that they can make exceptions: "ACon" off with "DCon" on
    // leaves the debug stream alone on the console.
    if (const auto on = KYTMSObject_GetBool(object, "ACon")) {
        Stream_Entry(Stream::Banner).console = Stream_Entry(Stream::Status).console = *on;
        for (const StreamField& field : stream_fields) Stream_Entry(field.stream).console = *on;
    }
    for (const StreamField& field : stream_fields) {
        StreamEntry& entry = Stream_Entry(field.stream);
        take(entry.console, KYTMSObject_GetBool(object, field.console_code));
        if (const auto name = KYTMSObject_GetString(object, field.file_code)) {
            const std::optional<bool> truth = Whole_Truth_Word(*name);
            // A yes word picks the stream's default file, a no word gives the empty name that
            // means no file, and anything else is the name itself. For the fatal stream "yes"
            // gives "fatal.out".
            entry.file_name = !truth ? *name : *truth ? field.default_file_name : "";
        }
    }
}

void receive_quality(int quality) {
    // Replaced before the range is checked, so these two values bring a warning and not the error
    // below.
    if (quality == 10 || quality == 11) {
        Report_Warning(0, "Quality settings 10 and 11 are no longer valid.");
        quality = highest_quality;
    }
    if (quality < 0 || quality > highest_quality) Report_Error("Illegal Quality setting.");
    options.quality = quality;
    // Derived from the quality, so the two must change together.
    options.quality_flags = Quality_Flags(quality);
}

void receive_tracing(const KYTMSObject& object) {
    if (const auto quality = KYTMSObject_GetInt(object, "Qual")) receive_quality(*quality);
    if (const auto threshold = KYTMSObject_GetInt(object, "BdTh")) {
        // A threshold below one is raised to one, and the warning then tests the value as it was
        // received.
        options.bounding_threshold = std::max(*threshold, 1);
        if (*threshold < 1) Report_Warning(0, "Too small bounding threshold adjusted to its minimum of one.");
    }
    // Only the presence of the attribute counts; its value is not read.
    if (KYTMSObject_Exist(object, "Radi")) {
        Report_Warning(0,
                       "Radiosity commandline/INI switch is not needed in Corvel 3.5.\n"
                       "Add a radiosity{}-block to your scene to turn on radiosity.");
    }
    take_clamped(options.antialias_depth, KYTMSObject_GetInt(object, "AADe"), antialias_depths);
    // Overrules "AAJi", which has been stored by now. A missing amount leaves jitter as it is.
    if (const auto amount = KYTMSObject_GetFloat(object, "AAJA"); amount && *amount <= 0.0F) options.jitter = false;
}

// Only a camera can ask for stereo; the option can do no more than forbid it.
void receive_stereo(const KYTMSObject& object) {
    if (const auto wanted = KYTMSObject_GetBool(object, "STra")) {
        // Cleared for yes and no alike; a yes just adds the warning.
        options.stereo_trace = false;
        if (*wanted) {
            Report_Warning(0,
                           "STEREO-tracing may not be activated by a comand line switch!\n"
                           "You have to specify 'stereo_base' or 'window_distance'\n"
                           "or 'screen_width' in your camera definition");
        }
    }
    take(options.stereo_cache, KYTMSObject_GetBool(object, "StCa"));
    // A missing tolerance fails this test too, so the next branch checks that there is one before
    // it switches the cache off. That comes after "StCa" and therefore overrules it.
    if (const auto tolerance = KYTMSObject_GetFloat(object, "SCTo"); tolerance > 0.0F) {
        options.stereo_cache_tolerance = *tolerance;
    } else if (tolerance) {
        Report_Warning(0, "StereoCache swithced OFF (because Stereo_Cache_Tolerance was set to %1.2f).", *tolerance);
        options.stereo_cache = false;
    }
}

}  // namespace

KYTMSResult Receive_RenderOptions(const KYTMSObject& object, KYTMSObject* result, KYTMSMode) {
    // Tested before anything is stored, so an object that arrives in another state changes
    // nothing.
    if (engine_control_state != EngineControlState::AcceptingOptions) return KYTMSResult::Invalid;

    // The plain fields come first, because the checks of the others may overrule them.
    receive_plain_fields(object);
    receive_places(object);
    receive_display(object);
    receive_output(object);
    receive_histogram(object);
    for (std::size_t point = 0; point < shellout_point_count; ++point) {
        Get_Shellout_Command(object, shellout_codes[point], options.shellouts[point]);
    }
    receive_input(object);
    receive_streams(object);
    receive_tracing(object);
    receive_stereo(object);

    // Comes last, so that the caller's object is filled after all adjustments have been made.
    if (result) Fill_RenderOptions(*result);
    return KYTMSResult::Ok;
}

// Gives an empty list if there is no "Decl". Items that are not objects, and entries without both
// a name and a value readable as a float, are passed over without a message; repeated names are
// kept in their order.
std::vector<OptionDeclaration> Numeric_Declarations(const KYTMSObject& object) {
    std::vector<OptionDeclaration> declarations;
    const auto* list = KYTMSObject_Get<KYTMSAttrList>(object, "Decl");
    if (!list) return declarations;
    for (const KYTMSAttr& item : *list) {
        const auto* entry = std::get_if<KYTMSObject>(&item.value);
        if (!entry) continue;
        const auto name = KYTMSObject_GetString(*entry, "Iden");
        const auto value = KYTMSObject_GetFloat(*entry, "Valu");
        if (name && value) declarations.push_back({*name, *value});
    }
    return declarations;
}

}  // namespace corvel
