/*
 * Takes one frame from its scene text to the finished picture and its statistics. Render_Frame
 * parses the scene, builds the structures for tracing it, shoots photons if asked, opens the
 * outputs, traces and then finishes the frame. The phases share the global frame, options and
 * render_times, and each relies on what the earlier ones left there. Release_Frame_Components
 * frees the lot, both after a finished frame and when the run is terminated.
 */
#include "engine/render_frame.h"

#include <utility>

#include "base/engine_stage.h"
#include "base/experimental.h"
#include "base/frontend_hooks.h"
#include "base/messages.h"
#include "base/render_times.h"
#include "engine/engine_messages.h"
#include "engine/statistics_report.h"
#include "geometry/font/font_cache.h"
#include "geometry/intersection.h"
#include "geometry/scene_tree.h"
#include "language/scene_parser.h"
#include "options/animation.h"
#include "options/display_colour.h"
#include "options/render_options.h"
#include "render/buffers/light_buffer.h"
#include "render/buffers/vista_buffer.h"
#include "render/histogram.h"
#include "render/output_file.h"
#include "render/photons/photons.h"
#include "render/preview.h"
#include "render/radiosity/radiosity.h"
#include "render/renderer.h"
#include "render/shader.h"
#include "render/stereo/stereo.h"
#include "render/stereo/stereo_cache.h"
#include "render/trace.h"
#include "scene/frame.h"
#include "scene/global_settings.h"
#include "surface/noise.h"

namespace corvel {
namespace {

void announce(const char* status, const char* phase) {
    Status_Printf("%s", status);
    Send_RenderInfo(phase);
}

void parse_scene() {
    announce("\n\nParsing...", "Parsing");
    Send_RenderTime();
    language_version = options.version;
    Initialize_Noise();
    Parse_Scene_Frame();

    // The scene decides whether radiosity is on, so this can be noted only after parsing, and has
    // to be noted before the report that follows.
    if (global_settings.radiosity.enabled) Note_Experimental(Experimental::Radiosity);
    Report_Experimental_Features();
    Setup_Stereo_Tracing();
    if (frame.camera.has_focal_blur()) {
        options.antialias = false;
        Report_Warning(0, "Focal blur is used. Standard antialiasing is switched off.");
    }
}

void build_hierarchies() {
    engine_stage = STAGE_SLAB_BUILDING;
    // The option governs only the announcement here; Build_Scene_BBox_Tree is called either way.
    if (options.bounding) announce("\nCreating bounding slabs.", "Creating bounding slabs");
    Init_Lighting();
    Init_Radiosity();
    Init_StereoCache();
    Build_Scene_BBox_Tree(frame.object_list);
    Make_Vista_Buffer();
    Make_Light_Buffers();
}

// Timed separately because this runs inside the setup time that Render_Frame measures, which later
// takes the photon time off again.
void build_photon_maps() {
    if (!global_settings.photons.enabled) return;
    const Stopwatch shooting;
    Build_Photon_Maps();
    render_times.frame.photon = shooting.seconds();
}

void open_outputs() {
    Open_Output_File();
    if (options.display) {
        announce("\nDisplaying...", "Displaying");
        display_open = Frontend_Display_Init(frame.output_width, options.height);
        Draw_Vista_Buffer();
    }
    Init_Histogram();
    Init_Renderer();
    if (options.output_to_file && options.continue_trace) {
        Resume_Aborted_Render();
        if (options.stereo_trace) Reset_StereoCache_Band();
    }
}

void announce_animation_progress() {
    const SplitTime time = Split_Seconds(render_times.earlier_frames.sum() + render_times.frame.photon);
    Render_Printf("\n %02d:%02d:%02.0f so far, ", time.hours, time.minutes, time.seconds);
    Render_Printf("Rendering frame %d, going to %d.", animation.current_frame, animation.final_frame);
    Send_RenderInfo("Rendering");
    Send_RenderTime();
}

void trace_previews() {
    // A pretrace still to be done takes the place of the mosaic preview, even without a display.
    // Once it is done, the mosaic is drawn if it was asked for and there is a display.
    if (global_settings.radiosity.enabled && !Radiosity_Pretrace_Done) {
        Radiosity_Pretrace(options.preview_start_size, options.preview_end_size);
    } else if (options.mosaic_preview && options.display) {
        Mosaic_Preview(options.preview_start_size, options.preview_end_size);
    }
}

void trace_picture() {
    engine_stage = STAGE_RENDERING;
    announce("\nRendering...\r", "Rendering");
    trace_previews();
    if (options.sampling_method == adaptive_sampling_method) {
        Trace_Rows_Adaptive();
    } else {
        Trace_Rows();
    }
}

// Speaks up only if the limit was reached and was not set explicitly. With a limit of 5 that
// nobody set, a highest level of 5 gives the message and 4 does not.
void check_trace_level() {
    if (Highest_Trace_Level < global_settings.max_trace_level || global_settings.max_trace_level_given) return;
    Report_Possible_Error(
        "Maximum trace level reached! If your scene contains black spots\n"
        "read more about the max_trace_level setting in the documentation!");
}

// Both finish_frame and Release_Frame_Components come through here. The flag is cleared before the
// call, so each opened display is closed once, and one that failed to open is not closed at all.
void close_display() {
    if (std::exchange(display_open, false)) Frontend_Display_Close();
}

void finish_frame() {
    Close_Output_File();
    check_trace_level();
    // Leaving STAGE_RENDERING also makes the progress message below report its current line as 0.
    engine_stage = STAGE_SHUTDOWN;
    if (display_open) Frontend_Display_Finished();
    close_display();
    // Has to come before the release, which destroys the histogram.
    Write_Histogram();
    Release_Frame_Components();

    announce("\nDone Tracing", "Done Tracing");
    Send_RenderTime();
    Print_Statistics("Statistics", frame_statistics);
    Send_RenderStatistics();
}

}  // namespace

void Render_Frame() {
    render_times.begin_frame();
    const Stopwatch setup;
    parse_scene();
    build_hierarchies();
    build_photon_maps();
    open_outputs();
    // The setup time covers parsing, building, photons and opening the outputs. Photons have a
    // figure of their own, so 12 seconds of setup with 4 of photons give a parse time of 8.
    render_times.frame.parse = setup.seconds() - render_times.frame.photon;
    Send_RenderTime();

    render_times.tracing = Stopwatch{};
    if (animation.active) announce_animation_progress();
    trace_picture();
    // Stored before finish_frame, which sends the frame's times; closing and reporting are
    // therefore not counted as tracing.
    render_times.frame.trace = render_times.tracing.seconds();
    finish_frame();
}

// Engine_Cleanup calls this after every run, even if the last frame has already released
// everything or an abort came before some parts were built. Whatever is added here must cope with
// being released twice or without having been set up.
void Release_Frame_Components() {
    Release_Output_File();
    Free_Photon_Maps();
    Deinit_Lighting();
    Deinit_Radiosity();
    Free_StereoCache();
    Destroy_Light_Buffers();
    Destroy_Vista_Buffer();
    Destroy_Scene_BBox_Tree();
    Destroy_Frame();
    Deinit_Renderer();
    Free_Intersection_Stacks();
    Free_Font_Files();
    Free_Noise_Tables();
    Destroy_Histogram();
    close_display();
}

}  // namespace corvel
