// Drives a running zizuruva.exe from outside, as another program would: finds its windows, sends it commands and
// waits for what it shows. Every wait is for a condition, polled, and ends with a failure at its time limit.
//
// Windows are found by the captions that the system keeps for them, which sends the program nothing: a window thread
// that is busy, or held by the system (Wine holds it at each window that it hides, on an X server without a window
// manager), never makes a window look absent. A command on a dialog waits for the dialog, and a dialog counts as shown
// once its thread has dealt with all that was sent and posted to it before (the posted part through the test
// extension, once it is loaded), so a press never goes to a dialog that is still starting.
//
//   driver wait-window SECONDS            the main window exists
//   driver wait-gone SECONDS              it no longer exists
//   driver command ID                     posts a menu command to it
//   driver title [CLASS]                  prints its title, or that of its window of this class
//   driver wait-title TEXT SECONDS        its title is TEXT
//   driver wait-box CAPTION SECONDS       a dialog with this caption is shown and ready; prints its texts
//   driver press CAPTION BUTTON           presses a button of that dialog (1 OK, 2 Cancel, 6 Yes, 7 No, ...)
//   driver close CAPTION                  closes that window
//   driver time-exit SECONDS REQUEST...   posts these to the main window in turn (a command id, or "close" for its
//                                         close box); prints the milliseconds until the window and the process went,
//                                         less those of the program's writes, and then all the milliseconds that
//                                         it spent on its writes since it started
//   driver write-time                     prints the milliseconds that the program has spent on its writes
//   driver copydata KIND TEXT [LENGTH]    sends copy data (the name and its zero, or LENGTH bytes); prints the answer
//   driver time-copydata KIND TEXT        the same; prints the answer and the milliseconds that it took to come
//   driver send MESSAGE WPARAM LPARAM     sends a private message; prints the answer
//   driver windows                        lists the program's top-level windows
//   driver wait-class CLASS SECONDS       a window of this class is shown
//   driver key CLASS KEY                  posts a key press (a virtual-key code) to that window
//   driver enabled                        prints 1 when the main window takes input, else 0
//   driver quit                           posts a quit message to the main window's thread
//   driver set-text CAPTION ID TEXT       sets the text of a control of that dialog, as typing would
//   driver text CAPTION ID                prints the text of a control of that dialog
//   driver select CAPTION ID INDEX        selects a line of a list of that dialog
//   driver selected CAPTION ID            prints the selected line's index
//   driver wait-shown 0|1 SECONDS         the main window is hidden (0) or shown (1)
//   driver gui-priority                   prints the priority of the main window's thread
//   driver priorities                     prints the priorities of all the program's threads, in increasing order
//   driver menu ID                        has the test extension log that command's menu item
//   driver hold MILLISECONDS              has the test extension hold the program's window thread so long
//   driver settle                         the program's window thread has dealt with all that was posted to it
//   driver list CAPTION CONTROL           prints the items of a list box in that dialog, one a line
//   driver top CLASS                      puts that window above all others; prints its client area on the screen
//   driver maximise CLASS                 maximises it
//   driver drag CLASS X1 Y1 X2 Y2 [shift] drags the mouse over it, from one point of its client area to the other
//   driver clipboard                      prints the text on the clipboard
#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "test_probe.h"

namespace {

HWND main_window() {
    return FindWindowA(main_window_class, nullptr);
}

// The id of the process that made the window; 0 for no window.
DWORD process_of(HWND window) {
    DWORD process = 0;
    if (window != nullptr) GetWindowThreadProcessId(window, &process);
    return process;
}

HWND window_of_class(const char* name) {
    return FindWindowA(name, nullptr);
}

// How long the program may take over a message, a dialog that a command looks for or a step of its own. Far longer
// than any of them takes: reaching it is a failure, never a way to go on.
constexpr double answer_seconds = 30;
constexpr UINT answer_milliseconds = static_cast<UINT>(answer_seconds * 1000);

// The caption that the system keeps for a window of another process: reading it sends the window no message.
std::string caption_of(HWND window) {
    std::string text(static_cast<std::size_t>(std::max(GetWindowTextLengthA(window), 0)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(std::max(GetWindowTextA(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

// The answer to a message, or nothing when the window gave none within the time limit.
std::optional<LRESULT> send_within_limit(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, message, wparam, lparam, SMTO_NORMAL, answer_milliseconds, &answer)) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(answer);
}

// What a control holds, which only the control itself can tell (an edit box keeps its text to itself).
std::optional<std::string> control_text(HWND control) {
    const std::optional<LRESULT> length = send_within_limit(control, WM_GETTEXTLENGTH, 0, 0);
    if (!length || *length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(*length) + 1, '\0');
    const std::optional<LRESULT> copied =
        send_within_limit(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (!copied || *copied < 0) return std::nullopt;
    text.resize(std::min(static_cast<std::size_t>(*copied), text.size() - 1));
    return text;
}

// Once the window's thread answers, it has dealt with every message sent to it before.
bool answers(HWND window) {
    return send_within_limit(window, WM_NULL, 0, 0).has_value();
}

// The test extension's window on the program's window thread; nullptr before the extension is loaded.
HWND probe_window() {
    return FindWindowExA(HWND_MESSAGE, nullptr, probe_class_name, nullptr);
}

// Posts a hold to the probe, and with wait, waits until the hold is over.
bool hold(HWND probe, DWORD milliseconds, bool wait) {
    const DWORD asker = GetCurrentProcessId();
    const HANDLE settled = CreateEventA(nullptr, TRUE, FALSE, settled_event_name(asker).c_str());
    if (settled == nullptr) return false;
    const bool posted = PostMessageA(probe, probe_hold, milliseconds, asker) != 0;
    const bool done =
        posted && (!wait || WaitForSingleObject(settled, milliseconds + answer_milliseconds) == WAIT_OBJECT_0);
    CloseHandle(settled);
    return done;
}

// A window thread that has dealt with everything sent and posted to it; without the test extension, only with what
// was sent.
bool settled(HWND window) {
    const HWND probe = probe_window();
    return answers(window) && (probe == nullptr || hold(probe, 0, true));
}

std::string class_of(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// How often a wait looks at its condition.
constexpr auto poll_interval = std::chrono::milliseconds(50);

bool wait_until(double seconds, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(poll_interval);
    }
    return true;
}

std::vector<HWND> program_windows() {
    std::vector<HWND> windows;
    std::pair<DWORD, std::vector<HWND>*> search(process_of(main_window()), &windows);
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& list = *reinterpret_cast<std::pair<DWORD, std::vector<HWND>*>*>(data);
            const DWORD owner = process_of(window);
            if ((list.first == 0 || owner == list.first) && IsWindowVisible(window)) list.second->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return windows;
}

HWND find_box(const std::string& caption) {
    for (const HWND window : program_windows()) {
        if (caption_of(window) == caption && window != main_window()) return window;
    }
    return nullptr;
}

// A dialog that a command waits for: shown is whether one with its caption came within the time limit, and window is
// the dialog once it is also ready for input, else nullptr.
struct DialogWait {
    bool shown = false;
    HWND window = nullptr;
};

DialogWait wait_for_box(const std::string& caption, double seconds) {
    HWND box = nullptr;
    if (!wait_until(seconds, [&] { return (box = find_box(caption)) != nullptr; })) return {};
    return {true, settled(box) ? box : nullptr};
}

bool print_texts(HWND box) {
    std::vector<HWND> children;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    for (const HWND child : children) {
        const std::optional<std::string> text = control_text(child);
        if (!text) return false;
        if (!text->empty()) std::printf("%s: %s\n", class_of(child).c_str(), text->c_str());
    }
    return true;
}

HWND find_class(const std::string& name) {
    for (const HWND window : program_windows()) {
        if (class_of(window) == name) return window;
    }
    return nullptr;
}

int fail(const std::string& what) {
    std::fprintf(stderr, "driver: %s\n", what.c_str());
    return 1;
}

// Why a command found no dialog to act on, for a dialog that it calls a box or a window.
int fail_to_find(const DialogWait& dialog, const std::string& noun) {
    return fail(dialog.shown ? "the " + noun + " was shown but never became ready" : "no such " + noun);
}

double seconds_of(const char* text) {
    return std::strtod(text, nullptr);
}

// The words that follow a verb.
using Words = std::span<char* const>;

int wait_window(Words words) {
    return wait_until(seconds_of(words[0]), [] { return main_window() != nullptr; }) ? 0 : fail("no main window");
}

int wait_gone(Words words) {
    return wait_until(seconds_of(words[0]), [] { return main_window() == nullptr; }) ? 0 : fail("still running");
}

int post_command(Words words) {
    const HWND main = main_window();
    if (main == nullptr) return fail("no main window");
    return PostMessageA(main, WM_COMMAND, std::strtoul(words[0], nullptr, 0), 0) ? 0 : fail("not posted");
}

int print_title(Words words) {
    const HWND window = words.empty() ? main_window() : window_of_class(words[0]);
    if (window == nullptr) return fail("no such window");
    std::printf("%s\n", caption_of(window).c_str());
    return 0;
}

int put_on_top(Words words) {
    const HWND window = window_of_class(words[0]);
    if (window == nullptr) return fail("no such window");
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(window, &client);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    std::printf("%ld %ld %ld %ld\n", corner.x, corner.y, client.right, client.bottom);
    return 0;
}

int maximise(Words words) {
    const HWND window = window_of_class(words[0]);
    if (window == nullptr) return fail("no such window");
    ShowWindow(window, SW_MAXIMIZE);
    return 0;
}

int drag(Words words) {
    const HWND window = window_of_class(words[0]);
    if (window == nullptr) return fail("no such window");
    const WPARAM keys = words.size() == 6 && std::strcmp(words[5], "shift") == 0 ? MK_SHIFT : 0;
    const auto at = [&](std::size_t word) { return MAKELPARAM(std::atoi(words[word]), std::atoi(words[word + 1])); };
    const bool posted = PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, at(1)) &&
                        PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON | keys, at(3)) &&
                        PostMessageA(window, WM_LBUTTONUP, keys, at(3));
    return posted ? 0 : fail("not posted");
}

int print_clipboard(Words) {
    if (!OpenClipboard(nullptr)) return fail("the clipboard is busy");
    const HANDLE block = GetClipboardData(CF_TEXT);
    const char* text = block != nullptr ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (text != nullptr) std::printf("%s", text);
    if (block != nullptr) GlobalUnlock(block);
    CloseClipboard();
    return text != nullptr ? 0 : fail("no text on the clipboard");
}

int wait_title(Words words) {
    const std::string wanted = words[0];
    if (wait_until(seconds_of(words[1]), [&] { return main_window() && caption_of(main_window()) == wanted; })) {
        return 0;
    }
    std::fprintf(stderr, "driver: the title is '%s'\n", main_window() ? caption_of(main_window()).c_str() : "");
    return 1;
}

int wait_box(Words words) {
    const DialogWait box = wait_for_box(words[0], seconds_of(words[1]));
    if (box.window == nullptr) return fail_to_find(box, "box");
    return print_texts(box.window) ? 0 : fail("the box did not answer");
}

int press(Words words) {
    const DialogWait box = wait_for_box(words[0], answer_seconds);
    if (box.window == nullptr) return fail_to_find(box, "box");
    const int button = std::atoi(words[1]);
    return PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(box.window, button)))
               ? 0
               : fail("not posted");
}

int close_window(Words words) {
    const DialogWait dialog = wait_for_box(words[0], answer_seconds);
    if (dialog.window == nullptr) return fail_to_find(dialog, "window");
    return PostMessageA(dialog.window, WM_CLOSE, 0, 0) ? 0 : fail("not posted");
}

// The program's clock of its writes (see test_probe.h), opened while the program runs; it stays readable
// after the program has ended.
class WriteClockView {
public:
    explicit WriteClockView(DWORD program)
        : block_(OpenFileMappingA(FILE_MAP_READ, FALSE, write_clock_name(program).c_str())),
          clock_(block_ != nullptr ? MapViewOfFile(block_, FILE_MAP_READ, 0, 0, sizeof(WriteClock)) : nullptr) {}
    ~WriteClockView() {
        if (clock_ != nullptr) UnmapViewOfFile(clock_);
        if (block_ != nullptr) CloseHandle(block_);
    }
    WriteClockView(const WriteClockView&) = delete;
    WriteClockView& operator=(const WriteClockView&) = delete;

    bool open() const { return clock_ != nullptr; }
    long long milliseconds() const { return *static_cast<const WriteClock*>(clock_) / 1000; }

private:
    HANDLE block_;
    void* clock_;
};

int print_write_time(Words) {
    const WriteClockView clock(process_of(main_window()));
    if (!clock.open()) return fail("no clock of the program's writes");
    std::printf("%lld\n", clock.milliseconds());
    return 0;
}

// The program's own time from the moment this is made: the time passed, less what the program spent on its writes,
// which may take any time on a loaded disk.
class OwnTime {
public:
    explicit OwnTime(const WriteClockView& writes) : writes_(writes), written_before_(writes.milliseconds()) {}

    long long milliseconds() const {
        const auto passed = std::chrono::steady_clock::now() - started_;
        return std::chrono::duration_cast<std::chrono::milliseconds>(passed).count() -
               (writes_.milliseconds() - written_before_);
    }

    // Until the condition holds, or false once the program's own time is past the limit.
    bool wait_until(double limit_milliseconds, const std::function<bool()>& condition) const {
        while (!condition()) {
            if (milliseconds() > limit_milliseconds) return false;
            std::this_thread::sleep_for(poll_interval);
        }
        return true;
    }

private:
    const WriteClockView& writes_;
    const long long written_before_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// Each a command id, or "close" for the close box.
void post_requests(HWND main, Words requests) {
    for (const char* request : requests) {
        const bool close = std::strcmp(request, "close") == 0;
        PostMessageA(main, close ? WM_CLOSE : WM_COMMAND, close ? 0 : std::strtoul(request, nullptr, 0), 0);
    }
}

int time_exit(Words words) {
    const HWND main = main_window();
    if (main == nullptr) return fail("no main window");
    const WriteClockView writes(process_of(main));
    if (!writes.open()) return fail("no clock of the program's writes");
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, process_of(main));
    if (process == nullptr) return fail("cannot open the process");
    const OwnTime own(writes);
    post_requests(main, words.subspan(1));
    const double limit = seconds_of(words[0]) * 1000;
    const bool window_gone = own.wait_until(limit, [&] { return !IsWindow(main); });
    const long long window_time = own.milliseconds();
    const bool process_gone =
        window_gone && own.wait_until(limit, [&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; });
    CloseHandle(process);
    if (!process_gone) return fail(window_gone ? "the process stayed" : "the window stayed");
    std::printf("%lld %lld %lld\n", window_time, own.milliseconds(), writes.milliseconds());
    return 0;
}

// A request that starts a render is answered once the render has ended, which may take minutes.
constexpr UINT copydata_milliseconds = 600'000;

// Sends the copy data (the text and its zero, or its first LENGTH bytes) and prints the answer; when timed, also the
// milliseconds until it came.
int copy_data(Words words, bool timed) {
    const HWND main = main_window();
    if (main == nullptr) return fail("no main window");
    std::string data = words[1];
    data.push_back('\0');
    COPYDATASTRUCT copy{};
    copy.dwData = std::strtoul(words[0], nullptr, 0);
    copy.cbData = words.size() == 3 ? std::strtoul(words[2], nullptr, 0) : static_cast<DWORD>(data.size());
    copy.lpData = data.data();
    if (copy.cbData > data.size()) return fail("longer than the text");
    DWORD_PTR answer = 0;
    const auto sent = std::chrono::steady_clock::now();
    if (!SendMessageTimeoutA(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL, copydata_milliseconds,
                             &answer)) {
        return fail("no answer");
    }
    const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    std::printf("%llu", static_cast<unsigned long long>(answer));
    if (timed) std::printf(" %lld", static_cast<long long>(passed.count()));
    std::printf("\n");
    return 0;
}

int send_copydata(Words words) {
    return copy_data(words, false);
}

int time_copydata(Words words) {
    return copy_data(words, true);
}

int send_message(Words words) {
    const HWND main = main_window();
    if (main == nullptr) return fail("no main window");
    const std::optional<LRESULT> answer =
        send_within_limit(main, std::strtoul(words[0], nullptr, 0), std::strtoull(words[1], nullptr, 0),
                          std::strtoll(words[2], nullptr, 0));
    if (!answer) return fail("no answer");
    std::printf("%llu\n", static_cast<unsigned long long>(*answer));
    return 0;
}

int list_windows(Words) {
    for (const HWND window : program_windows()) {
        std::printf("%s '%s'\n", class_of(window).c_str(), caption_of(window).c_str());
    }
    return 0;
}

int wait_class(Words words) {
    return wait_until(seconds_of(words[1]), [&] { return find_class(words[0]) != nullptr; }) ? 0
                                                                                             : fail("no such window");
}

int post_key(Words words) {
    const HWND window = find_class(words[0]);
    if (window == nullptr) return fail("no such window");
    return PostMessageA(window, WM_KEYDOWN, std::strtoul(words[1], nullptr, 0), 1) ? 0 : fail("not posted");
}

int print_enabled(Words) {
    const HWND main = main_window();
    if (main == nullptr) return fail("no main window");
    std::printf("%d\n", IsWindowEnabled(main) ? 1 : 0);
    return 0;
}

// The control with this id in the dialog with this caption, once the dialog is ready; nullptr, having said why, when
// there is none.
HWND dialog_control(const char* caption, const char* id) {
    const DialogWait box = wait_for_box(caption, answer_seconds);
    if (box.window == nullptr) {
        fail_to_find(box, "box");
        return nullptr;
    }
    const HWND control = GetDlgItem(box.window, std::atoi(id));
    if (control == nullptr) fail("no such control");
    return control;
}

int set_text(Words words) {
    const HWND control = dialog_control(words[0], words[1]);
    if (control == nullptr) return 1;
    const std::optional<LRESULT> answer = send_within_limit(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(words[2]));
    return answer ? (*answer ? 0 : fail("not set")) : fail("no answer");
}

int print_text(Words words) {
    const HWND control = dialog_control(words[0], words[1]);
    if (control == nullptr) return 1;
    const std::optional<std::string> text = control_text(control);
    if (!text) return fail("no answer");
    std::printf("%s\n", text->c_str());
    return 0;
}

int select_line(Words words) {
    const HWND control = dialog_control(words[0], words[1]);
    if (control == nullptr) return 1;
    const std::optional<LRESULT> answer = send_within_limit(control, LB_SETCURSEL, std::atoi(words[2]), 0);
    return answer ? (*answer != LB_ERR ? 0 : fail("no such line")) : fail("no answer");
}

int print_selected(Words words) {
    const HWND control = dialog_control(words[0], words[1]);
    if (control == nullptr) return 1;
    const std::optional<LRESULT> answer = send_within_limit(control, LB_GETCURSEL, 0, 0);
    if (!answer) return fail("no answer");
    std::printf("%lld\n", static_cast<long long>(*answer));
    return 0;
}

int post_quit(Words) {
    const HWND main = main_window();
    if (main == nullptr) return fail("no main window");
    return PostThreadMessageA(GetWindowThreadProcessId(main, nullptr), WM_QUIT, 0, 0) ? 0 : fail("not posted");
}

int wait_shown(Words words) {
    const bool wanted = std::atoi(words[0]) != 0;
    const auto shown = [&] { return main_window() && (IsWindowVisible(main_window()) != FALSE) == wanted; };
    return wait_until(seconds_of(words[1]), shown) ? 0 : fail("the main window did not change");
}

int print_gui_priority(Words) {
    const HWND main = main_window();
    if (main == nullptr) return fail("no main window");
    const HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, GetWindowThreadProcessId(main, nullptr));
    if (thread == nullptr) return fail("cannot open the thread");
    std::printf("%d\n", GetThreadPriority(thread));
    CloseHandle(thread);
    return 0;
}

int print_priorities(Words) {
    const DWORD process = process_of(main_window());
    if (process == 0) return fail("no main window");
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return fail("no snapshot");
    std::vector<int> priorities;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != process) continue;
        if (const HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID)) {
            priorities.push_back(GetThreadPriority(thread));
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
    std::sort(priorities.begin(), priorities.end());
    for (const int priority : priorities) std::printf("%d ", priority);
    std::printf("\n");
    return 0;
}

int print_list(Words words) {
    const DialogWait box = wait_for_box(words[0], answer_seconds);
    if (box.window == nullptr) return fail_to_find(box, "box");
    const HWND list = GetDlgItem(box.window, std::atoi(words[1]));
    if (list == nullptr) return fail("no such list");
    // Another process's list box hands its texts over reliably only as wide characters.
    const auto send = [&](UINT message, WPARAM wparam, LPARAM lparam) {
        DWORD_PTR answer = 0;
        const bool answered =
            SendMessageTimeoutW(list, message, wparam, lparam, SMTO_NORMAL, answer_milliseconds, &answer) != 0;
        return answered ? static_cast<LRESULT>(answer) : LB_ERR;
    };
    const LRESULT items = send(LB_GETCOUNT, 0, 0);
    if (items < 0) return fail("no answer");
    for (LRESULT item = 0; item < items; ++item) {
        const LRESULT length = send(LB_GETTEXTLEN, item, 0);
        if (length < 0) return fail("an item without text");
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const LRESULT copied = send(LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()));
        if (copied < 0) return fail("no answer");
        text.resize(static_cast<std::size_t>(copied));
        std::string narrow(text.size() * 4 + 1, '\0');
        narrow.resize(WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(),
                                          static_cast<int>(narrow.size()), nullptr, nullptr));
        std::printf("%s\n", narrow.c_str());
    }
    return 0;
}

int hold_thread(Words words) {
    const HWND probe = probe_window();
    if (probe == nullptr) return fail("no menu probe");
    return hold(probe, std::strtoul(words[0], nullptr, 0), false) ? 0 : fail("not held");
}

int settle_thread(Words) {
    const HWND probe = probe_window();
    if (probe == nullptr) return fail("no menu probe");
    return hold(probe, 0, true) ? 0 : fail("not settled");
}

int log_menu_item(Words words) {
    const HWND probe = probe_window();
    if (probe == nullptr) return fail("no menu probe");
    return send_within_limit(probe, probe_menu_item, std::strtoul(words[0], nullptr, 0), 0) ? 0 : fail("no answer");
}

// A verb, how many words may follow it, and what it does.
struct Verb {
    std::string_view name;
    std::size_t least_words;
    std::size_t most_words;
    int (*act)(Words);
};

constexpr std::size_t any_number = SIZE_MAX;

constexpr Verb verbs[] = {
    {"wait-window", 1, 1, wait_window},
    {"wait-gone", 1, 1, wait_gone},
    {"command", 1, 1, post_command},
    {"title", 0, 1, print_title},
    {"wait-title", 2, 2, wait_title},
    {"wait-box", 2, 2, wait_box},
    {"press", 2, 2, press},
    {"close", 1, 1, close_window},
    {"time-exit", 2, any_number, time_exit},
    {"write-time", 0, 0, print_write_time},
    {"copydata", 2, 3, send_copydata},
    {"time-copydata", 2, 2, time_copydata},
    {"send", 3, 3, send_message},
    {"windows", 0, 0, list_windows},
    {"wait-class", 2, 2, wait_class},
    {"key", 2, 2, post_key},
    {"enabled", 0, 0, print_enabled},
    {"quit", 0, 0, post_quit},
    {"set-text", 3, 3, set_text},
    {"text", 2, 2, print_text},
    {"select", 3, 3, select_line},
    {"selected", 2, 2, print_selected},
    {"wait-shown", 2, 2, wait_shown},
    {"gui-priority", 0, 0, print_gui_priority},
    {"priorities", 0, 0, print_priorities},
    {"menu", 1, 1, log_menu_item},
    {"hold", 1, 1, hold_thread},
    {"settle", 0, 0, settle_thread},
    {"list", 2, 2, print_list},
    {"top", 1, 1, put_on_top},
    {"maximise", 1, 1, maximise},
    {"drag", 5, 6, drag},
    {"clipboard", 0, 0, print_clipboard},
};

int run(Words words) {
    if (words.empty()) return fail("no command");
    const Words rest = words.subspan(1);
    for (const Verb& verb : verbs) {
        if (verb.name == words[0] && rest.size() >= verb.least_words && rest.size() <= verb.most_words) {
            return verb.act(rest);
        }
    }
    return fail("unknown or incomplete command");
}

}  // namespace

int main(int count, char** words) {
    const int result = run(Words(words + 1, static_cast<std::size_t>(std::max(count - 1, 0))));
    std::fflush(stdout);
    return result;
}
