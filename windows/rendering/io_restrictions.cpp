/*
 * Decides whether the engine may open a file, by the folder it lies in. LoadIoRestrictions builds
 * a policy from the folders in the INI file, and IsPathPermitted resolves the folder of each path
 * and has that policy judge it. Depending on the verdict, access is allowed, refused outright, or
 * left to the user, whose grant is added to the same policy. Refusals also go to the fatal stream.
 */
#include "rendering/io_restrictions.h"

#include "app/application.h"
#include "app/help.h"
#include "base/frontend_hooks.h"
#include "base/messages.h"
#include "logic/paths.h"
#include "platform/files.h"
#include "views/message_window.h"

namespace corvel::gui {
namespace {

constexpr const char* box_caption = "I/O Restriction Activated";
constexpr const char* help_topic = "I/O Restrictions";
constexpr const char* help_hint = "\nPress the HELP button to learn about I/O Restrictions.";
constexpr const char* see_options =
    "See the Options menu or section 1.4 in the VAROZI help file for more information\r\n";

PathPolicy policy;

std::vector<std::string> resolved_folders(const char* section) {
    std::vector<std::string> folders;
    for (const std::string& folder : LoadPermittedPaths(MainIni(), section, app.paths.home)) {
        // A listed folder that cannot be resolved is skipped, so it permits nothing.
        if (std::string resolved = ResolvedFolder(folder); !resolved.empty()) folders.push_back(std::move(resolved));
    }
    return folders;
}

void report_refusal(const std::string& text) {
    AddRule();
    Frontend_Stream_Fatal(text);
}

void show_refusal(const std::string& message) {
    ShowBoxWithHelp(message + help_hint, box_caption, MB_ICONERROR, help_topic);
}

bool AskTemporaryGrant(const std::string& message, const std::string& resolved_folder) {
    const std::string question = message +
                                 "\nPress OK to grant temporary read/write permission in that directory (and its "
                                 "subdirectories).\nPress CANCEL to halt the render.\n" +
                                 help_hint;
    // Cancel is the default button, and any answer but OK counts as a refusal.
    if (ShowBoxWithHelp(question, box_caption, MB_ICONERROR | MB_OKCANCEL | MB_DEFBUTTON2, help_topic) != IDOK)
        return false;
    // A grant that cannot be stored still lets the present access through; only the remembering
    // fails.
    if (!policy.grant(resolved_folder)) {
        WarningBox("Ran out of room to store directory grant permission", "I/O Restriction Error");
    }
    return true;
}

}  // namespace

void LoadIoRestrictions() {
    policy = {.readable = resolved_folders("Permitted Input Paths"),
              .writable = resolved_folders("Permitted Output Paths"),
              // The files in both can name commands that will be run later.
              .never_writable = {ResolvedFolder(app.paths.ini_folder), ResolvedFolder(app.paths.rerun_folder)}};
}

bool IsPathPermitted(const std::string& path, Access access) {
    const std::string full_path = FullPath(path);
    const std::string folder = SplitPath(full_path).folder;
    const std::string file = FileNameWithExtension(full_path);
    // A path without a file name is refused in the same way as a folder that cannot be resolved.
    const std::string resolved = file.empty() ? "" : ResolvedFolder(folder);
    if (resolved.empty()) {
        const std::string message = "Could not resolve full path when testing access permission";
        report_refusal(message);
        show_refusal(message + ".\n");
        return false;
    }

    // Looked up at each test, because the current folder can change while the program runs.
    const std::string current_folder = app.settings.permit_current_folder ? ResolvedFolder(CurrentFolder()) : "";
    const Verdict verdict = policy.judge(resolved, access, current_folder);
    if (verdict == Verdict::Allowed) return true;

    const std::string message = String_Printf("%s restriction prohibits %s access to '%s' for '%s'.\r\n",
                                              verdict == Verdict::Forbidden ? "Special-case" : "I/O",
                                              access == Access::Write ? "write" : "read", folder.c_str(), file.c_str());
    // Only AskUser gives the user a say; a Forbidden folder cannot be granted.
    if (verdict == Verdict::AskUser && AskTemporaryGrant(message, resolved)) return true;
    report_refusal(message + see_options);
    // After AskUser the user has just answered a box about this folder, so a second one is shown
    // only for Forbidden.
    if (verdict == Verdict::Forbidden) show_refusal(message);
    return false;
}

}  // namespace corvel::gui
