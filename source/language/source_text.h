// The files a scene is read from. Each is held whole in memory, so a loop or a macro call is only a move of the cursor.
#pragma once

#include <string>
#include <string_view>

#include "base/file_kind.h"
#include "base/memory.h"

namespace corvel {

struct SourceText {
    std::string name;   // the path as it was found
    Array<char> bytes;  // followed by a zero byte, which spares the lexer most tests for the end

    const char* begin() const { return bytes.data(); }
    const char* end() const { return bytes.data() + bytes.size() - 1; }
};

struct Cursor {
    const SourceText* source = nullptr;
    const char* at = nullptr;
    int line = 0;  // counted from 0
};

inline Cursor Start_Of(const SourceText& source) {
    return {&source, source.begin(), 0};
}

// Searches the library paths. Null if the file is missing, refused, unreadable or not a regular file.
Owned<SourceText> Load_Source_Text(const std::string& name, FileKind kind);

Owned<SourceText> Load_Standard_Input();

// The last two lines before the cursor, as an error report quotes them.
struct Echo {
    std::string_view previous;  // with its line break, if it has one
    std::string_view current;
};
Echo Echo_Before(const Cursor& cursor);

}  // namespace corvel
