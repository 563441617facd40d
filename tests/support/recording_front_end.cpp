/*
 * Implements the engine's front-end hooks for the test programs: what the engine reports goes into
 * one global Recording, and a FrontendScript decides which files it may touch and when it must
 * stop. A stop takes two steps. Frontend_Post_Pixel counts the pixel and asks for attention once a
 * stop is due, then Frontend_Test_Abort, when polled, raises the abort a single time. The counters
 * and abort_issued outlive a render, so a fresh run needs them back at their initial values.
 */
#include "support/recording_front_end.h"

#include <utility>

#include "engine/engine.h"
#include "engine/shellout.h"
#include "options/ini_reader.h"
#include "options/option_table.h"
#include "options/receive_options.h"
#include "support/paths.h"

namespace corvel {

test::RecordingFrontend test::recording_front_end;

namespace {

// Aliases into the one global object, so assigning a new RecordingFrontend to that object leaves
// them valid.
test::Recording& recording = test::recording_front_end.recording;
test::FrontendScript& script = test::recording_front_end.script;

// Every pixel takes this long, so that histograms can be predicted.
constexpr std::uint64_t nanoseconds_per_pixel = 500;

void record(std::string& stream, std::string_view text) {
    stream += text == end_of_report ? "\n" : text;
}

bool stop_is_due() {
    if (!script.abort_at_status.empty()) {
        Request_Attention();  // so that every poll comes here
        if (recording.status_line.find(script.abort_at_status) == std::string::npos) return false;
        // With polls_before_abort at 2, the first two calls that find the text return false and
        // the third returns true.
        return test::recording_front_end.polls_after_status++ >= script.polls_before_abort;
    }
    return script.abort_at_pixel && recording.pixels_finished >= *script.abort_at_pixel;
}

}  // namespace

void Frontend_Exit(int code) {
    // The exception unwinds to whoever catches EngineExit, where exiting would end the whole test
    // process.
    throw EngineExit{code};
}

void Frontend_Test_Abort(int) {
    // The exchange runs only when a stop is due, so early polls leave the flag clear, and a poll
    // during the abort cannot start a second one.
    if (!stop_is_due() || std::exchange(test::recording_front_end.abort_issued, true)) return;
    User_Abort_Flag = true;
    Engine_Abort(exit_user_abort);
}

ShelloutAction Frontend_Shellout(ShelloutPoint point) {
    // Rows start empty for each frame, so an animation leaves the last frame's pixels here.
    if (point == SHELLOUT_PRE_FRAME) recording.rows.clear();
    return Run_Shellout(point);
}

int Frontend_System(const std::string& command) {
    recording.commands.push_back(command);
    return script.system ? script.system(command) : 0;
}

void Frontend_Read_INI_File(const std::string& path) {
    Apply_Ini_File(path);
}

void Frontend_Read_Default_INI() {
    KYTMSObject object = KYTMSObject_New(options_class);
    KYTMSAttrList_Append(object, "LibP", {test::Project_Path("distribution/include")});
    Receive_RenderOptions(object);
}

bool Frontend_Allow_Read(const std::string& path, FileKind kind) {
    return !script.allow_read || script.allow_read(path, kind);
}

bool Frontend_Allow_Write(const std::string& path, FileKind kind) {
    return !script.allow_write || script.allow_write(path, kind);
}

void Frontend_Parse_Error_Location(std::string_view file, int line, std::string_view, int, std::string_view) {
    recording.error_file = file;
    recording.error_line = line;
}

bool Frontend_Display_Init(int, int) {
    return true;
}

void Frontend_Display_Plot(int x, int y, int red, int green, int blue, int alpha) {
    // A single pixel is stored as a rectangle whose corners coincide.
    recording.plotted.push_back({x, y, x, y, red, green, blue, alpha});
}

void Frontend_Display_Plot_Rect(int x1, int y1, int x2, int y2, int red, int green, int blue, int alpha) {
    recording.plotted.push_back({x1, y1, x2, y2, red, green, blue, alpha});
}

void Frontend_Post_Pixel(int, int, Colour&) {
    ++recording.pixels_finished;
    if (stop_is_due()) Request_Attention();
}

bool Frontend_Assign_Pixel(int x, int y, Colour& colour) {
    if (x < 0 || y < 0) return false;
    // Pixels may come in any order: rows and columns grow to fit, and gaps hold default colours.
    if (y >= std::ssize(recording.rows)) recording.rows.resize(y + 1);
    // Taken after the resize, which may move the rows.
    std::vector<Colour>& row = recording.rows[y];
    if (x >= std::ssize(row)) row.resize(x + 1);
    row[x] = colour;
    return false;
}

std::uint64_t Frontend_Timer_Elapsed() {
    return nanoseconds_per_pixel;
}

// clang-format off
void Frontend_Stream_Banner(std::string_view text) { record(recording.banner, text); }
void Frontend_Stream_Status(std::string_view text) { record(recording.status_line, text); }
void Frontend_Stream_Debug(std::string_view text) { record(recording.debug, text); }
void Frontend_Stream_Fatal(std::string_view text) { record(recording.fatal, text); }
void Frontend_Stream_Render(std::string_view text) { record(recording.render, text); }
void Frontend_Stream_Statistics(std::string_view text) { record(recording.statistics, text); }
void Frontend_Stream_Warning(std::string_view text) { record(recording.warning, text); }
// clang-format on

void Frontend_Clear_Messages() {}
void Frontend_Edition_Banner() {}
void Frontend_Pre_Render() {}
void Frontend_Display_Finished() {}
void Frontend_Display_Close() {}
void Frontend_Pre_Pixel(int, int, Colour&) {}
void Frontend_Timer_Start() {}
void Frontend_Timer_Stop() {}

}  // namespace corvel
