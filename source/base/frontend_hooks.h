// Everything the engine asks of a front end. The engine only declares these functions: each program (the console,
// the Windows application, the test harness) defines all of them. They run on the thread that called Engine_Main.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_kind.h"
#include "base/shellout_point.h"

namespace corvel {

struct Colour;

// What Frontend_Exit throws. The front end catches it around Engine_Main and then calls Engine_Terminate.
struct EngineExit {
    int code = 0;
};

[[noreturn]] void Frontend_Exit(int code);

// The front end's chance to pause, throttle or stop the run. It is called between frames and, in between, soon after
// each Request_Attention (base/cooperate.h).
void Frontend_Test_Abort(int mode);

void Frontend_Clear_Messages();
void Frontend_Edition_Banner();
// The options are known; no frame has begun.
void Frontend_Pre_Render();

// Does the front end's own work for this point of the run and returns Run_Shellout(point).
ShelloutAction Frontend_Shellout(ShelloutPoint point);
// Runs a command and returns its exit status, non-zero if it could not be started.
int Frontend_System(const std::string& command);

// Both are usually a call of Apply_Ini_File (options/ini_reader.h).
void Frontend_Read_INI_File(const std::string& path);
void Frontend_Read_Default_INI();

bool Frontend_Allow_Read(const std::string& path, FileKind kind);
bool Frontend_Allow_Write(const std::string& path, FileKind kind);

// `position` is the index in `echo_line` at which `token` ends.
void Frontend_Parse_Error_Location(std::string_view file, int line, std::string_view echo_line, int position,
                                   std::string_view token);

// Returns whether a display was opened. Channels run from 0 to 255; rectangles include both corners.
bool Frontend_Display_Init(int width, int height);
void Frontend_Display_Plot(int x, int y, int red, int green, int blue, int alpha);
void Frontend_Display_Plot_Rect(int x1, int y1, int x2, int y2, int red, int green, int blue, int alpha);
void Frontend_Display_Finished();
void Frontend_Display_Close();

void Frontend_Pre_Pixel(int x, int y, Colour& colour);
void Frontend_Post_Pixel(int x, int y, Colour& colour);
// Offers a finished pixel; returns true if the front end changed it.
bool Frontend_Assign_Pixel(int x, int y, Colour& colour);

// The stopwatch of the render-time histogram. It reports nanoseconds, because a pixel often takes less than a
// microsecond.
void Frontend_Timer_Start();
void Frontend_Timer_Stop();
std::uint64_t Frontend_Timer_Elapsed();

// The consoles of the message streams. A warning or an error is followed by one more call with `end_of_report`.
constexpr std::string_view end_of_report = "\n\f";
void Frontend_Stream_Banner(std::string_view text);
void Frontend_Stream_Status(std::string_view text);
void Frontend_Stream_Debug(std::string_view text);
void Frontend_Stream_Fatal(std::string_view text);
void Frontend_Stream_Render(std::string_view text);
void Frontend_Stream_Statistics(std::string_view text);
void Frontend_Stream_Warning(std::string_view text);

}  // namespace corvel
