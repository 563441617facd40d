// The settings a run renders with. The defaults are the initialisers below; INI files and switches change them through
// Receive_RenderOptions. (Library paths, message streams, the warning level and the abort countdown are kept by the
// components of base/ that use them.)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/language_version.h"
#include "base/shellout_point.h"

namespace corvel {

// A row, column or frame, given by its number or as a fraction of the whole range.
struct NumberOrFraction {
    static constexpr int not_given = -1;

    int number = not_given;
    double fraction = 0.0;  // counts when positive
};

// The pixels to trace, counted from 0; the ends lie one past the last.
struct RenderWindow {
    int first_column = 0;
    int end_column = 0;
    int first_row = 0;
    int end_row = 0;
};

// What a Quality level lets the renderer do.
struct QualityFlags {
    bool full_ambient = false;  // pigment colours only, without lighting
    bool quick_colours = false;
    bool shadows = true;
    bool area_lights = true;
    bool refraction = true;
    bool reflection = true;
    bool normals = true;
    bool media = true;  // and atmosphere
};

constexpr int highest_quality = 9;

constexpr QualityFlags Quality_Flags(int quality) {
    return {.full_ambient = quality <= 1,
            .quick_colours = quality <= 5,
            .shadows = quality >= 4,
            .area_lights = quality >= 5,
            .refraction = quality >= 6,
            .reflection = quality >= 8,
            .normals = quality >= 8,
            .media = quality >= 9};
}

enum class HistogramType { CSV, System, PPM, Targa, PNG, None };

struct ShelloutSlot {
    ShelloutAction action = ShelloutAction::Ignore;  // taken when the command fails
    std::string command;
};

// A float identifier that the Declare option gives to the scene.
struct OptionDeclaration {
    std::string name;
    double value = 0.0;
};

constexpr int adaptive_sampling_method = 2;

struct RenderOptions {  // NOLINT(clang-analyzer-optin.performance.Padding): held once, grouped by meaning
    std::string input_file_name = "OBJECT.KYT";
    bool from_stdin = false;
    std::string scene_base_name;  // the input name without folder and extension
    std::string include_header;
    std::vector<OptionDeclaration> declarations;
    int version = newest_language_version;  // what `language_version` starts each frame with
    bool remove_bounds = true;
    bool split_unions = false;

    int width = 100;  // of one eye
    int height = 100;
    NumberOrFraction start_column{.number = 0};  // as given, counted from 1
    NumberOrFraction end_column{.fraction = 1.0};
    NumberOrFraction start_row{.number = 0};
    NumberOrFraction end_row{.fraction = 1.0};
    RenderWindow window;  // worked out from those four before the first frame

    bool output_to_file = true;
    char output_file_type = 's';  // lower case
    int bits_per_colour = 8;
    int jpeg_quality = 75;
    bool output_alpha = false;
    std::string output_file_name;  // Set_Output_File_Type moves its folder to `output_directory`
    bool to_stdout = false;
    std::string output_directory;  // empty or ending in a separator
    std::string frame_file_name;   // the output name with this frame's number, set by Make_Frame_File_Name
    bool buffer_output = false;
    int buffer_size = 0;  // bytes
    bool continue_trace = false;
    std::string create_ini;

    // Set by the scene's global settings; every frame starts with the defaults.
    bool hf_gray_16 = false;
    bool gamma_correct = false;
    float gamma_exponent = 0.45454544F;

    bool display = false;
    char video_mode = '0';
    char palette = '3';  // upper case; 'G' is grey
    float display_gamma = 2.2F;
    int preview_start_size = 1;
    int preview_end_size = 1;
    bool mosaic_preview = false;  // follows from the sizes
    bool draw_vistas = false;
    bool verbose = false;
    bool pause_when_done = false;
    bool test_abort = false;

    int quality = highest_quality;
    QualityFlags quality_flags;
    // A frame may switch these three off for itself.
    bool bounding = true;
    bool light_buffer = true;
    bool vista_buffer = true;
    int bounding_threshold = 25;

    bool antialias = false;
    int sampling_method = 1;
    double antialias_threshold = 0.3;
    int antialias_depth = 3;
    bool jitter = true;
    double jitter_amount = 1.0;

    // As options these permit; Setup_Stereo_Tracing then turns them into what this frame does.
    bool stereo_trace = true;
    bool stereo_cache = true;
    double stereo_cache_tolerance = 1.0;

    // As given. The values in force are in `animation` (options/animation.h).
    double clock = 0.0;
    int initial_frame = 1;
    int final_frame = NumberOrFraction::not_given;
    double initial_clock = 0.0;
    double final_clock = 1.0;
    NumberOrFraction subset_start;
    NumberOrFraction subset_end;
    bool cyclic_animation = false;
    bool field_render = false;
    bool odd_field = false;

    bool create_histogram = false;
    HistogramType histogram_type = HistogramType::None;
    std::string histogram_name;
    int histogram_columns = 0;
    int histogram_rows = 0;

    std::array<ShelloutSlot, shellout_point_count> shellouts;
    std::uint32_t front_end_reference = 0;  // only stored and echoed

    std::string frame_file_path() const { return output_directory + frame_file_name; }
};

extern RenderOptions options;

// Resets the record and the options that base/ keeps.
void Set_Option_Defaults();

}  // namespace corvel
