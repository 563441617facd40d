// The help file and the message boxes, whose Help buttons lead into it.
#pragma once

#include <windows.h>

#include <string>

namespace corvel::gui {

void StartHelpViewer();
void StopHelpViewer();
bool HelpViewerTakes(MSG& key_message);

// Looks a keyword up in the index. Returns whether the viewer opened.
bool ShowHelpKeyword(const std::string& keyword);
// The same for one of the program's own topics, which becomes the current one.
bool ShowHelpTopic(const char* topic);
void ShowCurrentHelpTopic();
void ShowHelpContents();

// Opens a page of the installation's help folder in the browser.
void ShowHelpPage(const char* file_name);

// Boxes are owned by the main window and return the button pressed. Any thread may show one.
int ShowBox(const std::string& text, const std::string& caption, UINT style);
int ShowBoxWithHelp(const std::string& text, const std::string& caption, UINT style, const char* topic);
int WarningBox(const std::string& text, const std::string& caption);
bool AskYesNo(const std::string& text, const std::string& caption);

}  // namespace corvel::gui
