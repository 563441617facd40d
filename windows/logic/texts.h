// Small text services of the front end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::gui {

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool StartsWithIgnoringCase(std::string_view text, std::string_view start);

// Without the spaces and line ends at either end.
std::string_view TrimText(std::string_view text);

// Without control characters, for the status bar.
std::string CleanText(std::string_view text);

// Doubles each ampersand, which a menu would take for the mark of a hot key.
std::string MenuText(std::string_view text);

// Lines end in LF or CR LF; the ends are dropped.
std::vector<std::string> SplitLines(std::string_view text);

// The decimal number a text starts with.
std::optional<std::int64_t> LeadingNumber(std::string_view text);

// "1d 02h 03m 04s".
std::string FormatElapsedTime(std::int64_t seconds);

// The section headers of an INI text, brackets included.
std::vector<std::string> SectionHeaders(std::string_view ini_text);

// The numbers of the sections "[1]", "[2]"... that name the pictures of the editor's Insert menu.
std::vector<int> InsertMenuEntries(std::string_view ini_text);

// The explanation in the report of a parse error: what follows the echo of the scene text.
std::string_view ParseErrorExplanation(std::string_view report);

}  // namespace corvel::gui
