// GUI extensions (sdk/kyt_gui_extension.h): the calls by which the front end lets them take part. Each goes to the
// extensions in load order, and to none while Use Extensions is off.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/application.h"
#include "logic/message_lines.h"
#include "math/colour.h"
#include "plugins/extension_node.h"
#include "sdk/kyt_gui_extension.h"

namespace corvel::gui {

// Whether the calls below reach any extension. The pixel calls ask it for every pixel.
inline bool ExtActive() {
    return !loaded_extensions.empty() && app.settings.use_extensions;
}

void LoadGuiExtensions();
void ExtDestroyAll();

DWORD ExtEvent(GuiExtensionEvent event, DWORD argument = 0);
// Returns whether any extension wants to hear of further polls.
bool ExtPoll(int level);

// The pixel calls, which only the engine's hooks make, count as outside calls while they are in an extension; for the
// other calls, their callers decide.
void ExtDisplayPlot(int x, int y, int red, int green, int blue, int alpha);
void ExtDisplayPlotRect(int x1, int y1, int x2, int y2, int red, int green, int blue, int alpha);
void ExtWinPrePixel(int x, int y, Colour* colour);
void ExtWinPostPixel(int x, int y, Colour* colour);
// The answer of the last extension.
bool ExtAssignPixel(int x, int y, Colour* colour);

void ExtBufferMessage(MessageLineKind kind, std::string_view text);
std::string ExtParseToolCommand(const std::string& command);

// The exit code, if an extension has run the command itself.
std::optional<int> ExtWinSystem(const std::string& command);
// Whether an extension has taken the file.
bool ExtDragFunction(const std::string& file, GuiExtensionDragReason reason);

DWORD ExtMenuSelect(int command);
std::string ExtMenuTip(int command);

}  // namespace corvel::gui
