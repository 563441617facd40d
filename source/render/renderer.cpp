/*
 * Sets up and releases the renderer's state for a frame; jitter restarts only on an animation's
 * initial frame, and other frames leave it alone.
 */
#include "render/renderer.h"

#include "options/animation.h"
#include "render/camera_rays.h"
#include "render/focal_blur.h"
#include "render/jitter.h"
#include "render/rows.h"
#include "render/stereo/stereo.h"

namespace corvel {

void Init_Renderer() {
    Init_Rows();
    Init_Focal_Blur();
    Init_Camera_Rays();
    Reset_Eye_Order();
    if (animation.current_frame == animation.initial_frame) Restart_Jitter();
}

void Deinit_Renderer() {
    Free_Rows();
    Free_Focal_Blur();
}

}  // namespace corvel
