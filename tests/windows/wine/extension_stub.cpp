// A stand-in GUI extension with one menu item. It records its events, and its menu item asks the host for its
// state and starts a render through the callback. It rewrites the tool command "rewrite-me". Being inside the
// program, it also reports the host's menu items to the driver, which cannot read another process's menus under Wine,
// and keeps the clock of the program's writes (see test_probe.h).
//
// Copied under another name it becomes another extension: one that breaks a rule of the interface, so that the host
// must turn it away, or a further well-behaved one that probes the host's menu ids, callback and pixel calls.
#define KYT_EXTENSION_BUILD
#include "kyt_gui_extension.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "test_log.h"
#include "test_probe.h"

namespace {

enum class Variant {
    Normal,
    NoPointers,    // KytGuiExtensionGetPointers fails
    Unsigned,      // the block has no signature
    FailingInit,   // Init answers 0
    Template,      // the author is still the template's text
    WrongVersion,  // DLLInterfaceVersion 200
    LaterVersion,  // DLLInterfaceVersion 102
    Menuless,      // no popup menu
    StrayIds,      // a nested item one past its 60 ids
    Second,        // well-behaved, version 101
    OldInterface,  // well-behaved, version 100, with an AssignPixel that must not be called
};

struct Named {
    const char* file;
    Variant variant;
};

constexpr Named variants[] = {
    {"no_pointers.dll", Variant::NoPointers},
    {"unsigned.dll", Variant::Unsigned},
    {"failing_init.dll", Variant::FailingInit},
    {"template.dll", Variant::Template},
    {"wrong_version.dll", Variant::WrongVersion},
    {"later_version.dll", Variant::LaterVersion},
    {"menuless.dll", Variant::Menuless},
    {"stray_ids.dll", Variant::StrayIds},
    {"second.dll", Variant::Second},
    {"old_interface.dll", Variant::OldInterface},
};

Variant variant = Variant::Normal;
const char* variant_name = "normal";

// The file name of this copy decides what it is.
void choose_variant() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&choose_variant), &self);
    char path[MAX_PATH] = "";
    GetModuleFileNameA(self, path, sizeof path);
    const char* name = std::strrchr(path, '\\');
    name = name != nullptr ? name + 1 : path;
    for (const Named& named : variants) {
        if (_stricmp(name, named.file) == 0) {
            variant = named.variant;
            variant_name = named.file;
        }
    }
}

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

// The probe's window procedure: see test_probe.h.
LRESULT CALLBACK probe_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == probe_hold) {
        const auto milliseconds = static_cast<DWORD>(wparam);
        Sleep(milliseconds);
        if (milliseconds > 0) TestLog("held %lu", static_cast<unsigned long>(milliseconds));
        const std::string name = settled_event_name(static_cast<DWORD>(lparam));
        if (const HANDLE settled = OpenEventA(EVENT_MODIFY_STATE, FALSE, name.c_str())) {
            SetEvent(settled);
            CloseHandle(settled);
        }
        return 0;
    }
    if (message != probe_menu_item) return DefWindowProcA(window, message, wparam, lparam);
    const auto command = static_cast<UINT>(wparam);
    std::string text;
    UINT state = 0;
    if (!find_item(GetMenu(FindWindowA(main_window_class, nullptr)), command, text, state)) {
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
    probe_class.lpszClassName = probe_class_name;
    RegisterClassA(&probe_class);
    CreateWindowA(probe_class.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, probe_class.hInstance, nullptr);
}

// With KYT_TEST_WINDOWS set, the order of the host's own top-level windows and of its heartbeat timer's ticks (four a
// second) goes to the log, so that a test can tell at which tick a window came or went: "window shown CLASS", "window
// destroyed CLASS" and "tick". Installed at Init, it sees what follows the main window's creation.
constexpr char host_class_prefix[] = "Binovue02";
constexpr UINT_PTR host_timer = 1;

std::string host_class_of(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    const bool top_level = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0;
    return top_level && std::strncmp(name, host_class_prefix, sizeof host_class_prefix - 1) == 0 ? name : "";
}

LRESULT CALLBACK watch_messages(int code, WPARAM wparam, LPARAM lparam) {
    const auto& message = *reinterpret_cast<const MSG*>(lparam);
    if (code == HC_ACTION && wparam == PM_REMOVE && message.message == WM_TIMER && message.wParam == host_timer &&
        message.hwnd == FindWindowA(main_window_class, nullptr)) {
        TestLog("tick");
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK watch_windows(int code, WPARAM wparam, LPARAM lparam) {
    const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && ((call.message == WM_SHOWWINDOW && call.wParam) || call.message == WM_DESTROY)) {
        const std::string name = host_class_of(call.hwnd);
        if (!name.empty()) TestLog("window %s %s", call.message == WM_DESTROY ? "destroyed" : "shown", name.c_str());
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void watch_host_windows() {
    if (GetEnvironmentVariableA("KYT_TEST_WINDOWS", nullptr, 0) == 0) return;
    SetWindowsHookExA(WH_GETMESSAGE, watch_messages, nullptr, GetCurrentThreadId());
    SetWindowsHookExA(WH_CALLWNDPROC, watch_windows, nullptr, GetCurrentThreadId());
}

// The program's writes, timed for the tests of how long the program takes (see test_probe.h): its imports of the two
// profile writers and of the closing of a C stream, which hands what was written to the disk, are pointed at
// stand-ins that time the call. The clock runs while at least one write is under way on any thread, so that writes
// side by side count once.
struct WriteTiming {
    WriteClock* clock = nullptr;
    CRITICAL_SECTION lock{};
    int under_way = 0;
    LARGE_INTEGER began{};
    decltype(&WritePrivateProfileStringA) write_string = nullptr;
    decltype(&WritePrivateProfileSectionA) write_section = nullptr;
    decltype(&std::fclose) close_stream = nullptr;
};
WriteTiming write_timing;

struct TimedWrite {
    TimedWrite() {
        EnterCriticalSection(&write_timing.lock);
        if (write_timing.under_way++ == 0) QueryPerformanceCounter(&write_timing.began);
        LeaveCriticalSection(&write_timing.lock);
    }
    ~TimedWrite() {
        EnterCriticalSection(&write_timing.lock);
        if (--write_timing.under_way == 0) {
            LARGE_INTEGER now{}, frequency{};
            QueryPerformanceCounter(&now);
            QueryPerformanceFrequency(&frequency);
            InterlockedExchangeAdd64(write_timing.clock,
                                     (now.QuadPart - write_timing.began.QuadPart) * 1'000'000 / frequency.QuadPart);
        }
        LeaveCriticalSection(&write_timing.lock);
    }
};

BOOL WINAPI timed_write_string(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    const TimedWrite timed;
    return write_timing.write_string(section, key, value, file);
}

BOOL WINAPI timed_write_section(LPCSTR section, LPCSTR entries, LPCSTR file) {
    const TimedWrite timed;
    return write_timing.write_section(section, entries, file);
}

int __cdecl timed_close_stream(std::FILE* stream) {
    const TimedWrite timed;
    return write_timing.close_stream(stream);
}

// Points the program's import of this function at another, and returns the one that it pointed at, or nullptr when
// the program does not import it.
template <typename Function>
Function redirect_import(const char* name, Function replacement) {
    auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto& headers =
        *reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* import = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(import->Name), name) != 0) continue;
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
            const ULONG_PTR original = std::exchange(slots->u1.Function, reinterpret_cast<ULONG_PTR>(replacement));
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return reinterpret_cast<Function>(original);
        }
    }
    return nullptr;
}

// The shared block is left to the system to free as the process ends, once no driver holds it either.
void start_write_clock() {
    const HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(WriteClock),
                                            write_clock_name(GetCurrentProcessId()).c_str());
    if (block == nullptr) return;
    write_timing.clock = static_cast<WriteClock*>(MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, sizeof(WriteClock)));
    if (write_timing.clock == nullptr) return;
    InitializeCriticalSection(&write_timing.lock);
    write_timing.write_string = redirect_import("WritePrivateProfileStringA", &timed_write_string);
    write_timing.write_section = redirect_import("WritePrivateProfileSectionA", &timed_write_section);
    write_timing.close_stream = redirect_import("fclose", &timed_close_stream);
}

// The program writes after its extensions are unloaded too.
void stop_write_clock() {
    if (write_timing.write_string != nullptr) redirect_import("WritePrivateProfileStringA", write_timing.write_string);
    if (write_timing.write_section != nullptr)
        redirect_import("WritePrivateProfileSectionA", write_timing.write_section);
    if (write_timing.close_stream != nullptr) redirect_import("fclose", write_timing.close_stream);
}

// The exchange lives only during Init: what is needed later is copied.
DWORD(WINAPI* call_host)(DWORD code, void* data) = nullptr;

DWORD interface_version() {
    switch (variant) {
        case Variant::WrongVersion: return 200;
        case Variant::LaterVersion: return 102;
        case Variant::OldInterface: return 100;
        default: return KYT_EXTENSION_VERSION;
    }
}

HMENU make_menu(DWORD first_item) {
    if (variant == Variant::Menuless) return nullptr;
    const HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, first_item, "Render from the extension");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    const HMENU nested = CreatePopupMenu();
    const DWORD last_item = first_item + KYT_EXTENSION_MENU_IDS - 1;
    AppendMenuA(nested, MF_STRING, variant == Variant::StrayIds ? last_item + 1 : last_item, "The last item");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "More");
    return menu;
}

BOOL WINAPI init(UINT_PTR, DWORD, GuiExtensionExchange* exchange) {
    call_host = exchange->Callback;
    exchange->Name = "Test extension";
    exchange->Author = variant == Variant::Template ? "Place your name here" : "The test suite";
    exchange->AuthorEmail = "tests@localhost";
    exchange->DLLInterfaceVersion = interface_version();
    exchange->hMenu = make_menu(exchange->FirstMenuItem);
    TestLog("extension %s init %lu", variant_name, exchange->FirstMenuItem);
    if (variant == Variant::Normal) {
        make_menu_probe();
        watch_host_windows();
        start_write_clock();
        TestLog("extension init %lu", exchange->FirstMenuItem);
    }
    return variant != Variant::FailingInit;
}

void WINAPI destroy(UINT_PTR*) {
    TestLog("extension %s destroy", variant_name);
    if (variant != Variant::Normal) return;
    stop_write_clock();
    TestLog("extension destroy");
}

// A block that gives the wrong size must come back untouched.
void probe_size_check() {
    GuiExtensionVars vars{};
    vars.Size = 37000;
    vars.CommandLine[0] = '#';
    const DWORD answer = call_host(KYT_REQUEST_GET_VARS, &vars);
    const bool untouched = vars.Size == 37000 && vars.CommandLine[0] == '#' && vars.SourceFile[0] == '\0';
    TestLog("extension %s short vars %lu %s", variant_name, answer, untouched ? "untouched" : "changed");
}

DWORD WINAPI menu_select(UINT_PTR*, DWORD item) {
    if (variant != Variant::Normal) {
        TestLog("extension %s menu %lu", variant_name, item);
        probe_size_check();
        return 7;
    }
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

// With KYT_TEST_HOLD_AT_EVENT set to EVENT or EVENT:MILLISECONDS, the handler of that event keeps the host's thread
// so long (2.5 s by default, longer than the host waits for its render thread once it quits) and holds the log's lock
// meanwhile, as a handler that writes its log to a loaded disk would; then it asks the host for its state, which the
// host's window thread answers. A host that ended its render thread during the hold would find that lock taken for
// good at its next event. KYT_TEST_HOLD_AT_MESSAGE, set to MILLISECONDS:TEXT, does the same in the call that hands on
// the first message that begins with TEXT.
constexpr DWORD default_hold_milliseconds = 2500;

// Both switches are a number, and then, after a colon, the rest.
struct NumberAndRest {
    DWORD number = 0;
    std::optional<std::string> rest;
};

std::optional<NumberAndRest> read_switch(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr) return std::nullopt;
    char* end = nullptr;
    NumberAndRest setting;
    setting.number = std::strtoul(text, &end, 10);
    if (*end == ':') setting.rest = end + 1;
    return setting;
}

struct EventHold {
    DWORD event = 0;
    DWORD milliseconds = default_hold_milliseconds;
};

EventHold event_hold() {
    EventHold hold;
    if (const std::optional<NumberAndRest> setting = read_switch("KYT_TEST_HOLD_AT_EVENT")) {
        hold.event = setting->number;
        if (setting->rest) hold.milliseconds = std::strtoul(setting->rest->c_str(), nullptr, 10);
    }
    return hold;
}

struct MessageHold {
    std::string text;  // empty for none
    DWORD milliseconds = default_hold_milliseconds;
};

MessageHold message_hold() {
    MessageHold hold;
    if (const std::optional<NumberAndRest> setting = read_switch("KYT_TEST_HOLD_AT_MESSAGE")) {
        hold.milliseconds = setting->number;
        hold.text = setting->rest.value_or("");
    }
    return hold;
}

void hold_thread(const std::string& place, DWORD milliseconds) {
    {
        const std::scoped_lock lock(test_log_lock);
        TestLog("extension holds the thread at %s", place.c_str());
        Sleep(milliseconds);
    }
    GuiExtensionVars vars{};
    vars.Size = sizeof vars;
    TestLog("extension asked after the hold: %lu", call_host(KYT_REQUEST_GET_VARS, &vars));
}

DWORD WINAPI event(UINT_PTR*, DWORD kind, DWORD argument) {
    static const EventHold hold = event_hold();
    if (variant == Variant::Normal && kind == hold.event)
        hold_thread("event " + std::to_string(kind), hold.milliseconds);
    const bool frequent =
        kind == KYT_EVENT_POLL || kind == KYT_EVENT_SECOND || kind == KYT_EVENT_SIZED || kind == KYT_EVENT_MOVED;
    if (variant == Variant::Normal && !frequent) TestLog("extension event %lu %lu", kind, argument);
    return 0;
}

// With KYT_TEST_FAULT set, the first pixel of a render faults, as a faulty extension would on the render thread.
void WINAPI post_pixel(UINT_PTR*, int x, int y, float*) {
    static const bool faulty = GetEnvironmentVariableA("KYT_TEST_FAULT", nullptr, 0) > 0;
    if (!faulty || x < 0 || y < 0) return;
    TestLog("extension faults at %d %d", x, y);
    *static_cast<volatile int*>(nullptr) = 1;
}

// Rewrites one tool command, and tells what the host then made of it.
void WINAPI parse_tool_command(UINT_PTR*, char* command) {
    if (std::strcmp(command, "rewrite-me") == 0) std::strcpy(command, "rewritten");
}

// The messages that the tests look for: a tool's request, a refusal to run a program, and a scene's own "Test: ".
constexpr const char* logged_messages[] = {"Tool request", "Script security settings", "Test: "};

void WINAPI buffer_message(UINT_PTR*, int, const char* text) {
    static const MessageHold hold = message_hold();
    static std::atomic<bool> held = false;  // both of the host's threads hand on messages
    for (const char* start : logged_messages) {
        if (std::strncmp(text, start, std::strlen(start)) == 0)
            TestLog("extension message %.*s", static_cast<int>(std::strcspn(text, "\r\n")), text);
    }
    if (!hold.text.empty() && std::strncmp(text, hold.text.c_str(), hold.text.size()) == 0 && !held.exchange(true)) {
        hold_thread("message " + hold.text, hold.milliseconds);
    }
}

BOOL WINAPI assign_pixel(UINT_PTR*, int, int, float*) {
    static bool told = false;
    if (!std::exchange(told, true)) TestLog("extension %s assign pixel", variant_name);
    return FALSE;
}

}  // namespace

extern "C" KYT_EXTENSION_API BOOL WINAPI KytGuiExtensionGetPointers(DWORD size, PointerBlock* block) {
    choose_variant();
    if (size < sizeof(PointerBlock) || variant == Variant::NoPointers) return FALSE;
    *block = {};
    block->Signature = variant == Variant::Unsigned ? 0 : KYT_EXTENSION_SIGNATURE;
    block->Init = init;
    block->Destroy = destroy;
    block->MenuSelect = menu_select;
    block->MenuTip = menu_tip;
    block->Event = event;
    block->WinPostPixel = post_pixel;
    if (variant == Variant::Normal) {
        block->ParseToolCommand = parse_tool_command;
        block->BufferMessage = buffer_message;
    }
    if (variant == Variant::Second || variant == Variant::OldInterface) block->AssignPixel = assign_pixel;
    return TRUE;
}
