// Which attribute of an options object stands for which setting: the tables that receiving and echoing share.
#pragma once

#include <string>
#include <string_view>

#include "base/streams.h"
#include "kytms/kytms.h"
#include "options/render_options.h"

namespace corvel {

// Pairs an attribute code with a pointer to the member it sets, so that one loop over
// `options.*member` serves a whole table. T fixes the member's type, which is why each value type
// has a table of its own.
template <typename T>
struct OptionField {
    FourCC code;
    T RenderOptions::*member;
};

// These four tables hold the options that are stored just as they come.
inline constexpr OptionField<bool> flag_fields[] = {
    {"TstA", &RenderOptions::test_abort},       {"ConT", &RenderOptions::continue_trace},
    {"CylA", &RenderOptions::cyclic_animation}, {"FldR", &RenderOptions::field_render},
    {"OddF", &RenderOptions::odd_field},        {"PWDo", &RenderOptions::pause_when_done},
    {"Verb", &RenderOptions::verbose},          {"DrVi", &RenderOptions::draw_vistas},
    {"Disp", &RenderOptions::display},          {"OToF", &RenderOptions::output_to_file},
    {"OAlp", &RenderOptions::output_alpha},     {"CHis", &RenderOptions::create_histogram},
    {"BufO", &RenderOptions::buffer_output},    {"Boun", &RenderOptions::bounding},
    {"LBuf", &RenderOptions::light_buffer},     {"VBuf", &RenderOptions::vista_buffer},
    {"RmBd", &RenderOptions::remove_bounds},    {"SplU", &RenderOptions::split_unions},
    {"Anti", &RenderOptions::antialias},        {"AAJi", &RenderOptions::jitter},
};

// No range is checked on this path. A number that has to be kept within limits, such as the
// antialias depth, is taken by code of its own in receive_options.cpp and has no row here.
inline constexpr OptionField<int> integer_fields[] = {
    {"Heig", &RenderOptions::height},
    {"Widt", &RenderOptions::width},
    {"IFrm", &RenderOptions::initial_frame},
    {"FFrm", &RenderOptions::final_frame},
    {"PStS", &RenderOptions::preview_start_size},
    {"PEnS", &RenderOptions::preview_end_size},
    {"HGSX", &RenderOptions::histogram_columns},
    {"HGSY", &RenderOptions::histogram_rows},
    {"AASM", &RenderOptions::sampling_method},
};

// "AAJA" is looked at twice: the amount is stored through this table, and receive_tracing then
// turns jitter off if it is zero or less.
inline constexpr OptionField<double> float_fields[] = {
    {"Clck", &RenderOptions::clock},         {"IClk", &RenderOptions::initial_clock},
    {"FClk", &RenderOptions::final_clock},   {"AATh", &RenderOptions::antialias_threshold},
    {"AAJA", &RenderOptions::jitter_amount},
};

inline constexpr OptionField<std::string> text_fields[] = {
    {"HFNa", &RenderOptions::histogram_name},
    {"IncH", &RenderOptions::include_header},
};

// A value between 0 and 1 is a fraction. For the end of the window so is 1, which makes it the whole picture.
struct PlaceField {  // NOLINT(clang-analyzer-optin.performance.Padding): a short table, read in this order
    // The blank in "Top " fills the code up to its four characters.
    FourCC code;
    NumberOrFraction RenderOptions::*member;
    bool one_is_fraction;
};

// "SEnF" is an end too but has false, so a subset end of exactly 1 is the number 1 and not the
// whole range.
inline constexpr PlaceField place_fields[] = {
    {"Left", &RenderOptions::start_column, false}, {"Righ", &RenderOptions::end_column, true},
    {"Top ", &RenderOptions::start_row, false},    {"Bott", &RenderOptions::end_row, true},
    {"SStF", &RenderOptions::subset_start, false}, {"SEnF", &RenderOptions::subset_end, false},
};

struct StreamField {
    Stream stream;
    FourCC console_code;
    FourCC file_code;
    // Used when the file option holds a yes word instead of a name.
    const char* default_file_name;
    const char* label;  // in the option summary
};

// Banner and Status have no row, so loops over this table pass them by; receive_streams sets their
// console state by name when it handles "ACon".
inline constexpr StreamField stream_fields[] = {
    {Stream::All, "ACon", "AFNa", "alltext.out", "All Streams to console........."},
    {Stream::Debug, "DCon", "DFNa", "debug.out", "Debug Stream to console........"},
    {Stream::Fatal, "FCon", "FFNa", "fatal.out", "Fatal Stream to console........"},
    {Stream::Render, "RCon", "RFNa", "render.out", "Render Stream to console......."},
    {Stream::Statistics, "SCon", "SFNa", "stats.out", "Statistics Stream to console..."},
    {Stream::Warning, "WCon", "WFNa", "warning.out", "Warning Stream to console......"},
};

// The letter must be lower case, because histogram_type_for lowers the letter it looks for. The
// extension completes the default file name.
struct HistogramFormat {
    char letter;
    const char* extension;
    const char* name;
};

// In the order of `HistogramType`.
inline constexpr HistogramFormat histogram_formats[] = {
    {'c', ".csv", "CSV"}, {'s', ".bmp", "(system format)"},
    {'p', ".ppm", "PPM"}, {'t', ".tga", "TGA"},
    {'n', ".png", "PNG"}, {'x', "", "None"},
};

// There is no bounds check, so the type must have a row. histogram_type_for goes the other way and
// turns a row's position into the enum value; moving a row without its enumerator breaks both.
constexpr const HistogramFormat& Histogram_Format(HistogramType type) {
    return histogram_formats[static_cast<std::size_t>(type)];
}

// In the order of `ShelloutPoint` and of `ShelloutAction`.
inline constexpr FourCC shellout_codes[shellout_point_count] = {"PrSC", "PrFC", "PoFC", "PoSc", "UAbC", "FErC"};
// A letter's position is the value of its action: 'U' stands for the action with value 2. The
// letters are upper case because Get_Shellout_Command raises its letter before the search.
inline constexpr std::string_view shellout_action_letters = "IQUFSA";

inline constexpr int bytes_per_kilobyte = 1024;

}  // namespace corvel
