#include "app/heartbeat.h"

#include "app/application.h"
#include "app/file_queue.h"
#include "base/cooperate.h"
#include "plugins/extensions.h"
#include "rendering/display.h"
#include "rendering/render_control.h"
#include "rendering/render_progress.h"
#include "rendering/render_state.h"
#include "views/splash_window.h"
#include "views/status_bar.h"

namespace corvel::gui {
namespace {

constexpr unsigned beats_per_second = 1000 / heartbeat_milliseconds;

unsigned beats = 0;

void watch_render() {
    Request_Attention();  // lets the duty cycle see the new second
    ShowRenderSpeed();
    ShowRenderPercentage();
    if (IsIconic(app.main_window) && !app.windows95_interface && display.bitmap) {
        RedrawWindow(app.main_window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    if (render.pause_requested) FlashWindow(app.main_window, app.seconds % 2 == 1);
}

}  // namespace

void Heartbeat() {
    ShowHeldStatus(heartbeat_milliseconds);
    if (++beats % beats_per_second != 0) return;

    ++app.seconds;
    ExpireSplashWindow();
    ExtEvent(KYT_EVENT_SECOND, app.seconds);
    if (IsRendering()) {
        watch_render();
    } else if (!IsQuitting()) {
        RenderNextQueuedFile();
    }
}

}  // namespace corvel::gui
