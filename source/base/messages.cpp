/*
 * Formats each message into a local string and passes it to its stream; errors, warnings and debug
 * text also go to Send_Report. The fatal functions write their report first and then leave through
 * end_run, which does not return. Possible errors and warnings are filtered by warning_level
 * before any formatting and finish with Engine_Cooperate, after which the run can go on.
 */
#include "base/messages.h"

#include <array>

#include "base/cooperate.h"
#include "base/engine_stage.h"
#include "base/frontend_hooks.h"
#include "base/language_version.h"
#include "base/report_message.h"
#include "base/streams.h"

namespace corvel {
namespace {

// In the order of `EngineStage`.
constexpr std::array stage_names = {
    "Fatal Init Error",    "Startup Error",       "Banner Error",
    "Init Error",          "Environment Error",   "Command Line Error",
    "File Init Error",     "Parse Error",         "Continue Trace Error",
    "Rendering Error",     "Shutdown Error",      "INI File Error",
    "Cleanup Parse Error", "Slab Building Error", "Scene File Parser Initialization Error",
    "Parse Error",         "Parse Error",
};
// Catches a name left out or added, but not two names swapped.
static_assert(stage_names.size() == STAGE_PARSE_EXPECTED + 1);

bool is_parsing() {
    return engine_stage == STAGE_PARSE || engine_stage == STAGE_INCLUDE_OPEN || engine_stage == STAGE_PARSE_EXPECTED;
}

// Level 0 needs a warning_level of 10, other levels need 5. The level must also be below
// language_version: at 350, level 349 passes and 350 does not. A negative level becomes a huge
// unsigned number and is refused.
bool warning_wanted(int level) {
    constexpr int some_warnings = 5;
    constexpr int all_warnings = 10;
    return warning_level >= (level == 0 ? all_warnings : some_warnings) &&
           static_cast<unsigned>(level) < static_cast<unsigned>(language_version);
}

// Runs while the arguments of `report` are evaluated, so the position line is written ahead of the
// heading.
ScenePosition print_position(Stream stream, const char* file, int line) {
    Stream_Printf(stream, "File: %s  Line: %d\n", file, line);
    return {file, line};
}

// The heading goes to the stream alone; Send_Report gets the bare text, with `kind` to tell the
// reports apart.
void report(ReportKind kind, const std::string& heading, const std::string& text,
            const std::optional<ScenePosition>& position) {
    const Stream stream = kind == ReportKind::FatalError ? Stream::Fatal : Stream::Warning;
    Stream_Write(stream, heading + ": ");
    Write_Stream_Text(stream, text);
    Send_Report(kind, text, position);
}

// The shellout must come first, because Engine_Abort does not return.
[[noreturn]] void end_run() {
    Frontend_Shellout(SHELLOUT_FATAL_ERROR);
    Engine_Abort(exit_fatal_error);
}

}  // namespace

void Report_Error(const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    const auto position = is_parsing() ? Report_Error_Location() : std::nullopt;
    report(ReportKind::FatalError, stage_names[engine_stage], text, position);
    // The hint has to precede end_run, beyond which nothing is reached. Being a level 0 warning,
    // it appears only at a warning_level of 10 or more.
    if (engine_stage == STAGE_INCLUDE_OPEN) {
        Report_Warning(0,
                       "Check that the file is in a directory specifed with a +L switch\n"
                       "or 'Library_Path=' .INI item. Standard include files are in the\n"
                       "include directory or folder. Please read your documentation carefully.");
    }
    end_run();
}

void Report_Error_At(const char* file, int line, const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    report(ReportKind::FatalError, "Fatal Error", text, print_position(Stream::Fatal, file, line));
    end_run();
}

void Report_Possible_Error(const char* format, ...) {
    // Only a warning_level of 0 silences these; the language version plays no part.
    if (warning_level == 0) return;
    CORVEL_FORMAT_ARGUMENTS(text, format);
    if (is_parsing()) {
        report(ReportKind::PossibleError, "Error", text, Report_Warning_Location());
    } else {
        // Outside parsing no position is given, and the heading names the stage instead, as in
        // "Possible Rendering Error".
        report(ReportKind::PossibleError, std::string("Possible ") + stage_names[engine_stage], text, std::nullopt);
    }
    Engine_Cooperate();
}

void Report_Warning(int level, const char* format, ...) {
    if (!warning_wanted(level)) return;
    CORVEL_FORMAT_ARGUMENTS(text, format);
    report(ReportKind::Warning, "Warning", text, is_parsing() ? Report_Warning_Location() : std::nullopt);
    Engine_Cooperate();
}

void Report_Warning_At(int level, const char* file, int line, const char* format, ...) {
    if (!warning_wanted(level)) return;
    CORVEL_FORMAT_ARGUMENTS(text, format);
    report(ReportKind::Warning, "Warning", text, print_position(Stream::Warning, file, line));
    Engine_Cooperate();
}

// Has no heading and no filter: debug text is reported at every warning_level.
void Report_Debug(const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    Stream_Write(Stream::Debug, text);
    Send_Report(ReportKind::Debug, text, std::nullopt);
    Engine_Cooperate();
}

// This printer and the three after it bypass Send_Report and Engine_Cooperate, so they only write
// their text.
void Banner_Printf(const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    Stream_Write(Stream::Banner, text);
}

void Status_Printf(const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    Stream_Write(Stream::Status, text);
}

void Render_Printf(const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    Stream_Write(Stream::Render, text);
}

void Statistics_Printf(const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    Stream_Write(Stream::Statistics, text);
}

std::string String_Printf(const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    return text;
}

}  // namespace corvel
