#include "logic/tools.h"

#include "base/text.h"

namespace corvel::gui {
namespace {

constexpr int item_count = 32;
constexpr std::size_t longest_text = 127;
constexpr std::size_t longest_menu_text = 31;

void read_tool(const Profile& profile, const std::string& key, ToolList& list) {
    const auto value = [&](const char* section) {
        std::string text = profile.text(section, key);
        return text.erase(0, text.find_first_not_of(' '));
    };
    const auto report = [&](const char* what, const char* fault) { list.messages += what + key + fault + "\n"; };

    Tool tool{value("Command"), value("Menu"), value("Help")};
    if (tool.command.empty()) return;
    // Half a command could do something quite different from the whole.
    if (tool.command.size() > longest_text) return report("Tool command ", " is too long");
    if (tool.menu_text.empty()) return report("Tool menu entry ", " is missing");
    if (tool.menu_text.size() > longest_menu_text) return report("Tool menu entry ", " is too long");
    if (tool.help.size() > longest_text) {
        report("Tool help ", " is too long");
        tool.help.resize(longest_text);
    }
    list.tools.push_back(std::move(tool));
}

}  // namespace

ToolList ReadTools(const Profile& profile) {
    ToolList list;
    for (int item = 0; item < item_count; ++item) read_tool(profile, "Item" + std::to_string(item), list);
    return list;
}

std::string ExpandToolCommand(std::string_view command, const ToolMacros& macros) {
    std::string expanded;
    for (std::size_t i = 0; i < command.size(); ++i) {
        if (command[i] != '%') {
            const bool leading_space = expanded.empty() && (command[i] == ' ' || command[i] == '\t');
            if (!leading_space) expanded += command[i];
        } else if (++i == command.size()) {
            break;
        } else if (command[i] == '%') {
            expanded += '%';
        } else if (const auto macro = macros.find(To_Upper(command[i])); macro != macros.end()) {
            expanded += macro->second;
        }
    }
    return expanded;
}

}  // namespace corvel::gui
