/*
 * Keeps the files that wait to be rendered: drops add to the end, SetQueuedFiles replaces the
 * whole list, and RenderNextQueuedFile takes from the front. Each of these then calls
 * queue_changed, which saves the list and updates the menu, while ReloadFileQueue updates only the
 * menu because it has just read the saved list. The list has no lock of its own.
 */
#include "app/file_queue.h"

#include "app/application.h"
#include "app/help.h"
#include "logic/paths.h"
#include "plugins/editor.h"
#include "plugins/extensions.h"
#include "rendering/render_control.h"
#include "views/menus.h"
#include "views/message_background.h"
#include "views/message_window.h"
#include "views/status_bar.h"

namespace corvel::gui {
namespace {

std::vector<std::string> queue;

// The mark of a running render is still in the settings file only if the last run died during one. If the queue went
// on as if nothing had happened, a scene that crashes the program could do so at every start.
bool take_mark_of_crash() {
    constexpr unsigned suspicious_seconds = 60;
    IniFile ini = MainIni();
    // The mark counts only in the first minute: at 59 seconds it is still believed, at 60 no
    // longer. Clearing it below means that one file is skipped, not the whole queue.
    if (app.seconds >= suspicious_seconds || !ini.flag("Info", "Rendering", false)) return false;
    ini.write_number("Info", "Rendering", 0);
    return true;
}

std::string dropped_file(HDROP drop, UINT index) {
    // The first call gives the length without the terminator, hence the extra place. A path of 8
    // characters gets a buffer of 9 and is then cut back to 8.
    std::string path(DragQueryFile(drop, index, nullptr, 0) + 1, '\0');
    path.resize(DragQueryFile(drop, index, path.data(), static_cast<UINT>(path.size())));
    return path;
}

void drop_into_editor(const std::string& path) {
    if (EditOpenIfRoom(path)) return;
    const char* refusal = "Cannot open dropped file - max editor count reached";
    SetStatusPane(StatusPane::Message, refusal);
    MessagePrintf("%s\n", refusal);
}

void drop_into_queue(const std::string& path) {
    if (queue.size() >= file_queue_capacity)
        return MessagePrintf("render queue full ; file '%s' ignored\n", path.c_str());
    queue.push_back(path);
    MessagePrintf("File '%s' dropped as queue entry %zu\n", path.c_str(), queue.size());
}

void drop_tile(const std::string& path) {
    if (CanShowTiles()) {
        UseTileFile(path);
    } else {
        WarningBox("Tiled bitmaps not supported in this color depth", "File ignored");
    }
}

void drop_file(const std::string& path) {
    const bool to_editor = IsEditorOn() && app.settings.drop_to_editor;
    // A bitmap becomes the background tile wherever drops are set to go, so this comes before the
    // choice of destination.
    if (FileTypeOfName(path) == FileType::Bmp) return drop_tile(path);
    // Scenes and settings are ours; only other kinds are offered to the extensions.
    if (IsRenderable(path)) return to_editor ? drop_into_editor(path) : drop_into_queue(path);
    if (ExtDragFunction(path, KYT_DRAG_DROPPED)) return;
    if (to_editor) return drop_into_editor(path);
    const char* reason = "(must be .KYT, .INC, or .INI if destination is renderer)";
    StatusPrintf(StatusPane::Message, "Dropped file ignored %s", reason);
    MessagePrintf("Dropped file '%s' ignored %s\n", path.c_str(), reason);
}

void queue_changed() {
    IniFile ini = MainIni();
    SaveFileQueue(queue, ini);
    UpdateQueueMenu(queue.size());
}

}  // namespace

const std::vector<std::string>& QueuedFiles() {
    return queue;
}

void SetQueuedFiles(std::vector<std::string> files) {
    queue = std::move(files);
    queue_changed();
}

void ReloadFileQueue() {
    queue = LoadFileQueue(MainIni());
    if (!queue.empty()) {
        MessagePrintf("Loaded %zu entr%s into file queue\n", queue.size(), queue.size() == 1 ? "y" : "ies");
    }
    UpdateQueueMenu(queue.size());
}

void RenderNextQueuedFile() {
    if (queue.empty() || file_queue_held || !app.settings.auto_render) return;
    app.source_file = queue.front();
    queue.erase(queue.begin());
    // The shortened queue is saved before the render starts, so a scene that brings the program
    // down is not waiting in it at the next start.
    queue_changed();
    SetCurrentDirectory(FolderOf(app.source_file).c_str());
    if (take_mark_of_crash()) {
        MessagePrintf("Skipping queued file '%s' (possible abnormal exit)\n", app.source_file.c_str());
        AddRule();
    } else {
        RenderSourceFile(KYT_DRAG_QUEUED_FILE);
    }
}

void HandleDroppedFiles(HDROP drop) {
    constexpr UINT ask_for_count = 0xFFFFFFFF;
    if (IsRendering()) MessagePrintf("\n");
    const UINT count = DragQueryFile(drop, ask_for_count, nullptr, 0);
    for (UINT index = 0; index < count; ++index) drop_file(dropped_file(drop, index));
    if (IsRendering()) MessagePrintf("\n");
    // This frees the memory behind the handle, so all the names must have been read by now. The
    // queue is saved once for the whole drop.
    DragFinish(drop);
    queue_changed();
}

}  // namespace corvel::gui
