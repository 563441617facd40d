// What the console program needs of the operating system.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace corvel {

// Makes the C library's heap fit for scenes of many small records. Call it before any other thread runs.
void Prepare_Heap();

// Runs the function on a thread of its own and waits for it. Returns false if there is no such thread to be had.
// While it waits, the calling thread leaves every signal to the new one.
bool Run_On_Stack(std::size_t stack_size, std::function<void()> function);

// From now on Ctrl-C and a request to terminate only call the handler, which must be fit for a signal.
void Catch_Interrupts(void (*handler)());

// Waits for the command and returns its exit status. With `keep_stdout_clean` it writes to stderr instead.
int Run_Command(const std::string& command, bool keep_stdout_clean);

bool Stderr_Is_Terminal();

// Empty if it cannot be found out.
std::string Executable_Path();

// Absolute, with every link followed, and spelled so that equal paths compare equal. Nothing if there is no such file.
std::optional<std::string> Real_Path(const std::string& path);

}  // namespace corvel
