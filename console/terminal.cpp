/*
 * Sends all message streams to stderr and remembers in `status_line_open` whether the last status
 * text still lacks its newline. Status text sets that flag, and the other streams pass through
 * `show`, which finishes the line before writing.
 */
#include "terminal.h"

#include <cstdio>
#include <utility>

#include "base/frontend_hooks.h"
#include "host.h"

namespace corvel {
namespace {

bool status_line_open = false;

void write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void show(std::string_view text) {
    if (text.empty()) return;
    // Text that starts with a newline ends the status line itself; another one would leave a blank
    // line.
    if (text.front() != '\n') End_Status_Line();
    status_line_open = false;
    write(text == end_of_report ? "\n" : text);
}

}  // namespace

void End_Status_Line() {
    if (std::exchange(status_line_open, false)) write("\n");
}

void Frontend_Stream_Status(std::string_view text) {
    // Asked once, at the first status text. If stderr is redirected, status text is dropped and
    // the flag stays false.
    static const bool watched = Stderr_Is_Terminal();
    if (!watched || text.empty()) return;
    write(text);
    status_line_open = text.back() != '\n';
}

// clang-format off
void Frontend_Stream_Banner(std::string_view text) { show(text); }
void Frontend_Stream_Debug(std::string_view text) { show(text); }
void Frontend_Stream_Fatal(std::string_view text) { show(text); }
void Frontend_Stream_Render(std::string_view text) { show(text); }
void Frontend_Stream_Statistics(std::string_view text) { show(text); }
void Frontend_Stream_Warning(std::string_view text) { show(text); }
// clang-format on

}  // namespace corvel
