/*
 * Copies the current settings into an options object, the reverse of receiving one. Settings that
 * are stored just as they are sent go through the field tables, while the others are converted one
 * by one. Several settings are left out when they were not given or hold their default, because
 * for the receiver the mere presence of a field can have an effect.
 */
#include <utility>

#include "base/cooperate.h"
#include "base/file_location.h"
#include "options/option_fields.h"
#include "options/receive_options.h"

namespace corvel {
namespace {

void echo_plain_fields(KYTMSObject& object) {
    // Each table pairs a field code with a pointer to a member of the options, so a row added to a
    // table is echoed without any change here.
    for (const auto& [code, member] : flag_fields) KYTMSObject_SetBool(object, code, options.*member);
    for (const auto& [code, member] : integer_fields) KYTMSObject_SetInt(object, code, options.*member);
    for (const auto& [code, member] : float_fields) KYTMSObject_SetFloat(object, code, options.*member);
    for (const auto& [code, member] : text_fields) KYTMSObject_SetString(object, code, options.*member);
}

void echo_checked_fields(KYTMSObject& object) {
    KYTMSObject_Set(object, "PRef", {KYTMSOpaque{options.front_end_reference}});
    KYTMSObject_SetInt(object, "WLev", warning_level);
    KYTMSObject_SetInt(object, "TsAC", test_abort_count);
    KYTMSObject_SetString(object, "CIni", options.create_ini);
    KYTMSObject_SetInt(object, "VMod", options.video_mode);
    KYTMSObject_SetInt(object, "Palt", options.palette);
    KYTMSObject_SetFloat(object, "DGam", options.display_gamma);
    KYTMSObject_SetInt(object, "OFTy", options.output_file_type);
    KYTMSObject_SetInt(object, "OFCo", options.jpeg_quality);
    KYTMSObject_SetInt(object, "BPCo", options.bits_per_colour);
    // Directory and name travel as one string, joined with nothing in between, so the directory
    // has to end in its own separator.
    KYTMSObject_SetString(object, "OFNa", options.output_directory + options.output_file_name);
    // Sends the letter that stands for the format, not the value held in the options.
    KYTMSObject_SetInt(object, "HFTy", Histogram_Format(options.histogram_type).letter);
    // Held in bytes but sent in kilobytes.
    KYTMSObject_SetInt(object, "BufS", options.buffer_size / bytes_per_kilobyte);
    KYTMSObject_SetString(object, "IFNa", options.input_file_name);
    // The version is held in hundredths: 350 is sent as 3.5.
    KYTMSObject_SetFloat(object, "Vers", options.version * 0.01);
    KYTMSObject_SetInt(object, "Qual", options.quality);
    KYTMSObject_SetInt(object, "BdTh", options.bounding_threshold);
    KYTMSObject_SetInt(object, "AADe", options.antialias_depth);
}

void echo_places(KYTMSObject& object) {
    for (const PlaceField& field : place_fields) {
        const NumberOrFraction& place = options.*field.member;
        // Fraction and number share one field code, and the fraction takes precedence. A place
        // that was not given is not sent at all.
        if (place.fraction > 0.0) {
            KYTMSObject_SetFloat(object, field.code, place.fraction);
        } else if (place.number != NumberOrFraction::not_given) {
            KYTMSObject_SetFloat(object, field.code, place.number);
        }
    }
}

void echo_shellouts(KYTMSObject& object) {
    for (std::size_t point = 0; point < shellout_point_count; ++point) {
        // The same index selects the slot and its field code, so shellout_codes has to keep the
        // order of the shellouts. A slot is sent even if its command is empty.
        const ShelloutSlot& slot = options.shellouts[point];
        KYTMSObject shellout = KYTMSObject_New("Comm");
        KYTMSObject_SetString(shellout, "ComS", slot.command);
        // The action serves as an index, so the letters must stand in the order of the action's
        // enumerators.
        KYTMSObject_SetInt(shellout, "RAct", shellout_action_letters[static_cast<std::size_t>(slot.action)]);
        // The object is moved into the field, which is why a new one is created on each pass.
        KYTMSObject_Set(object, shellout_codes[point], {std::move(shellout)});
    }
}

void echo_lists(KYTMSObject& object) {
    // Set before the loop, so that with no library paths the object holds an empty list rather
    // than no field. The declarations below are handled in the same way.
    KYTMSObject_Set(object, "LibP", {KYTMSAttrList{}});
    for (const std::string& path : library_paths) KYTMSAttrList_Append(object, "LibP", {path});

    KYTMSObject_Set(object, "Decl", {KYTMSAttrList{}});
    for (const auto& [name, value] : options.declarations) {
        KYTMSObject declaration = KYTMSObject_New(any_code);
        KYTMSObject_SetString(declaration, "Iden", name);
        KYTMSObject_SetFloat(declaration, "Valu", value);
        KYTMSAttrList_Append(object, "Decl", {std::move(declaration)});
    }
}

void echo_streams(KYTMSObject& object) {
    // All_Console counts as off until it is given, but receiving "off" would silence the status line.
    const bool all_console_given = Stream_Entry(Stream::All).console == Stream_Entry(Stream::Status).console;
    for (const StreamField& field : stream_fields) {
        const StreamEntry& entry = Stream_Entry(field.stream);
        // When the two consoles agree, sending the setting for all streams cannot change the
        // status line. With All off and Status on, it is left out.
        if (field.stream != Stream::All || all_console_given) {
            KYTMSObject_SetBool(object, field.console_code, entry.console);
        }
        // An empty name means that the stream has no file, so nothing is sent for it.
        if (!entry.file_name.empty()) KYTMSObject_SetString(object, field.file_code, entry.file_name);
    }
}

// Stereo_Trace forbids stereo whatever its value, so the defaults are left unsaid.
void echo_stereo(KYTMSObject& object) {
    // The value sent here and below is the only one that differs from the default: both flags are
    // on, and the tolerance is 1.0, unless changed.
    if (!options.stereo_trace) KYTMSObject_SetBool(object, "STra", false);
    if (!options.stereo_cache) KYTMSObject_SetBool(object, "StCa", false);
    if (options.stereo_cache_tolerance != 1.0) KYTMSObject_SetFloat(object, "SCTo", options.stereo_cache_tolerance);
}

}  // namespace

void Fill_RenderOptions(KYTMSObject& object) {
    echo_plain_fields(object);
    echo_checked_fields(object);
    echo_places(object);
    echo_shellouts(object);
    echo_lists(object);
    echo_streams(object);
    echo_stereo(object);
}

}  // namespace corvel
