/*
 * Plays a small animation while a render runs and shows its last frame otherwise. The frames stand
 * in one bitmap, and each timer tick lets the next frame cover one more row of the current one
 * from the top. The single counter rows_drawn holds both the frame and the row.
 * UpdateRenderAnimation has to be called whenever rendering starts or stops or the setting
 * changes, since it alone starts and stops the timer.
 */
#include "views/render_animation.h"

#include "app/application.h"
#include "platform/files.h"
#include "platform/window_tools.h"
#include "rendering/render_control.h"
#include "rendering/render_state.h"
#include "resources/resource.h"
#include "views/palettes.h"
#include "views/window_classes.h"

namespace corvel::gui {
namespace {

constexpr UINT_PTR row_timer = 2;
constexpr UINT row_milliseconds = 100;
constexpr int frame_width = render_animation_size.width;
constexpr int frame_height = render_animation_size.height;

struct Animation {
    HWND window = nullptr;
    Picture frames;  // one below the other
    int rows_drawn = 0;

    // At least 1, so that the remainder in copy_rows does not divide by zero when the bitmap could
    // not be made.
    int frame_count() const { return std::max(frames.size.height / frame_height, 1); }
};

Animation animation;

bool is_running() {
    return app.settings.render_animation && IsRendering();
}

void copy_rows(const Canvas& canvas, int frame, int first_row, int end_row) {
    // The remainder makes the first frame follow the last.
    canvas.copy(animation.frames.bitmap.get(), {0, frame % animation.frame_count() * frame_height + first_row},
                {frame_width, end_row - first_row}, {0, first_row});
}

void paint(const Canvas& canvas) {
    canvas.realise(RenderPalette());
    if (!is_running()) return copy_rows(canvas, animation.frame_count() - 1, 0, frame_height);
    // With frames 40 rows high and 90 rows drawn, frame is 2 and row is 10: rows 0 to 9 come from
    // frame 3, the rest from frame 2.
    const int frame = animation.rows_drawn / frame_height;
    const int row = animation.rows_drawn % frame_height;
    copy_rows(canvas, frame + 1, 0, row);
    copy_rows(canvas, frame, row, frame_height);
}

void draw_next_row() {
    // The timer runs on during a pause; the picture just stands still and resumes at the same row.
    if (render.pause_requested || !animation.frames.bitmap) return;
    // Wraps after the last row of the last frame, so the counter stays below the height of all
    // frames together.
    animation.rows_drawn = (animation.rows_drawn + 1) % (animation.frame_count() * frame_height);
    InvalidateIfWindow(animation.window);
}

}  // namespace

HWND CreateRenderAnimation(HWND parent) {
    const int resource = IsPaletteScreen() ? IDB_ANIMATION_8_BIT : IDB_ANIMATION;
    animation.frames = BitmapFromPackedDIB(ResourceBytes(resource, RT_BITMAP), RenderPalette());
    animation.window = CreateWindow(render_animation_class, "", WS_CHILD | WS_VISIBLE, 0, 0, frame_width, frame_height,
                                    parent, nullptr, app.instance, nullptr);
    return animation.window;
}

void UpdateRenderAnimation() {
    animation.rows_drawn = 0;
    if (is_running()) {
        SetTimer(animation.window, row_timer, row_milliseconds, nullptr);
    } else {
        KillTimer(animation.window, row_timer);
    }
    InvalidateIfWindow(animation.window);
}

LRESULT CALLBACK RenderAnimWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: paint(Canvas(window)); return 0;
        case WM_TIMER: draw_next_row(); return 0;
        case WM_WINDOWPOSCHANGING: {
            // The rebar would stretch it across its band.
            WINDOWPOS& position = *reinterpret_cast<WINDOWPOS*>(lparam);
            position.cx = std::min(position.cx, frame_width);
            position.cy = std::min(position.cy, frame_height);
            return 0;
        }
        default: return DefWindowProc(window, message, wparam, lparam);
    }
}

}  // namespace corvel::gui
