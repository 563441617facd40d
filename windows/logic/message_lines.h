// The text of the message window: pieces of text go in, the newest 1,024 lines come out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::gui {

// GUI extensions see these numbers.
enum class MessageLineKind {
    FrontEnd = 2,
    Banner = 3,
    Warning = 4,
    Render = 5,
    Debug = 7,
    Fatal = 8,
    Statistics = 9,
    Rule = 10,
    ThinRule = 11,
};

struct MessageLine {
    MessageLineKind kind = MessageLineKind::FrontEnd;
    std::string text;

    bool is_rule() const { return kind == MessageLineKind::Rule || kind == MessageLineKind::ThinRule; }
};

class MessageLineRing {
public:
    static constexpr std::size_t capacity = 1024;
    static constexpr std::size_t longest_line = 1023;

    // A newline or form feed finishes a line. A text that leaves one unfinished after a carriage return replaces the
    // newest line with it, as a progress display expects.
    void add(MessageLineKind kind, std::string_view text);

    const std::deque<MessageLine>& lines() const { return lines_; }
    // Of all lines so far, those pushed out included.
    std::size_t widest() const { return widest_; }
    std::uint64_t finished() const { return finished_; }

private:
    void write(char c);
    void finish_line(MessageLineKind kind);
    MessageLine take_stock(MessageLineKind kind);

    std::deque<MessageLine> lines_;
    std::string open_line_;
    std::size_t column_ = 0;
    std::size_t widest_ = 0;
    std::uint64_t finished_ = 0;
};

// The lines for the clipboard, each ended by a carriage return and a newline. It stops before the first line that
// would take it to 32,765 bytes.
std::string ClipboardText(const std::vector<MessageLine>& lines);

// What a rerun file keeps of the statistics stream: its non-empty lines, up to the one that gives the total time.
class StatisticsLines {
public:
    static constexpr std::size_t capacity = 256;

    void add(std::string_view text);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::string open_line_;
    bool complete_ = false;
};

}  // namespace corvel::gui
