// The scene and command line that the user is working with, and the ways in which the session ends.
#pragma once

#include <optional>
#include <string>

namespace corvel::gui {

// Makes it the source file and remembers it for the dialogs and the next start.
void ChooseSourceFile(const std::string& path);

// Sets the command line and shows it on the toolbar.
void SetCommandLine(const std::string& text);

// Puts another command line in the place of the user's for one render. It is never saved.
class [[nodiscard]] TemporaryCommandLine {
public:
    explicit TemporaryCommandLine(const std::string& text);
    TemporaryCommandLine(const TemporaryCommandLine&) = delete;
    TemporaryCommandLine& operator=(const TemporaryCommandLine&) = delete;
    ~TemporaryCommandLine();
};

// Saves the settings and the editor's state, if the user wants that.
void SaveSession();

// Any thread may ask to quit or take the request back. A render ends at its next poll.
void RequestQuit();
void CancelQuit();

// Ends the program: at once, or as soon as the render has stopped.
void CloseProgram();

// These ask the user about a running render and the editor about its files first.
void ExitCommand();
void SwitchEditorCommand();

// For the very end: starts the program again if the editor was switched.
void RestartIfAsked();

// Windows is shutting down: has it start the program again at the next log-on.
void EndWindowsSession();

}  // namespace corvel::gui
