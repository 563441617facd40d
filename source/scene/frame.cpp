/*
 * Starts and clears the global frame by assigning a whole new one, so that nothing but the picture
 * sizes outlives a scene.
 */
#include "scene/frame.h"

#include "options/render_options.h"
#include "scene/global_settings.h"

namespace corvel {

void Init_Frame_Defaults() {
    global_settings = GlobalSettings{};
    frame = Frame{};
    // The sizes come from the options, which must be settled before this call.
    frame.screen_height = options.height;
    frame.eye_width = options.width;
    frame.output_width = options.width;
    frame.aa_threshold = options.antialias_threshold;
}

void Destroy_Frame() {
    Frame emptied;
    emptied.screen_height = frame.screen_height;
    emptied.eye_width = frame.eye_width;
    emptied.output_width = frame.output_width;
    frame = std::move(emptied);
}

}  // namespace corvel
