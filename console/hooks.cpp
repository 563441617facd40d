// The hooks that take no more than a line or two in a program without a window.

#include <chrono>

#include "base/frontend_hooks.h"
#include "base/messages.h"
#include "engine/shellout.h"
#include "host.h"
#include "options/ini_reader.h"
#include "options/render_options.h"
#include "terminal.h"

namespace corvel {
namespace {

using Clock = std::chrono::steady_clock;

// Both begin at the clock's epoch, so the elapsed time reads 0 until the timer has been used.
Clock::time_point timer_start;
Clock::time_point timer_stop;

}  // namespace

void Frontend_Edition_Banner() {
    Banner_Printf("Binovue edition, with stereoscopic rendering.\n");
}

void Frontend_Read_INI_File(const std::string& path) {
    Apply_Ini_File(path);
}

ShelloutAction Frontend_Shellout(ShelloutPoint point) {
    return Run_Shellout(point);
}

// The open status line is finished first, or the command's output would run on from its last
// character. When the picture goes to stdout, the command's own stdout is turned to stderr, so its
// text cannot land among the picture's bytes.
int Frontend_System(const std::string& command) {
    End_Status_Line();
    return Run_Command(command, options.to_stdout);
}

void Frontend_Timer_Start() {
    timer_start = Clock::now();
}

void Frontend_Timer_Stop() {
    timer_stop = Clock::now();
}

std::uint64_t Frontend_Timer_Elapsed() {
    // After a new start without a new stop, the old stop lies before the start. The negative
    // difference would become a huge number once unsigned, so 0 is returned instead.
    if (timer_stop < timer_start) return 0;
    return static_cast<std::uint64_t>(std::chrono::nanoseconds(timer_stop - timer_start).count());
}

bool Frontend_Display_Init(int, int) {
    return false;
}

// The colour is left as it came.
bool Frontend_Assign_Pixel(int, int, Colour&) {
    return false;
}

void Frontend_Clear_Messages() {}
void Frontend_Pre_Render() {}
void Frontend_Parse_Error_Location(std::string_view, int, std::string_view, int, std::string_view) {}
void Frontend_Display_Plot(int, int, int, int, int, int) {}
void Frontend_Display_Plot_Rect(int, int, int, int, int, int, int, int) {}
void Frontend_Display_Finished() {}
void Frontend_Display_Close() {}
void Frontend_Pre_Pixel(int, int, Colour&) {}
void Frontend_Post_Pixel(int, int, Colour&) {}

}  // namespace corvel
