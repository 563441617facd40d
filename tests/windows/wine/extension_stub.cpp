// A stand-in GUI extension with one menu item. It records its events, and its menu item asks the host for its
// state and starts a render through the callback. Being inside the program, it also reports the host's menu items
// to the driver, which cannot read another process's menus under Wine.
#define KYT_EXTENSION_BUILD
#include "kyt_gui_extension.h"

#include <string>

#include "test_log.h"

namespace {

// Searches the popups below a menu, depth first, for the item of a command.
bool find_item(HMENU menu, UINT command, std::string& text, UINT& state) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (const HMENU popup = GetSubMenu(menu, position)) {
            if (find_item(popup, command, text, state)) return true;
        } else if (GetMenuItemID(menu, position) == command) {
            char buffer[256] = "";
            GetMenuStringA(menu, position, buffer, sizeof buffer, MF_BYPOSITION);
            text = buffer;
            state = GetMenuState(menu, position, MF_BYPOSITION);
            return true;
        }
    }
    return false;
}

// WM_APP with a command id in wParam: logs "menu ID TEXT|enabled or greyed|checked or unchecked", or "menu ID none".
LRESULT CALLBACK probe_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_APP) return DefWindowProcA(window, message, wparam, lparam);
    const auto command = static_cast<UINT>(wparam);
    std::string text;
    UINT state = 0;
    if (!find_item(GetMenu(FindWindowA("Binovue02MainWinClass", nullptr)), command, text, state)) {
        TestLog("menu %u none", command);
    } else {
        TestLog("menu %u %s|%s|%s", command, text.c_str(), (state & MF_GRAYED) != 0 ? "greyed" : "enabled",
                (state & MF_CHECKED) != 0 ? "checked" : "unchecked");
    }
    return 1;
}

void make_menu_probe() {
    WNDCLASSA probe_class{};
    probe_class.lpfnWndProc = probe_procedure;
    probe_class.hInstance = GetModuleHandleA(nullptr);
    probe_class.lpszClassName = "KytTestMenuProbe";
    RegisterClassA(&probe_class);
    CreateWindowA(probe_class.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, probe_class.hInstance, nullptr);
}

// The exchange lives only during Init: what is needed later is copied.
DWORD(WINAPI* call_host)(DWORD code, void* data) = nullptr;

BOOL WINAPI init(UINT_PTR, DWORD, GuiExtensionExchange* exchange) {
    call_host = exchange->Callback;
    exchange->Name = "Test extension";
    exchange->Author = "The test suite";
    exchange->AuthorEmail = "tests@localhost";
    exchange->DLLInterfaceVersion = KYT_EXTENSION_VERSION;
    exchange->hMenu = CreatePopupMenu();
    AppendMenuA(exchange->hMenu, MF_STRING, exchange->FirstMenuItem, "Render from the extension");
    make_menu_probe();
    TestLog("extension init %lu", exchange->FirstMenuItem);
    return TRUE;
}

void WINAPI destroy(UINT_PTR*) {
    TestLog("extension destroy");
}

DWORD WINAPI menu_select(UINT_PTR*, DWORD item) {
    GuiExtensionVars vars{};
    vars.Size = sizeof vars;
    const DWORD got = call_host(KYT_REQUEST_GET_VARS, &vars);
    TestLog("extension menu %lu vars %lu source %s", item, got, vars.SourceFile);
    TestLog("extension render %lu", call_host(KYT_REQUEST_START_RENDER, nullptr));
    return 0;
}

const char* WINAPI menu_tip(UINT_PTR*, DWORD) {
    return "Renders the current scene";
}

DWORD WINAPI event(UINT_PTR*, DWORD kind, DWORD argument) {
    if (kind != KYT_EVENT_POLL && kind != KYT_EVENT_SECOND && kind != KYT_EVENT_SIZED && kind != KYT_EVENT_MOVED) {
        TestLog("extension event %lu %lu", kind, argument);
    }
    return 0;
}

// With KYT_TEST_FAULT set, the first pixel of a render faults, as a faulty extension would on the render thread.
void WINAPI post_pixel(UINT_PTR*, int x, int y, float*) {
    static const bool faulty = GetEnvironmentVariableA("KYT_TEST_FAULT", nullptr, 0) > 0;
    if (!faulty || x < 0 || y < 0) return;
    TestLog("extension faults at %d %d", x, y);
    *static_cast<volatile int*>(nullptr) = 1;
}

}  // namespace

extern "C" KYT_EXTENSION_API BOOL WINAPI KytGuiExtensionGetPointers(DWORD size, PointerBlock* block) {
    if (size < sizeof(PointerBlock)) return FALSE;
    *block = {};
    block->Signature = KYT_EXTENSION_SIGNATURE;
    block->Init = init;
    block->Destroy = destroy;
    block->MenuSelect = menu_select;
    block->MenuTip = menu_tip;
    block->Event = event;
    block->WinPostPixel = post_pixel;
    return TRUE;
}
