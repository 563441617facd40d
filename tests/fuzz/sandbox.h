// The front end under which hostile input runs. It runs no command, reads only the project's files, writes only in a
// scratch folder and presses Stop when a run has had its share of work. So a run that times out is stuck in a loop that
// the user could not stop either.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvel::fuzz {

struct InputFile {
    std::string name;
    std::string_view contents;
};

// With `show_messages` the engine's streams go to the standard error.
void Open_Sandbox(bool show_messages);

// Runs the engine in a scratch folder that holds just these files. Crashes if the run leaks or fails without a message.
void Run_In_Sandbox(const std::vector<InputFile>& files, const std::vector<std::string>& arguments);

}  // namespace corvel::fuzz
