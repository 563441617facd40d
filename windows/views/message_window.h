// The message window: the scrolling text of the engine's streams and the front end's own remarks.
#pragma once

#include <windows.h>

#include <string_view>

#include "base/printf_format.h"
#include "logic/message_lines.h"
#include "platform/gdi.h"

namespace corvel::gui {

// These four may be called on any thread, even before the window exists.
void AddMessageText(MessageLineKind kind, std::string_view text);
void MessagePrintf(const char* format, ...) CORVEL_PRINTF(1);
void AddRule(MessageLineKind kind = MessageLineKind::Rule);
void ClearMessages();

bool CreateMessageWindow(HWND parent);
// Makes the fonts. Tells the user when it fails.
bool InitMessageDisplay();

HWND MessageWindow();
const Font& MessageFont();
// For the lists of the dialogs.
const Font& ListFont();

void ChooseMessageFont();
void CopyPaneToClipboard();

// Returns whether the key is one that scrolls.
bool ScrollMessagesByKey(WPARAM key);

// While the main window is being dragged or sized only the background is painted.
void SuspendMessageText(bool suspend);

LRESULT CALLBACK MessageWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace corvel::gui
