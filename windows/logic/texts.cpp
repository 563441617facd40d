#include "logic/texts.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <utility>

#include "base/messages.h"
#include "base/text.h"

namespace corvel::gui {
namespace {

constexpr std::size_t longest_status_text = 511;
constexpr std::size_t most_insert_menu_entries = 1024;

std::string_view skip(std::string_view text, std::string_view characters) {
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

}  // namespace

std::string UpperCase(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), To_Upper);
    return result;
}

std::string LowerCase(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), To_Lower);
    return result;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return Equal_Ignoring_Case(text.substr(0, start.size()), start);
}

std::string_view TrimText(std::string_view text) {
    constexpr std::string_view margin = " \r\n";
    text = skip(text, margin);
    return text.empty() ? text : text.substr(0, text.find_last_not_of(margin) + 1);
}

std::string CleanText(std::string_view text) {
    if (text.size() > longest_status_text) return "Internal error : string too long in clean_str";
    std::string result(text);
    std::erase_if(result, [](unsigned char c) { return c < ' '; });
    return result;
}

std::string MenuText(std::string_view text) {
    std::string result;
    for (const char c : text) result.append(c == '&' ? 2 : 1, c);
    return result;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

std::optional<std::int64_t> LeadingNumber(std::string_view text) {
    text = skip(text, " \t+");
    std::int64_t number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) return std::nullopt;
    return number;
}

std::string FormatElapsedTime(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    return String_Printf("%" PRId64 "d %02" PRId64 "h %02" PRId64 "m %02" PRId64 "s", seconds / 86400,
                         seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

std::vector<std::string> SectionHeaders(std::string_view ini_text) {
    std::vector<std::string> headers;
    for (const std::string& untrimmed : SplitLines(ini_text)) {
        const std::string_view line = TrimText(untrimmed);
        const std::size_t close = line.find(']');
        if (line.starts_with('[') && close != std::string_view::npos) headers.emplace_back(line.substr(0, close + 1));
    }
    return headers;
}

std::vector<int> InsertMenuEntries(std::string_view ini_text) {
    std::vector<int> entries;
    for (const std::string& header : SectionHeaders(ini_text)) {
        const std::int64_t number = LeadingNumber(std::string_view(header).substr(1)).value_or(0);
        const bool is_numbered = header == "[" + std::to_string(number) + "]" && std::in_range<int>(number);
        if (is_numbered && number != 0 && entries.size() < most_insert_menu_entries) {
            entries.push_back(static_cast<int>(number));
        }
    }
    return entries;
}

std::string_view ParseErrorExplanation(std::string_view report) {
    constexpr std::string_view marker = "<----ERROR";
    const std::size_t position = report.find(marker);
    return skip(position == std::string_view::npos ? report : report.substr(position + marker.size()), " \n");
}

}  // namespace corvel::gui
