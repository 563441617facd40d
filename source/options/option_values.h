// Reads the value of one switch or INI key and stores it in an options object.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "options/option_table.h"

namespace corvel {

// `value` is what follows the switch's letters; `plus` tells "+D" from "-D".
KYTMSResult Parse_Switch_Value(const SwitchRow& row, std::string_view value, KYTMSObject& object, bool plus);

// `value` is the rest of the line and may end in a comment. Include_Ini is only noted here, not read.
KYTMSResult Parse_Ini_Value(const IniOptionRow& row, std::string_view value, KYTMSObject& object);

// For an option that takes either a file name or yes and no: exactly "on", "true", "yes" or "1" and their opposites.
std::optional<bool> Whole_Truth_Word(std::string_view text);

// Control characters count as blanks; bytes above 127 do not.
constexpr bool Is_Blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

constexpr bool Is_Quote(char c) {
    return c == '"' || c == '\'';
}

std::string_view Trimmed(std::string_view text);

// What stands between the quote that opens the text and its partner, or all of an unquoted text. Nothing if the quote
// is not closed.
std::optional<std::string> Unquoted(std::string_view text);

}  // namespace corvel
