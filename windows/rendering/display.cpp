/*
 * Links the engine's display calls to a bitmap in memory. For a new picture the render thread
 * sends a message and waits while the window thread creates the bitmap. After that it writes
 * pixels straight into the bitmap and flags each row it touches. TakeChangedRows collects and
 * clears those flags, giving the painting side one span of rows to redraw. Progress hangs on the
 * same path, because single-pixel plots report their row to NoteRow.
 */
#include "rendering/display.h"

#include <atomic>
#include <vector>

#include "app/application.h"
#include "app/help.h"
#include "base/cooperate.h"
#include "base/frontend_hooks.h"
#include "base/outside_calls.h"
#include "options/render_options.h"
#include "plugins/extensions.h"
#include "rendering/render_progress.h"
#include "scene/frame.h"
#include "views/render_window.h"

namespace corvel::gui {
namespace {

constexpr int exit_no_display = -1;

std::atomic<bool> display_requested = false;
std::optional<std::string> display_failure;  // written by the window thread while the render thread waits for it
std::vector<std::atomic<bool>> changed_rows;
// Row of the previous single-pixel plot, so that NoteRow runs when the row changes and not for
// each pixel.
int last_plotted_row = -1;

bool is_on_display(Point pixel) {
    return display.bitmap && display.bitmap->contains(pixel);
}

// The caller must have checked the pixel against the bitmap, since changed_rows is indexed here
// unchecked. The flag is set after the pixel is written, and its release pairs with the acquire in
// TakeChangedRows: whoever takes the flag also sees the pixel.
void plot(Point pixel, int red, int green, int blue, int alpha) {
    const Rgb colour{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
    display.bitmap->set(pixel, alpha != 0 && options.output_alpha ? OverCheckerboard(colour, alpha, pixel) : colour);
    changed_rows[pixel.y].store(true, std::memory_order_release);
}

}  // namespace

LRESULT ServeDisplayRequest() {
    // Any program can send the message, but the bitmap may be replaced only while the render thread waits for it.
    if (!display_requested.exchange(false)) return 1;
    display_failure = CreateDisplay();
    return display_failure ? 1 : 0;
}

bool CreateDisplayBitmap(DisplayDepth depth) {
    display.bitmap.reset();
    display.bitmap = DisplayBitmap::create(display.size, depth);
    // Atomics can be neither copied nor moved, so the vector is replaced, not resized. Its length
    // follows the bitmap's height, which keeps the row index in plot within range.
    changed_rows = std::vector<std::atomic<bool>>(display.bitmap ? display.size.height : 0);
    return display.bitmap.has_value();
}

std::optional<RowSpan> TakeChangedRows() {
    std::optional<RowSpan> span;
    for (int y = 0; y < std::ssize(changed_rows); ++y) {
        // Clearing and testing in one step loses no mark set meanwhile. Changes in rows 3 and 7
        // give {3, 7}, so untouched rows between them are included.
        if (changed_rows[y].exchange(false, std::memory_order_acquire)) span = RowSpan{span ? span->first : y, y};
    }
    return span;
}

}  // namespace corvel::gui

namespace corvel {

using namespace gui;

bool Frontend_Display_Init(int width, int height) {
    const OutsideCall outside;
    display.size = {width, height};
    display.stereo = frame.output_width != frame.eye_width;
    // Must be set before the message goes out, or ServeDisplayRequest turns it away.
    display_requested = true;
    display_failure.reset();
    if (SendMessage(app.main_window, MSG_DISPLAY_INIT, 0, 0) != 0) {
        if (display_failure) ShowBox(*display_failure, "Initialize Display - Fatal Error", MB_ICONEXCLAMATION);
        Engine_Abort(exit_no_display);
    }
    Frontend_Display_Plot(-1, -1, 0, 0, 0, 0);
    ExtEvent(KYT_EVENT_DISPLAY_CREATED, MAKELONG(width, height));
    return true;
}

// Plotting writes the program's own memory; only the extensions' part of it is an outside call.
void Frontend_Display_Plot(int x, int y, int red, int green, int blue, int alpha) {
    ExtDisplayPlot(x, y, red, green, blue, alpha);
    if (x == -1 || y == -1) {  // a new picture starts
        last_plotted_row = -1;
        return NoteRow(-1);
    }
    if (!is_on_display({x, y})) return;
    // The rows that a continued render reads back are plotted without being traced.
    if (std::exchange(last_plotted_row, y) != y) NoteRow(y);
    plot({x, y}, red, green, blue, alpha);
}

void Frontend_Display_Plot_Rect(int x1, int y1, int x2, int y2, int red, int green, int blue, int alpha) {
    ExtDisplayPlotRect(x1, y1, x2, y2, red, green, blue, alpha);
    // With both corners inside, so is everything between them. A rectangle with a corner outside
    // is dropped whole, not clipped.
    if (!is_on_display({x1, y1}) || !is_on_display({x2, y2})) return;
    if (x1 == x2 && y1 == y2) return Frontend_Display_Plot(x1, y1, red, green, blue, alpha);
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) plot({x, y}, red, green, blue, alpha);
    }
}

void Frontend_Display_Finished() {
    const OutsideCall outside;
    for (std::atomic<bool>& changed : changed_rows) changed = true;
    ExtEvent(KYT_EVENT_DISPLAY_FINISHED);
}

void Frontend_Display_Close() {
    const OutsideCall outside;
    ExtEvent(KYT_EVENT_DISPLAY_CLOSED);
}

}  // namespace corvel
