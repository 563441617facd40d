/*
 * Measures a render and shows its progress. The engine's pixel calls count pixels and, at each new
 * row, update the percentage and the main window's title; the Show functions turn these counters
 * and the clock into text for the status bar, the render window and the tray. Counters that both
 * threads use are atomic, while RowWatch belongs to the render thread and is reset before that
 * thread starts. ResetRenderProgress must therefore come first in each render, as it also takes
 * the starting values for the time and processor figures.
 */
#include "rendering/render_progress.h"

#include <chrono>
#include <cinttypes>

#include "app/application.h"
#include "app/gui_thread.h"
#include "app/help.h"
#include "base/frontend_hooks.h"
#include "base/messages.h"
#include "base/outside_calls.h"
#include "logic/paths.h"
#include "logic/progress_texts.h"
#include "options/render_options.h"
#include "platform/files.h"
#include "platform/process.h"
#include "plugins/extensions.h"
#include "rendering/display.h"
#include "rendering/render_state.h"
#include "scene/frame.h"
#include "views/main_window.h"
#include "views/render_window.h"
#include "views/status_bar.h"
#include "views/tray.h"

namespace corvel::gui {
namespace {

constexpr int statistics_width = 76;

// In milliseconds of GetTickCount64. Resuming moves the start forward by the length of the pause.
std::atomic<ULONGLONG> started_at = 0;
std::atomic<ULONGLONG> paused_at = 0;  // 0 while running
CpuSeconds cpu_at_start;

std::atomic<std::uint64_t> pixel_count = 0;
std::atomic<int> percent_done = 0;
// Starts at -1, which no percentage equals, so that 0% is shown too.
int percent_shown = -1;

// The render thread's.
struct RowWatch {
    int row = -1;
    // Empty until the first row of a render, which is how Frontend_Pre_Pixel knows that the output
    // names are still to be recorded.
    std::optional<unsigned> title_second;
    int title_interval = 0;
};

RowWatch rows;
std::chrono::steady_clock::time_point timer_start, timer_end;

// During a pause the clock stands still at paused_at. With a start at 10000 and a pause at 15000,
// the result stays 5 however long the pause lasts.
std::uint64_t elapsed_seconds() {
    const ULONGLONG paused = paused_at;
    return ((paused != 0 ? paused : GetTickCount64()) - started_at) / 1000;
}

// Only now are the names final. The tool macros read them from the settings file.
void record_output_names() {
    const std::string output_file = MakeAbsolutePath(options.frame_file_path());
    if (options.output_to_file) render.report.output_file = output_file;
    // Built-in renders leave the LastRender entries as the user's own last render set them.
    if (render.request.is_built_in()) return;
    IniFile ini = MainIni();
    ini.write("LastRender", "HistogramFile", MakeAbsolutePath(options.histogram_name));
    ini.write("LastRender", "OutputFile", output_file);
}

void show_row_in_title(int y) {
    const unsigned second = app.seconds;
    // However fast the rows go by, the title changes at most once for each value of app.seconds.
    if (rows.title_second == second) return;
    // The first title of a render gives 0. Titles at seconds 12 and 15 give 3.
    rows.title_interval = static_cast<int>(second - rows.title_second.value_or(second));
    rows.title_second = second;

    const RenderWindow& window = options.window;
    std::string title =
        IsIconic(app.main_window)
            ? String_Printf("Binovue [Rendering %d%%]", percent_done.load())
            : String_Printf("%s:line %d (of %d)", FileNameWithExtension(options.input_file_name).c_str(),
                            y - window.first_row + 1, window.end_row - window.first_row);
    // The work runs later on the GUI thread, so it owns its text and tests for a pause only then;
    // otherwise a late row title could replace the paused one.
    PostToGuiThread([title = std::move(title)] {
        if (!render.pause_requested) SetMainTitle(title);
    });
}

// The rate is per second of processor time, not of elapsed time: 640 x 480 is 307200 pixels, and 4
// processor seconds make that 76800.00 PPS. Without pixels or measurable time nothing is printed,
// which also avoids dividing by zero.
void print_average(double cpu_seconds) {
    const Size size = ProgressSize();
    const std::int64_t pixels = std::int64_t{size.width} * size.height;
    if (pixels <= 0 || cpu_seconds <= 0.0) return;
    const std::string text = String_Printf("Render averaged %.02f PPS over %" PRId64 " pixels\n",
                                           static_cast<double>(pixels) / cpu_seconds, pixels);
    Statistics_Printf("%s", text.c_str());
    if (render.request.kind == RenderKind::Benchmark) ShowBox(text, "Benchmark Complete", MB_ICONINFORMATION);
}

}  // namespace

void ResetRenderProgress() {
    started_at = GetTickCount64();
    paused_at = 0;
    cpu_at_start = ProcessCpuSeconds();
    pixel_count = 0;
    percent_done = 0;
    percent_shown = -1;
    rows = {};
    SetStatusPane(StatusPane::Speed, "");
    SetStatusPane(StatusPane::Time, "");
    ExtWinPrePixel(-1, -1, nullptr);
}

void PauseRenderClock() {
    paused_at = GetTickCount64();
}

void ResumeRenderClock() {
    // The exchange makes a second call harmless. With a start at 1000, a pause at 5000 and a
    // resume at 8000, the start moves to 4000, so at 9000 the clock reads 5 seconds: 4 before the
    // pause and 1 after it.
    if (const ULONGLONG paused = paused_at.exchange(0)) started_at += GetTickCount64() - paused;
}

void NoteRow(int y) {
    const RenderWindow& window = options.window;
    const std::int64_t done = std::max(y - window.first_row + 1, 0);
    // For rows 0 to 99 with end_row 100, row 49 gives 50 * 100 / 101 = 49 and the last row gives
    // 99. Row -1, which marks a new picture, gives 0.
    percent_done = static_cast<int>(done * 100 / std::max(window.end_row - window.first_row + 1, 1));
}

Size ProgressSize() {
    return display.bitmap ? display.size : Size{frame.eye_width, frame.screen_height};
}

int LastRowSeconds() {
    return rows.title_interval;
}

void ShowRenderSpeed() {
    const std::uint64_t seconds = elapsed_seconds();
    // During the first second the pane is left as it is, so SpeedText is not given a time of 0.
    if (seconds > 0)
        SetStatusPane(StatusPane::Speed, render.pause_requested ? "PAUSED" : SpeedText(pixel_count, seconds));
    SetStatusPane(StatusPane::Time, FormatElapsedTime(static_cast<std::int64_t>(seconds)));
}

void ShowRenderPercentage() {
    const int percent = percent_done;
    if (std::exchange(percent_shown, percent) == percent) return;
    SetWindowText(RenderWindowHandle(), String_Printf("%d%% complete", percent).c_str());
    SetTrayTip(String_Printf("Binovue [%d%% complete] (Restore: DblClk ; Menu: Mouse2)", percent));
}

void ShowFinalRenderSpeed(bool show_average) {
    ShowRenderSpeed();
    if (!HasProcessTimes(app.system)) return;
    const CpuSeconds now = ProcessCpuSeconds();
    // The times belong to the whole process, so what it had used before this render is subtracted.
    const double kernel = now.kernel - cpu_at_start.kernel;
    const double user = now.user - cpu_at_start.user;
    Statistics_Printf("%s\n", std::string(statistics_width, '-').c_str());
    Statistics_Printf("CPU time used: kernel %.02f seconds, user %.02f seconds, total %.02f seconds\n", kernel, user,
                      kernel + user);
    if (show_average) print_average(kernel + user);
}

}  // namespace corvel::gui

namespace corvel {

using namespace gui;

// The pixel calls and the timers are outside calls only while they reach an extension or the window system.
void Frontend_Pre_Pixel(int x, int y, Colour& colour) {
    ExtWinPrePixel(x, y, &colour);
    if (y == rows.row) return;
    const OutsideCall outside;
    // Must come before show_row_in_title, which fills title_second and so keeps this from running
    // again in the same render.
    if (!rows.title_second) record_output_names();
    rows.row = y;
    NoteRow(y);
    show_row_in_title(y);
}

void Frontend_Post_Pixel(int x, int y, Colour& colour) {
    // Only this thread counts, so it can do without a locked addition.
    pixel_count.store(pixel_count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    ExtWinPostPixel(x, y, &colour);
}

bool Frontend_Assign_Pixel(int x, int y, Colour& colour) {
    return ExtAssignPixel(x, y, &colour);
}

void Frontend_Timer_Start() {
    timer_start = std::chrono::steady_clock::now();
}

void Frontend_Timer_Stop() {
    timer_end = std::chrono::steady_clock::now();
}

std::uint64_t Frontend_Timer_Elapsed() {
    // Without a stop after the latest start the result is 0; the negative difference would
    // otherwise become a huge unsigned number.
    return timer_end > timer_start ? std::chrono::nanoseconds(timer_end - timer_start).count() : 0;
}

}  // namespace corvel
