// How a message learns where the parser stands. The tokenizer defines both functions; they are called only while a
// scene is parsed, and print and return nothing when no scene file is open.
#pragma once

#include <optional>
#include <string>

namespace corvel {

struct ScenePosition {
    std::string file;
    int line = 0;  // counted from 1
};

// Prints "File: ...  Line: ..." on the warning stream.
std::optional<ScenePosition> Report_Warning_Location();

// Prints the same on the fatal stream, followed by the last lines read, and tells the front end.
std::optional<ScenePosition> Report_Error_Location();

}  // namespace corvel
