#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "host.h"

namespace corvel {
namespace {

// The shell's own conventions.
constexpr int status_not_started = 127;
constexpr int status_signal_base = 128;

void (*interrupt_handler)() = nullptr;

int wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return status_not_started;
    }
    return WIFSIGNALED(status) ? status_signal_base + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

// Left alone, the heap grows a page at a time, and a large scene spends a quarter of its time on page faults and missed
// address translations. So one stretch of address space is set aside for huge pages; it costs memory only once used.
void Prepare_Heap() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr int reserve = 512 << 20;
    constexpr std::size_t huge_page = 2 << 20;
    constexpr int largest_heap_block = 32 << 20;
    constexpr int default_mapped_blocks = 65536;

    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, 2 * reserve);
    mallopt(M_MMAP_THRESHOLD, largest_heap_block);
    mallopt(M_MMAP_MAX, 0);
    if (void* const stretch = std::malloc(reserve)) {
        void* start = stretch;
        std::size_t size = reserve;
        if (std::align(huge_page, 0, start, size)) madvise(start, size, MADV_HUGEPAGE);
        std::free(stretch);
    }
    mallopt(M_MMAP_MAX, default_mapped_blocks);
#endif
}

bool Run_On_Stack(std::size_t stack_size, std::function<void()> function) {
    const auto start = [](void* argument) -> void* {
        (*static_cast<std::function<void()>*>(argument))();
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread{};
    const bool started = pthread_create(&thread, &attributes, start, &function) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) return false;

    // Signals are for the new thread: it may be waiting for a scene on the terminal and have to be woken.
    sigset_t all_signals;
    sigset_t previous;
    sigfillset(&all_signals);
    pthread_sigmask(SIG_BLOCK, &all_signals, &previous);
    const bool joined = pthread_join(thread, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return joined;
}

void Catch_Interrupts(void (*handler)()) {
    interrupt_handler = handler;
    struct sigaction action {};
    action.sa_handler = [](int) { interrupt_handler(); };
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Run_Command(const std::string& command, bool keep_stdout_clean) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keep_stdout_clean) posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);

    const std::array<const char*, 4> arguments = {"sh", "-c", command.c_str(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char**>(arguments.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? wait_for(child) : status_not_started;
}

bool Stderr_Is_Terminal() {
    return isatty(STDERR_FILENO) != 0;
}

std::string Executable_Path() {
    return Real_Path("/proc/self/exe").value_or("");
}

std::optional<std::string> Real_Path(const std::string& path) {
    const std::unique_ptr<char, void (*)(void*)> real(realpath(path.c_str(), nullptr), std::free);
    return real ? std::optional<std::string>(real.get()) : std::nullopt;
}

}  // namespace corvel
