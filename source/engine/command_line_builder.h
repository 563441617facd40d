// Puts a shell-out command together from the user's own text and from file names, in such a way that a name can never
// be anything but literal text of one word, whatever it contains and wherever it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

// For /bin/sh.
class ShellCommandBuilder {
public:
    void add_syntax(char c);
    void add_name(std::string_view name);
    std::optional<std::string> command() const { return text; }

private:
    // The command itself, or a command substitution or subshell within it: each has its own quoting.
    struct Level {
        char closer = 0;
        char quote = 0;
    };

    std::string text;
    std::vector<Level> levels{1};
    bool after_backslash = false;
    bool after_dollar = false;
};

// For CreateProcess, whose programs split their command line by the C runtime's rules.
class WindowsCommandBuilder {
public:
    void add_syntax(char c);
    void add_name(std::string_view name);
    // Nothing if the command would go to cmd.exe with a name that no quoting protects from it.
    std::optional<std::string> command() const;

private:
    void add_protected_quote(bool literal);

    std::string text;
    bool quoted = false;
    bool after_name = false;
    bool names_unsafe_for_cmd = false;
};

}  // namespace corvel
