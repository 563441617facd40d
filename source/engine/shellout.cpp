/*
 * Runs the command that the options give for a point of the run, after filling in its percent
 * codes. Run_Shellout skips a point without a command; otherwise run flushes the open output
 * streams, expand builds the command line piece by piece, and Frontend_System receives the result.
 * Only a result of 0 counts as success. After a failure the slot's action is carried out, except
 * at the two points where the run is already ending.
 */
#include "engine/shellout.h"

#include <array>
#include <cstdio>
#include <type_traits>

#include "base/cooperate.h"
#include "base/frontend_hooks.h"
#include "base/messages.h"
#include "base/outside_calls.h"
#include "base/platform.h"
#include "base/text.h"
#include "engine/command_line_builder.h"
#include "options/animation.h"
#include "options/render_options.h"

namespace corvel {
namespace {

// Indexed by ShelloutPoint, so the order has to follow the enumerators. A missing label would
// still compile and leave a null pointer in its place.
constexpr std::array<const char*, shellout_point_count> point_labels = {"pre-scene",  "pre-frame",  "post-frame",
                                                                        "post-scene", "user about", "fatal error"};

// What "%" and this letter stand for; nothing for a letter without a meaning.
std::string text_of_code(char letter) {
    switch (To_Lower(letter)) {
        case 'o': return options.frame_file_name.empty() ? options.output_file_name : options.frame_file_name;
        case 'p': return options.output_directory;
        case 's': return options.scene_base_name;
        case 'n': return std::to_string(animation.current_frame);
        case 'k': return String_Printf("%f", animation.clock);
        case 'h': return std::to_string(options.height);
        case 'w': return std::to_string(options.width);
        default: return "";
    }
}

std::optional<std::string> expand(const std::string& command) {
    std::conditional_t<on_windows, WindowsCommandBuilder, ShellCommandBuilder> builder;
    for (std::size_t i = 0; i < command.size(); ++i) {
        // In "%%" the second percent sign is added as plain syntax. A "%" at the very end reads
        // the string's terminating null, which has no meaning as a code and so gives an empty
        // name.
        if (command[i] != '%' || command[++i] == '%') {
            builder.add_syntax(command[i]);
        } else {
            // Substituted text goes in through add_name, not add_syntax, so that the builder can
            // tell the characters of a file name from the command's own.
            builder.add_name(text_of_code(command[i]));
        }
    }
    return builder.command();
}

bool run(const std::string& command) {
    {
        // When the run is ending early the scene's files are still open, and the command may want to read them.
        const OutsideCall outside;
        std::fflush(nullptr);
    }
    if (const std::optional<std::string> expanded = expand(command)) return Frontend_System(*expanded) == 0;
    Report_Possible_Error("Shell-out command not run: a file name holds characters that cmd.exe would act on.");
    return false;
}

void end_run_if_asked(ShelloutAction action) {
    if (action == ShelloutAction::Quit) Engine_Abort(exit_quit);
    if (action == ShelloutAction::Fatal) Report_Error("Fatal error returned from shellout command.");
    if (action == ShelloutAction::UserAbort) {
        User_Abort_Flag = true;
        Engine_Abort(exit_user_abort);
    }
}

}  // namespace

ShelloutAction Run_Shellout(ShelloutPoint point) {
    const ShelloutSlot& slot = options.shellouts[point];
    if (slot.command.empty()) return ShelloutAction::Ignore;
    Status_Printf("\nPerforming %s shell-out command", point_labels[point]);
    if (run(slot.command)) return ShelloutAction::Ignore;

    const bool already_ending = point == SHELLOUT_USER_ABORT || point == SHELLOUT_FATAL_ERROR;
    if (!already_ending) end_run_if_asked(slot.action);
    return slot.action;
}

}  // namespace corvel
