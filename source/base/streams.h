// The message streams. Each can go to a console of the front end and to a log file; the file of the stream `All`
// receives the text of every stream.
#pragma once

#include <string>
#include <string_view>

#include "base/file_stream.h"
#include "base/printf_format.h"

namespace corvel {

enum class Stream { Banner, Status, Debug, Fatal, Render, Statistics, Warning, All };

struct StreamEntry {
    bool console = true;
    std::string file_name;  // empty for no log file
    OutputStreamPtr file;
};

// Below 10 general warnings are dropped, below 5 all warnings, and at 0 possible errors too.
constexpr int default_warning_level = 10;
inline int warning_level = default_warning_level;

StreamEntry& Stream_Entry(Stream stream);

// Closes the log files and sends every stream to its console again.
void Init_Streams();
void Open_Stream_Files(bool append);
// Closes the log files and leaves the consoles as they are.
void Close_Streams();

void Stream_Write(Stream stream, std::string_view text);
void Stream_Printf(Stream stream, const char* format, ...) CORVEL_PRINTF(2);
// Writes the text of a report and ends its line.
void Write_Stream_Text(Stream stream, std::string_view text);

}  // namespace corvel
