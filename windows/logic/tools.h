// The user's tools, as KWTOOLS.INI describes them, and the macros of their commands.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "logic/profile.h"

namespace corvel::gui {

struct Tool {
    std::string command;
    std::string menu_text;
    std::string help;
};

struct ToolList {
    std::vector<Tool> tools;  // at most 32
    std::string messages;     // about faulty entries, a line each
};

ToolList ReadTools(const Profile& profile);

// What each "%x" stands for, by its upper-case character.
using ToolMacros = std::map<char, std::string>;

// "%%" gives a percent sign and an unknown macro nothing.
std::string ExpandToolCommand(std::string_view command, const ToolMacros& macros);

}  // namespace corvel::gui
