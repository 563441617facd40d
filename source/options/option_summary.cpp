/*
 * Prints the settings in force as five titled blocks, reading the global options, the animation
 * state, the library paths and the stream entries without changing them. An item is printed
 * without a line break, so that details can follow on the same line before end_line closes it. Not
 * everything goes through Render_Printf: if no output file is wanted, the output block raises a
 * warning or a possible error in the middle of the summary.
 */
#include "options/option_summary.h"

#include "base/file_location.h"
#include "base/messages.h"
#include "options/animation.h"
#include "options/option_fields.h"

namespace corvel {
namespace {

// Both states are three characters wide, so whatever follows lines up. The label brings its own
// padding of dots, and the caller has to end the line.
void print_item(const char* label, bool on) {
    Render_Printf("  %s%s", label, on ? ".On" : "Off");
}

void end_line() {
    Render_Printf("\n");
}

// Breaks the list between paths, never within one. A path too long for a line still gets a line to
// itself and runs past the limit.
void print_library_paths() {
    constexpr std::size_t line_width = 77;
    Render_Printf("  Library paths:");
    // Stands for the heading. The count runs slightly ahead of what is printed, so lines break a
    // little early rather than late: a first path of 58 characters gives 17 + 60 = 77 and stays,
    // one of 59 gives 78 and moves to the next line.
    std::size_t width = 17;
    for (const std::string& path : library_paths) {
        width += path.size() + 2;
        if (width > line_width) {
            Render_Printf("\n   ");
            // Restarts the count with the indent and this path, which is printed on the new line
            // just below.
            width = path.size() + 5;
        }
        Render_Printf(" %s", path.c_str());
    }
    end_line();
}

void print_parsing_options() {
    Render_Printf("Parsing Options\n");
    // The version is held as a whole number of hundredths: 350 times 0.01 prints as 3.5.
    Render_Printf("  Input file: %s (compatible to version %g)\n", options.input_file_name.c_str(),
                  options.version * 0.01);
    print_item("Remove bounds.......", options.remove_bounds);
    print_item("Split unions........", options.split_unions);
    end_line();
    print_library_paths();
}

// A letter without a name here, such as 'd' or 'r', which the option reader does accept, prints as
// nothing.
const char* format_name(char type) {
    switch (type) {
        case 'c': return "RLE Targa";
        case 'j': return "JPEG";
        case 'n': return "PNG";
        case 'p': return "PPM";
        case 's': return "(system format)";
        case 't': return "Targa";
        default: return "";
    }
}

void print_output_file() {
    const char type = options.output_file_type;
    const int channels = options.output_alpha ? 4 : 3;
    Render_Printf("  Output file: %s%s, ", options.output_directory.c_str(), options.output_file_name.c_str());
    if (type == 'j') {
        // The depth of a JPEG does not depend on bits_per_colour: it is 8 bits for each channel,
        // so 24, or 32 with alpha.
        Render_Printf("%d bpp, quality %d%%", 8 * channels, options.jpeg_quality);
    } else {
        // A PNG heightfield has a single gray channel, so 16 bits per colour make 16 bpp. The same
        // depth in colour makes 48, or 64 with alpha.
        Render_Printf("%d bpp", options.bits_per_colour * (type == 'n' && options.hf_gray_16 ? 1 : channels));
    }
    Render_Printf(" %s", format_name(type));
    if (options.hf_gray_16) Render_Printf("%s", type == 'n' ? " grayscale" : " KYT heightfield");
    if (options.output_alpha) Render_Printf(" with alpha");
    // A size of zero means no buffer, even if buffering is asked for. The size is held in bytes,
    // so 65536 prints as 64.
    if (options.buffer_output && options.buffer_size != 0) {
        Render_Printf(", %d KByte buffer", options.buffer_size / bytes_per_kilobyte);
    }
    end_line();
}

// Called when output_to_file is off. A display or a histogram still leaves some result, which
// earns a warning; having neither is reported as a possible error.
void report_no_output_file() {
    if (options.display && options.create_histogram) {
        Report_Warning(0, "  Rendering to screen and histogram file only.");
    } else if (options.display) {
        Report_Warning(0, "  Rendering to screen only. No file output.");
    } else if (options.create_histogram) {
        Report_Warning(0, "  Rendering to histogram file only.");
    } else {
        Report_Possible_Error("  Rendering to nothing! No screen or file output.");
    }
}

void print_display_options() {
    print_item("Graphic display.....", options.display);
    if (options.display) {
        Render_Printf("  (type: %c, palette: %c, gamma: %4.2g)", options.video_mode, options.palette,
                      options.display_gamma);
    }
    end_line();
    print_item("Mosaic preview......", options.mosaic_preview);
    if (options.mosaic_preview) {
        Render_Printf("  (pixel sizes %d to %d)", options.preview_start_size, options.preview_end_size);
    }
    end_line();
}

void print_output_options() {
    const RenderWindow& window = options.window;
    Render_Printf("Output Options\n");
    // Rows and columns count from zero inside and the end lies one past the last, but people count
    // from one. A window from first_row 0 to end_row 480 therefore prints as rows 1 to 480; the
    // end needs no adjustment.
    Render_Printf("  Image resolution %d by %d (rows %d to %d, columns %d to %d).\n", options.width, options.height,
                  window.first_row + 1, window.end_row, window.first_column + 1, window.end_column);
    if (options.output_to_file) {
        print_output_file();
    } else {
        report_no_output_file();
    }
    print_display_options();
    print_item("CPU usage histogram.", options.create_histogram);
    if (options.create_histogram) {
        Render_Printf("  (name: %s type: %s, grid: %dx%d)", options.histogram_name.c_str(),
                      Histogram_Format(options.histogram_type).name, options.histogram_columns, options.histogram_rows);
    }
    end_line();
    print_item("Continued trace.....", options.continue_trace);
    print_item("Allow interruption..", options.test_abort);
    print_item("Pause when done.....", options.pause_when_done);
    end_line();
    print_item("Verbose messages....", options.verbose);
    end_line();
}

void print_tracing_options() {
    Render_Printf("Tracing Options\n");
    Render_Printf("  Quality: %2d\n", options.quality);
    print_item("Bounding boxes......", options.bounding);
    if (options.bounding) Render_Printf("  Bounding threshold: %d ", options.bounding_threshold);
    end_line();
    print_item("Light Buffer........", options.light_buffer);
    print_item("Vista Buffer........", options.vista_buffer);
    // Left out unless the vista buffer and the display are both on, whatever draw_vistas holds.
    if (options.vista_buffer && options.display) print_item("Draw Vista Buffer...", options.draw_vistas);
    end_line();
    print_item("Antialiasing........", options.antialias);
    if (options.antialias) {
        Render_Printf("  (Method %d, Threshold %.3f, Depth %d, Jitter %.2f)", options.sampling_method,
                      options.antialias_threshold, options.antialias_depth, options.jitter_amount);
    }
    end_line();
    print_item("STEREO-tracing......", options.stereo_trace);
    // Printed whether or not stereo tracing is on. Both branches bring their own line break, so no
    // end_line follows.
    if (options.stereo_cache) {
        Render_Printf("  (using StereoCache tolerance %.2f )\n", options.stereo_cache_tolerance);
    } else {
        Render_Printf("  (StereoCache switched OFF )\n");
    }
}

void print_animation_options() {
    Render_Printf("Animation Options\n");
    // Without an animation just the clock value is shown, and the frame range and the cyclic and
    // field settings are left out. The numbers come from `animation`, not from the fields of the
    // same names in `options`.
    if (!animation.active) {
        Render_Printf("  Clock value....%8.3f  (Animation off)\n", animation.clock);
        return;
    }
    Render_Printf("  Initial Frame..%8d  Final Frame....%8d\n", animation.initial_frame, animation.final_frame);
    Render_Printf("  Initial Clock..%8.3f  Final Clock....%8.3f\n", animation.initial_clock, animation.final_clock);
    print_item("Cyclic Animation....", options.cyclic_animation);
    print_item("Field render........", options.field_render);
    print_item("Odd lines/frames....", options.odd_field);
    end_line();
}

void print_redirecting_options() {
    Render_Printf("Redirecting Options\n");
    for (const StreamField& field : stream_fields) {
        const StreamEntry& entry = Stream_Entry(field.stream);
        print_item(field.label, entry.console);
        // Console and file are independent, so a stream can go to both, to one or to neither. An
        // empty name means no file.
        if (!entry.file_name.empty()) Render_Printf("  and file %s", entry.file_name.c_str());
        end_line();
    }
}

}  // namespace

void Print_Options() {
    print_parsing_options();
    print_output_options();
    print_tracing_options();
    print_animation_options();
    print_redirecting_options();
}

}  // namespace corvel
