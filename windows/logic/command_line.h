// The program's command line, which mixes keywords such as /RENDER with options for the engine, and the arguments
// that the engine is started with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvel::gui {

struct Complaint {
    std::string text;
    std::string caption;
};

struct CommandLine {
    bool exit_after_render = false;
    bool demo = false;
    bool debug = false;
    bool no_exec = false;
    bool no_restore = false;
    std::vector<std::string> edit_files;  // full paths, as is the next
    std::string render_file;
    std::string options;  // all the rest; empty if that is only blanks

    std::vector<Complaint> complaints;  // to be shown to the user
    bool valid = true;                  // a bad file name is only complained about
};

CommandLine ParseCommandLine(std::string_view text, std::string_view current_folder);

// For a second instance, which can pass on nothing but files to edit and to render.
CommandLine ParseForwardedCommandLine(std::string_view text, std::string_view current_folder);

// Splits at blanks and tabs. Quotes around a word are dropped; quotes that open inside one are kept and end it.
std::vector<std::string> SplitCommandLine(std::string_view text);

// False for text that no file can be called and that would break out of FileArgument's quotes.
bool IsPlainFileName(std::string_view path);

// The one argument that sets an option of the engine to a file, whatever punctuation the path holds.
std::string FileArgument(std::string_view key, std::string_view path, std::string_view section = {});

}  // namespace corvel::gui
