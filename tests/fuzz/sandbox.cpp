/*
 * Runs the engine on one input at a time inside the fuzzer's process, with a scratch folder for
 * its files and limits on its time and memory. Open_Sandbox has to come first, as it creates the
 * folder that Run_In_Sandbox fills, uses and empties. The Frontend functions are the engine's way
 * back to its host: they decide which paths it may use, stop a run that takes too long and turn an
 * exit into an exception. The state of a run is kept in one global, replaced at the start of the
 * next.
 */
#include "sandbox.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>

#include "base/memory.h"
#include "engine/engine.h"
#include "engine/shellout.h"
#include "options/ini_reader.h"

// A request beyond this size fails, as it would on a small machine, and the engine has to say so.
extern "C" const char* __asan_default_options() {
    // Returning null lets the operators below report the failure as std::bad_alloc. The limit is
    // for a single request; memory_per_run bounds the total.
    return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// The sanitizer's own operator ends the process instead of throwing.
void* operator new(std::size_t size) {
    if (void* block = std::malloc(size)) return block;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size);
}

// Blocks from malloc have to go back through free, as the sanitizer reports a mismatched pair.
void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace corvel {
namespace {

namespace fs = std::filesystem;

constexpr long polls_per_run = 20'000;
constexpr long polls_between_clock_readings = 16;
// Processor time, half a second of it, so a busy machine does not cut runs short.
constexpr std::clock_t time_per_run = CLOCKS_PER_SEC / 2;
constexpr std::size_t memory_per_run = std::size_t{256} << 20;

const fs::path project = CORVEL_SOURCE_DIR;
fs::path scratch;
bool messages_are_shown = false;

// Assigning a fresh Run resets the counters and reads the clock again.
struct Run {
    std::clock_t start = std::clock();
    long polls = 0;
    bool has_fatal_message = false;
};

Run run;

// The abort is what makes libFuzzer record the input. The text goes to stderr because stdout is
// closed off.
[[noreturn]] void fail(const char* finding) {
    std::fprintf(stderr, "Finding: %s\n", finding);
    std::abort();
}

// Joining with an absolute path yields that path alone, so both kinds can be passed. Normalising
// resolves ".." before the comparison, and the empty last part adds a separator, so a folder
// "tests" does not match "tests-old/a".
bool lies_in(const fs::path& folder, const std::string& path) {
    return (scratch / path).lexically_normal().string().starts_with((folder / "").string());
}

bool has_had_its_share() {
    if (++run.polls > polls_per_run || Mem_Peak_Usage() > memory_per_run) return true;
    // The clock is read on one poll in 16, while the other two limits are tested on each.
    return run.polls % polls_between_clock_readings == 0 && std::clock() - run.start > time_per_run;
}

void show(std::string_view text) {
    if (messages_are_shown) std::fwrite(text.data(), 1, text == end_of_report ? 1 : text.size(), stderr);
}

int run_engine(const std::vector<std::string>& words) {
    const std::string includes = "+L" + (project / "distribution/include").string();
    const std::string pictures_and_fonts = "+L" + (project / "tests/fuzz/inputs").string();
    // The pointers refer to strings owned by this function and its caller, which have to outlive
    // the call.
    std::vector<const char*> arguments{"corvel", includes.c_str(), pictures_and_fonts.c_str()};
    for (const std::string& word : words) arguments.push_back(word.c_str());
    try {
        return Engine_Main(static_cast<int>(arguments.size()), arguments.data());
    } catch (const EngineExit& exit) {
        return exit.code;
    }
}

}  // namespace

void fuzz::Open_Sandbox(bool show_messages) {
    messages_are_shown = show_messages;
    std::string pattern = (fs::temp_directory_path() / "corvel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fail("no scratch folder");
    // The comparison in lies_in is by text, so links in the temporary folder's path are resolved
    // once here.
    scratch = fs::canonical(pattern);
    // rmdir removes only an empty folder, which is how each completed run leaves it.
    std::atexit([] { rmdir(scratch.c_str()); });
    if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout)) fail("no null device");
}

void fuzz::Run_In_Sandbox(const std::vector<InputFile>& files, const std::vector<std::string>& arguments) {
    const fs::path outside = fs::current_path();
    fs::current_path(scratch);
    // The stream is a temporary, so each file is closed and flushed before the engine starts.
    for (const InputFile& file : files) std::ofstream(file.name, std::ios::binary) << file.contents;

    run = Run{};
    // Asks for the first poll; Frontend_Test_Abort then asks for the next each time it lets the
    // run go on.
    Request_Attention();
    Engine_Init();
    const int status = run_engine(arguments);
    Engine_Terminate();

    // Cleaning up and returning to the old folder come before the checks, because fail does not
    // return. The count of blocks means something only after Engine_Terminate.
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) fs::remove(entry);
    fs::current_path(outside);
    if (Blocks_Left_Behind() != 0) fail("blocks were still allocated after every component had been released");
    if (status == exit_fatal_error && !run.has_fatal_message) fail("the run failed without a message");
}

// Unwinds to run_engine, which turns the code into a status, so the fuzzer's process lives on.
void Frontend_Exit(int code) {
    throw EngineExit{code};
}

void Frontend_Test_Abort(int) {
    if (User_Abort_Flag) return;
    if (!has_had_its_share()) return Request_Attention();
    // Set before the abort, so that polls made while the engine winds down return at once.
    User_Abort_Flag = true;
    Engine_Abort(exit_user_abort);
}

bool Frontend_Allow_Read(const std::string& path, FileKind) {
    return lies_in(scratch, path) || lies_in(project / "distribution", path) || lies_in(project / "tests", path);
}

bool Frontend_Allow_Write(const std::string& path, FileKind) {
    return lies_in(scratch, path);
}

// The options can silence the fatal stream, but every fatal error comes by here.
ShelloutAction Frontend_Shellout(ShelloutPoint point) {
    if (point == SHELLOUT_FATAL_ERROR) run.has_fatal_message = true;
    return Run_Shellout(point);
}

// clang-format off
int Frontend_System(const std::string&) { return 1; }
void Frontend_Read_INI_File(const std::string& path) { Apply_Ini_File(path); }
bool Frontend_Display_Init(int, int) { return true; }
bool Frontend_Assign_Pixel(int, int, Colour&) { return false; }
// A constant, so results do not depend on the clock and the timer calls below have nothing to do.
std::uint64_t Frontend_Timer_Elapsed() { return 1; }

// These four streams can be shown with --messages; the banner, render and statistics streams are
// dropped either way.
void Frontend_Stream_Status(std::string_view text) { show(text); }
void Frontend_Stream_Debug(std::string_view text) { show(text); }
void Frontend_Stream_Fatal(std::string_view text) { show(text); }
void Frontend_Stream_Warning(std::string_view text) { show(text); }
// clang-format on

void Frontend_Stream_Banner(std::string_view) {}
void Frontend_Stream_Render(std::string_view) {}
void Frontend_Stream_Statistics(std::string_view) {}
// Reads nothing, so no default settings on the machine can affect a run.
void Frontend_Read_Default_INI() {}
void Frontend_Clear_Messages() {}
void Frontend_Edition_Banner() {}
void Frontend_Pre_Render() {}
void Frontend_Parse_Error_Location(std::string_view, int, std::string_view, int, std::string_view) {}
void Frontend_Display_Plot(int, int, int, int, int, int) {}
void Frontend_Display_Plot_Rect(int, int, int, int, int, int, int, int) {}
void Frontend_Display_Finished() {}
void Frontend_Display_Close() {}
void Frontend_Pre_Pixel(int, int, Colour&) {}
void Frontend_Post_Pixel(int, int, Colour&) {}
void Frontend_Timer_Start() {}
void Frontend_Timer_Stop() {}

}  // namespace corvel
