/*
 * Assembles lines from pieces of text that may break off anywhere. MessageLineRing edits one open
 * line as a terminal would, with column_ as the cursor, and moves it into the ring when it ends;
 * the open line outlives a call to add, and takes its kind from the piece that finishes it.
 * StatisticsLines collects more simply, without a cursor, and stops for good once it is complete.
 */
#include "logic/message_lines.h"

#include <algorithm>
#include <utility>

namespace corvel::gui {
namespace {

constexpr std::size_t shortest_dashed_rule = 70;
constexpr std::size_t longest_statistics_line = 125;

bool ends_line(char c) {
    return c == '\n' || c == '\f';
}

bool is_printable(char c) {
    return c >= ' ' && c <= '~';
}

// The length test also keeps an empty line from passing as a rule.
bool is_dashed_rule(std::string_view line) {
    return line.size() >= shortest_dashed_rule && line.find_first_not_of('-') == std::string_view::npos;
}

}  // namespace

void MessageLineRing::add(MessageLineKind kind, std::string_view text) {
    // A rule hides its own text, so it must not take over a line that somebody else has begun.
    if (MessageLine{kind, {}}.is_rule() && !open_line_.empty()) finish_line(MessageLineKind::FrontEnd);

    bool rewound = false;
    for (const char c : text) {
        if (ends_line(c)) {
            finish_line(kind);
            rewound = false;
        } else if (c == '\r') {
            // Only the cursor moves; the old characters stay until they are overwritten. "100%"
            // followed by a carriage return and "5" reads "500%".
            column_ = 0;
            rewound = true;
        } else {
            write(c);
        }
    }
    if (rewound) {
        if (lines_.empty()) lines_.emplace_back();
        // The open line is copied, not closed, so later pieces go on editing it and finished_ does
        // not count it yet.
        lines_.back() = take_stock(kind);
    }
}

void MessageLineRing::write(char c) {
    if (c == '\b' && column_ > 0) {
        // A backspace also cuts off whatever stood to the right of the cursor. At column 0 it does
        // nothing.
        open_line_.resize(--column_);
    } else if (is_printable(c) && column_ < longest_line) {
        // At the end of the line there is nothing to replace, so this appends. It relies on
        // column_ never exceeding the length of the line.
        open_line_.replace(column_++, 1, 1, c);
    }
}

void MessageLineRing::finish_line(MessageLineKind kind) {
    if (lines_.size() == capacity) lines_.pop_front();
    lines_.push_back(take_stock(kind));
    ++finished_;
    open_line_.clear();
    column_ = 0;
}

// The open line as it would be stored now.
MessageLine MessageLineRing::take_stock(MessageLineKind kind) {
    // Measured here rather than in finish_line, so that a progress line still open counts too.
    widest_ = std::max(widest_, open_line_.size());
    return {is_dashed_rule(open_line_) ? MessageLineKind::ThinRule : kind, open_line_};
}

std::string ClipboardText(const std::vector<MessageLine>& lines) {
    constexpr std::size_t longest_text = 32765;
    std::string text;
    for (const MessageLine& line : lines) {
        if (text.size() + line.text.size() >= longest_text) break;
        text.append(line.text).append("\r\n");
    }
    return text;
}

void StatisticsLines::add(std::string_view text) {
    for (const char c : text) {
        if (complete_) return;
        if (is_printable(c) && open_line_.size() < longest_statistics_line) {
            open_line_ += c;
        } else if (ends_line(c) && !open_line_.empty()) {
            lines_.push_back(std::exchange(open_line_, {}));
            // Once this is set, the rest of this text and all later ones are ignored.
            complete_ = lines_.back().starts_with("    Total Time:") || lines_.size() == capacity;
        }
    }
}

}  // namespace corvel::gui
