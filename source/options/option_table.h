// The INI keys and command-line switches, and the attribute of an options object that each one sets.
#pragma once

#include <span>
#include <string_view>

#include "kytms/kytms.h"

namespace corvel {

// The class of an options object.
constexpr FourCC options_class = "ROpt";

// How an option's value is written.
enum class OptionType {
    None,  // a switch without a value
    Bool,
    Int,
    Float,
    File,
    Letter,
    OutputType,
    HistogramType,
    GridSize,
    LibraryPath,
    IncludeIni,
    Declaration,
    Command,
    ReturnAction,
    DisplayMode,  // switch only: a video mode and perhaps a palette
    AbortCount,   // switch only
};

struct IniOptionRow {
    const char* key;
    FourCC code;
    OptionType type;
};

struct SwitchRow {
    const char* letters;
    FourCC code;
    OptionType type;
    FourCC flag;  // if there is one, it is set by '+' and cleared by '-'
};

// In the order in which INI files are written.
std::span<const IniOptionRow> Option_Table();
// The first row that fits a word is taken.
std::span<const SwitchRow> Switch_Table();

}  // namespace corvel
