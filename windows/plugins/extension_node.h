// A loaded GUI extension, as the loader, the dispatchers and the callback share it.
#pragma once

#include <atomic>
#include <list>
#include <string>

#include "sdk/kyt_gui_extension.h"

namespace corvel::gui {

struct GuiExtensionNode {
    PointerBlock slots{};
    int ini_number = 0;
    DWORD first_menu_item = 0;
    HMENU menu = nullptr;
    std::string file;
    std::string name;
    std::string author;
    std::string author_email;

    UINT_PTR* id() { return &slots.InstanceID; }
};

// In load order. It changes only at start-up and shutdown, so both threads walk it without a lock.
inline std::list<GuiExtensionNode> loaded_extensions;

// KYT_EVENT_POLL is sent for the polling levels below this.
inline std::atomic<int> extension_poll_limit = 9;

DWORD WINAPI GuiExtensionCallback(DWORD code, void* data);

}  // namespace corvel::gui
