// Starting, pausing and stopping a render, and what follows when it ends. A render runs on a thread of its own; the
// command that started it waits for that thread in a message loop, so commands keep arriving meanwhile.
#pragma once

#include <string>

#include "rendering/render_request.h"
#include "sdk/kyt_gui_extension.h"

namespace corvel::gui {

// Any thread may ask, and any may stop.
bool IsRendering();
void StopRender();

void TogglePause();
void ApplyThreadPriorities();

// Runs one render to its end and returns whether it succeeded. Does nothing while another is running. If the program
// was asked to quit meanwhile, the main window is gone when it returns.
bool RenderLoop(const RenderRequest& request = {});

// Renders the source file unless an extension takes it.
void RenderSourceFile(GuiExtensionDragReason reason);

// Makes the file the source and renders it; while a render is running, stops that instead.
void RenderEditorFile(const std::string& path);

}  // namespace corvel::gui
