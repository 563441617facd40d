// The legal statement that is built into the program: showing it, and saving it into the installation.

#include "app/application.h"
#include "app/help.h"
#include "dialogs/dialog_tools.h"
#include "dialogs/dialogs.h"
#include "platform/files.h"
#include "resources/resource.h"
#include "views/message_window.h"

namespace corvel::gui {
namespace {

constexpr int statement_columns = 79;

// The list window and the saved file both take their text from here, so they cannot differ.
std::string_view statement() {
    return ResourceBytes(IDR_LEGAL_TEXT, RT_RCDATA);
}

}  // namespace

void ShowLegalStatement(HWND owner) {
    // The help topic is tried only if the help file exists. When the file is missing or the topic
    // cannot be shown, the built-in text is listed instead.
    if (FileExists(app.paths.help_file) && ShowHelpTopic("Corvel License")) return;
    ShowTextList(owner, "Corvel Legal Statement [VIZOZARI.ZIV]", SplitLines(statement()), statement_columns,
                 MessageFont().line_height);
}

void SaveLegalText(HWND owner) {
    // Returns nothing, so each case below can report its outcome and leave the function in a
    // single return statement.
    const auto tell = [&](const std::string& text, const char* caption) {
        MessageBox(owner, text.c_str(), caption, MB_ICONWARNING);
    };
    switch (WriteTextFile(app.paths.home + "VIZOZARI.ZIV", statement())) {
        case WriteResult::Written: return tell("Saved in " + app.paths.home, "VIZOZARI.ZIV saved");
        case WriteResult::CannotCreate: return tell("Cannot create VIZOZARI.ZIV", "Cannot save document");
        case WriteResult::CannotWrite: return tell("Cannot write to VIZOZARI.ZIV", "Cannot save document");
    }
}

}  // namespace corvel::gui
