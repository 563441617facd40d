// corvel, the command-line front end: hands its arguments to the engine and turns the outcome into an exit status.
// That is 0 when the render is done or a shell-out quits it, 2 after a user abort and 1 otherwise.

#include <atomic>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "engine/banner.h"
#include "engine/engine.h"
#include "host.h"

namespace corvel {
namespace {

std::span<char*> arguments;
int exit_status = exit_fatal_error;

std::atomic<bool> interrupted = false;
bool abort_issued = false;

// "-h480" is a height, so a screen number is one digit only.
std::optional<int> help_screen_in(std::string_view word) {
    int screen = 0;
    if (!word.empty() && Is_Digit(word.back())) {
        screen = word.back() - '0';
        word.remove_suffix(1);
    }
    const bool asks_for_help = word == "-?" || word == "-h" || word == "-help" || word == "--help";
    return asks_for_help ? std::optional(screen) : std::nullopt;
}

std::optional<int> wanted_help_screen() {
    if (arguments.size() <= 1) return 0;
    for (const char* word : arguments.subspan(1)) {
        if (const std::optional<int> screen = help_screen_in(word)) return screen;
    }
    return std::nullopt;
}

void run_engine() {
    Engine_Init();
    try {
        exit_status = Engine_Main(static_cast<int>(arguments.size()), arguments.data());
    } catch (const EngineExit& exit) {
        exit_status = exit.code == exit_quit || exit.code == exit_user_abort ? exit.code : exit_fatal_error;
    }
    Engine_Terminate();
}

void on_interrupt() {
    interrupted = true;
    Request_Attention();
}

}  // namespace

void Frontend_Test_Abort(int) {
    if (!interrupted || std::exchange(abort_issued, true)) return;
    User_Abort_Flag = true;
    Engine_Abort(exit_user_abort);
}

void Frontend_Exit(int code) {
    throw EngineExit{code};
}

}  // namespace corvel

int main(int argc, char** argv) {
    using namespace corvel;
    arguments = std::span(argv, static_cast<std::size_t>(argc));
    if (const std::optional<int> screen = wanted_help_screen()) {
        Print_Banner();
        Print_Usage(*screen);
        return 0;
    }
    Prepare_Heap();
    Catch_Interrupts(on_interrupt);
    if (!Run_On_Stack(engine_stack_size, run_engine)) std::fputs("Cannot create thread for render process!\n", stderr);
    return exit_status;
}
