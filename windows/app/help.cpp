#include "app/help.h"

#include <htmlhelp.h>
#include <shellapi.h>

#include "app/application.h"

namespace corvel::gui {
namespace {

std::atomic<const char*> current_topic = "welcome";
DWORD_PTR viewer_cookie = 0;

HWND ask_viewer(const char* file, UINT command, const void* data) {
    return HtmlHelp(nullptr, file, command, reinterpret_cast<DWORD_PTR>(data));
}

}  // namespace

void StartHelpViewer() {
    ask_viewer(nullptr, HH_INITIALIZE, &viewer_cookie);
}

void StopHelpViewer() {
    ask_viewer(nullptr, HH_CLOSE_ALL, nullptr);
    HtmlHelp(nullptr, nullptr, HH_UNINITIALIZE, viewer_cookie);
}

bool HelpViewerTakes(MSG& key_message) {
    return ask_viewer(nullptr, HH_PRETRANSLATEMESSAGE, &key_message) != nullptr;
}

bool ShowHelpKeyword(const std::string& keyword) {
    HH_AKLINK link{};
    link.cbStruct = sizeof link;
    link.pszKeywords = keyword.c_str();
    link.pszWindow = "Corvel Help";
    link.fIndexOnFail = TRUE;
    return ask_viewer(app.paths.help_file.c_str(), HH_KEYWORD_LOOKUP, &link) != nullptr;
}

bool ShowHelpTopic(const char* topic) {
    current_topic = topic;
    return ShowHelpKeyword(topic);
}

void ShowCurrentHelpTopic() {
    ShowHelpKeyword(current_topic.load());
}

void ShowHelpContents() {
    ask_viewer(app.paths.help_file.c_str(), HH_DISPLAY_TOC, nullptr);
}

void ShowHelpPage(const char* file_name) {
    const std::string path = app.paths.home + "help\\" + file_name;
    ShellExecute(app.main_window, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

int ShowBox(const std::string& text, const std::string& caption, UINT style) {
    return MessageBox(app.main_window, text.c_str(), caption.c_str(), style);
}

int ShowBoxWithHelp(const std::string& text, const std::string& caption, UINT style, const char* topic) {
    // The button sends WM_HELP to the main window, which looks up the current topic.
    current_topic = topic;
    return ShowBox(text, caption, style | MB_HELP);
}

int WarningBox(const std::string& text, const std::string& caption) {
    return ShowBox(text, caption, MB_ICONWARNING);
}

bool AskYesNo(const std::string& text, const std::string& caption) {
    return ShowBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace corvel::gui
