/*
 * Settles the name and format of the picture file and passes finished rows to it.
 * Set_Output_File_Type completes the name in the options, Make_Frame_File_Name derives the frame's
 * name from that, and Open_Output_File opens the result to be written or read back. After a
 * read-back, Resume_Aborted_Render has to reopen the file for appending before more rows are
 * written. One pointer, output_file, is shared by all these steps, and while it is null, writing
 * and closing do nothing.
 */
#include "render/output_file.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "base/cooperate.h"
#include "base/engine_stage.h"
#include "base/file_location.h"
#include "base/frontend_hooks.h"
#include "base/messages.h"
#include "image/image_file.h"
#include "options/animation.h"
#include "options/display_colour.h"
#include "options/render_options.h"
#include "render/rows.h"
#include "scene/frame.h"

namespace corvel {
namespace {

// Covers the stem and the frame number together, but not the extension: with 3 digits, 253
// characters of the stem remain.
constexpr int max_numbered_stem = 256;

struct OutputType {
    char letter;
    ImageFileType format;
    const char* extension;
};

constexpr std::array output_types{
    OutputType{'s', IMG_SYS, ".bmp"},  OutputType{'t', IMG_TGA, ".tga"}, OutputType{'c', IMG_TGA, ".tga"},
    OutputType{'j', IMG_JPEG, ".jpg"}, OutputType{'n', IMG_PNG, ".png"}, OutputType{'p', IMG_PPM, ".ppm"},
};

std::unique_ptr<ImageFile> output_file;

const OutputType& output_type() {
    // Without a chosen type the format is 's'.
    const char letter = options.output_file_type != '\0' ? options.output_file_type : 's';
    if (letter == 'd') Report_Error("Dump format no longer supported.");
    if (letter == 'r') Report_Error("Raw format no longer supported.");
    const auto type = std::ranges::find(output_types, letter, &OutputType::letter);
    if (type == output_types.end()) Report_Error("Unrecognized output file format %c.", letter);
    return *type;
}

// With a width of 3, frame 7 of scene.png becomes scene007.png.
std::string numbered_name(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) Report_Error("Illegal file name %s -- no extension.", name.c_str());
    const int digits = animation.frame_number_width;
    const std::size_t stem = std::min<std::size_t>(dot, max_numbered_stem - digits);
    // Warns at the initial frame only, so that a long animation does not repeat the message.
    if (stem < dot && animation.current_frame == animation.initial_frame) {
        Report_Warning(0, "Need to cut the output filename by %d characters.", static_cast<int>(dot - stem));
    }
    return name.substr(0, stem) + String_Printf("%0*d", digits, animation.current_frame) + name.substr(dot);
}

// Takes the start row from the window at the time of the call, so an append after
// Resume_Aborted_Render has moved that row begins at the new one.
std::unique_ptr<ImageFile> open_at_first_row(ImageFileMode mode) {
    return Open_Image_File(Output_Format(), Output_Path(), frame.output_width, frame.screen_height, mode,
                           options.window.first_row);
}

void show_row(int y, std::span<const Colour> row) {
    for (int x = 0; x < frame.output_width; ++x) {
        const DisplayPixel pixel = Colour_To_Pixel(row[x]);
        Frontend_Display_Plot(x, y, pixel.red, pixel.green, pixel.blue, pixel.alpha);
    }
}

}  // namespace

void Set_Output_File_Type() {
    const char* extension = output_type().extension;
    auto [directory, name] = Split_Path(options.output_file_name);
    // An empty name falls back on the scene's. An extension that is already there is kept, even if
    // it is not the format's own.
    if (name.empty()) {
        name = options.scene_base_name + extension;
    } else if (!options.to_stdout && !Has_Extension(name)) {
        name += extension;
    }
    options.output_directory = directory;
    options.output_file_name = options.frame_file_name = name;
}

void Make_Frame_File_Name() {
    const bool is_numbered = animation.active && !options.to_stdout;
    // Starts from output_file_name, which stays unnumbered, so that numbers do not pile up from
    // frame to frame.
    options.frame_file_name = is_numbered ? numbered_name(options.output_file_name) : options.output_file_name;
    if (options.output_directory.empty()) options.output_directory = Current_Directory();
}

ImageFileType Output_Format() {
    return output_type().format;
}

std::string Output_Path() {
    return options.to_stdout ? standard_output_name : options.frame_file_path();
}

void Open_Output_File() {
    if (!options.output_to_file) return;
    engine_stage = STAGE_FILE_INIT;
    if (options.continue_trace) {
        engine_stage = STAGE_CONTINUE_TRACE;
        output_file = open_at_first_row(ImageFileMode::ReadBack);
        if (output_file) return;
        Report_Warning(0, "Cannot open continue trace output file. Opening new output file %s.", Output_Path().c_str());
        // Tells the rest of the run that there are no earlier rows to resume from.
        options.continue_trace = false;
    }
    output_file = open_at_first_row(ImageFileMode::Write);
    if (!output_file) Report_Error("Cannot open output file.");
}

void Resume_Aborted_Render() {
    const std::span<Colour> row = Previous_Line();
    RenderWindow& window = options.window;

    // Starts as Read so that a file that already holds all its rows, for which the loop does not
    // run, is not taken for a damaged one.
    RowResult result = RowResult::Read;
    while (output_file->Line_Number() < frame.screen_height &&
           (result = output_file->Read_Line(row)) == RowResult::Read) {
        // The line number has already moved past the row just read, hence the 1 taken off.
        if (display_open) show_row(output_file->Line_Number() - 1, row);
        Engine_Cooperate();
    }
    // Must come before the reset, which discards the line number. If 120 rows were read from the
    // top, rendering goes on at row 120.
    window.first_row = std::min(output_file->Line_Number(), frame.screen_height);
    window.first_column = std::min(window.first_column, window.end_column);
    // Lets go of the reader before the same path is opened for appending.
    output_file.reset();
    if (result == RowResult::Damaged) Report_Error("Error reading aborted data file.");

    output_file = open_at_first_row(ImageFileMode::Append);
    if (!output_file) Report_Error("Error opening output file.");
}

void Write_Output_Row(std::span<const Colour> row) {
    if (output_file) output_file->Write_Line(row);
}

void Close_Output_File() {
    // Empties output_file before finishing, so that if Finish fails, Release_Output_File finds
    // nothing left to release.
    if (output_file) std::exchange(output_file, nullptr)->Finish();
}

void Release_Output_File() {
    output_file.reset();
}

}  // namespace corvel
