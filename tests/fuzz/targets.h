// The ways in which outside input reaches the engine. Each target puts the input in a file and renders a tiny picture
// that uses it; inputs/<name>/ holds its seeds and the inputs that once found a fault.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace corvel::fuzz {

enum class Format { Binary, PNG, SceneText, OptionText, OtherText };

struct Target {
    std::string name;
    Format format;
    std::string input_name;
    std::string scene;  // empty if the input is the scene
    std::string switches{};
};

std::span<const Target> Targets();

// A scene or an INI file can bring switches of its own, in a first line that begins with "//+" or ";+".
void Run_Target(const Target& target, std::string_view input);

}  // namespace corvel::fuzz
