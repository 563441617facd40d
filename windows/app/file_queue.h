// The files waiting to be rendered one after another, and the files dropped on the main window.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace corvel::gui {

const std::vector<std::string>& QueuedFiles();

// Every change is saved at once, so that the queue survives a crash.
void SetQueuedFiles(std::vector<std::string> files);

// At start-up, if the user has asked for it.
void ReloadFileQueue();

// Called each second while nothing is being rendered.
void RenderNextQueuedFile();

// While this is set the queue stands still, so that it can be edited.
inline bool file_queue_held = false;

void HandleDroppedFiles(HDROP drop);

}  // namespace corvel::gui
