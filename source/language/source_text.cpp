#include "language/source_text.h"

#include "base/file_location.h"

namespace corvel {
namespace {

// Longer lines are quoted in pieces of this length.
constexpr std::size_t echo_width = 181;

Owned<SourceText> read_whole(InputFileStream& stream) {
    const std::int64_t size = FileStream_Size(stream);
    if (size < 0) return nullptr;

    auto source = Make_Owned<SourceText>("source text");
    source->name = stream.name;
    source->bytes.resize(static_cast<std::size_t>(size) + 1);
    if (!FileStream_Read(stream, source->bytes.data(), source->bytes.size() - 1)) return nullptr;
    return source;
}

// The piece of a line in which the text ends; a line break at the very end belongs to it.
std::string_view last_piece(std::string_view text) {
    if (text.empty()) return text;
    const std::size_t line_break = text.substr(0, text.size() - 1).rfind('\n');
    const std::string_view line = text.substr(line_break == std::string_view::npos ? 0 : line_break + 1);
    return line.substr((line.size() - 1) / echo_width * echo_width);
}

}  // namespace

Owned<SourceText> Load_Source_Text(const std::string& name, FileKind kind) {
    const std::optional<std::string> path = Locate_File(name, kind);
    if (!path) return nullptr;

    // A device may never end.
    if (!Is_Regular_File(*path)) return nullptr;

    const InputStreamPtr stream = New_Input_Stream(*path, kind);
    return stream ? read_whole(*stream) : nullptr;
}

Owned<SourceText> Load_Standard_Input() {
    const InputStreamPtr stream = New_Input_Stream("stdin", FileKind::Scene);
    return stream ? read_whole(*stream) : nullptr;
}

Echo Echo_Before(const Cursor& cursor) {
    std::string_view read(cursor.source->begin(), cursor.at);
    Echo echo;
    if (!read.ends_with('\n')) echo.current = last_piece(read);
    read.remove_suffix(echo.current.size());
    echo.previous = last_piece(read);
    return echo;
}

}  // namespace corvel
