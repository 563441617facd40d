#include "engine/command_line_builder.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace corvel {
namespace {

constexpr auto npos = std::string_view::npos;

bool is_plain_for_shell(char c) {
    return Is_Digit(c) || To_Lower(c) != To_Upper(c) || static_cast<unsigned char>(c) > 127 ||
           std::string_view("_-+./,:@").find(c) != npos;
}

std::string with_backslashes(std::string_view text, std::string_view special) {
    std::string escaped;
    for (const char c : text) {
        if (special.find(c) != npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Nothing is special between single quotes, so a quote in the text has to step outside them.
std::string inside_single_quotes(std::string_view text) {
    std::string escaped;
    for (const char c : text) escaped += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return escaped;
}

std::size_t trailing_backslashes(std::string_view text) {
    return text.size() - (text.find_last_not_of('\\') + 1);
}

// Batch files are run by cmd.exe too.
bool runs_in_cmd(std::string_view command) {
    std::string program;
    bool quoted = false;
    for (const char c : command) {
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted || (c != ' ' && c != '\t')) {
            program += To_Lower(c);
        } else if (!program.empty()) {
            break;
        }
    }
    program.erase(0, program.find_last_of("\\/:") + 1);
    program.erase(program.find_last_not_of(". ") + 1);  // Windows ignores these at the end of a name
    return program == "cmd" || program == "cmd.exe" || program.ends_with(".bat") || program.ends_with(".cmd");
}

}  // namespace

void ShellCommandBuilder::add_syntax(char c) {
    text += c;
    const bool follows_dollar = std::exchange(after_dollar, false);
    if (std::exchange(after_backslash, false)) return;

    Level& level = levels.back();
    if (level.quote != 0 && c == level.quote) {
        level.quote = 0;
    } else if (level.quote == '\'') {
        return;
    } else if (level.quote == 0 && (c == '\'' || c == '"')) {
        level.quote = c;
    } else if (level.quote == 0 && levels.size() > 1 && c == level.closer) {
        levels.pop_back();
    } else if (c == '`' || (c == '(' && (follows_dollar || level.quote == 0))) {
        levels.push_back({.closer = c == '`' ? '`' : ')'});
    } else {
        after_backslash = c == '\\';
        after_dollar = c == '$';
    }
}

void ShellCommandBuilder::add_name(std::string_view name) {
    if (name.empty()) return;
    const char quote = levels.back().quote;
    // A backslash or dollar just before the name must not act on it.
    if (std::exchange(after_backslash, false)) {
        text.pop_back();
        if (quote == '"') text += "\\\\";
    }
    if (std::exchange(after_dollar, false)) text.insert(text.size() - 1, "\\");

    std::string word(name);
    if (quote == '"') {
        word = with_backslashes(name, "\\\"$`");
    } else if (quote == '\'') {
        word = inside_single_quotes(name);
    } else if (!std::ranges::all_of(name, is_plain_for_shell)) {
        word = "'" + inside_single_quotes(name) + "'";
    }
    // The shell takes one layer of backslashes off whatever stands between backquotes.
    for (const Level& level : levels) {
        if (level.closer == '`') word = with_backslashes(word, "\\$`");
    }
    text += word;
}

// Backslashes are literal except before a quote, where they have to be doubled; an odd one makes the quote literal.
void WindowsCommandBuilder::add_protected_quote(bool literal) {
    text.append(trailing_backslashes(text) + (literal ? 1 : 0), '\\');
    text += '"';
}

void WindowsCommandBuilder::add_syntax(char c) {
    const bool follows_name = std::exchange(after_name, false);
    if (c == '"' && follows_name) {
        add_protected_quote(false);
        quoted = !quoted;
        return;
    }
    if (c == '"' && trailing_backslashes(text) % 2 == 0) quoted = !quoted;
    text += c;
}

void WindowsCommandBuilder::add_name(std::string_view name) {
    if (name.empty()) return;
    names_unsafe_for_cmd = names_unsafe_for_cmd || name.find_first_of("&|<>^%!\"\r\n") != npos;
    const bool needs_quotes = !quoted && name.find_first_of(" \t\"(),;=") != npos;
    if (needs_quotes) {
        // Two quoted names in a row share their quotes, since "" has a meaning of its own.
        if (after_name && text.ends_with('"')) {
            text.pop_back();
            text.resize(text.size() - trailing_backslashes(text) / 2);
        } else {
            add_protected_quote(false);
        }
    }
    for (const char c : name) {
        if (c == '"') {
            add_protected_quote(true);
        } else {
            text += c;
        }
    }
    if (needs_quotes) add_protected_quote(false);
    after_name = true;
}

std::optional<std::string> WindowsCommandBuilder::command() const {
    if (names_unsafe_for_cmd && runs_in_cmd(text)) return std::nullopt;
    return text;
}

}  // namespace corvel
