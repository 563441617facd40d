/*
 * Takes apart the program's command line and the engine options within it. ParseCommandLine()
 * walks through the text once: a slash that opens a word outside quotes goes to take_keyword(),
 * and all other characters are collected in options. The take_ helpers share one view by reference
 * and remove what they consume from its front, so each call goes on where the previous one
 * stopped. Only reject() makes the line invalid, which ends the walk; other complaints are
 * gathered while parsing goes on.
 */
#include "logic/command_line.h"

#include <algorithm>
#include <utility>

#include "logic/paths.h"
#include "logic/texts.h"

namespace corvel::gui {
namespace {

constexpr std::string_view blanks = " \t";
constexpr std::size_t most_edit_files = 32;
constexpr const char* wildcards_refused = "Filename may not contain wildcards";

// Each keyword names the member it sets, so another plain switch needs just a row here. Two
// spellings may share one member.
constexpr std::pair<std::string_view, bool CommandLine::*> flag_keywords[] = {
    {"EXIT", &CommandLine::exit_after_render},
    {"DEMO", &CommandLine::demo},
    {"DEBUG", &CommandLine::debug},
    {"NOEXEC", &CommandLine::no_exec},
    {"NORESTORE", &CommandLine::no_restore},
    {"NR", &CommandLine::no_restore},
};

bool is_blank(char c) {
    return blanks.find(c) != std::string_view::npos;
}

bool has_wildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

void skip_blanks(std::string_view& text) {
    // If only blanks are left the search yields npos, which min() turns into the full length, so
    // that the text becomes empty.
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
}

// Takes everything before the first of `ends`, which stays.
std::string_view take_until(std::string_view& text, std::string_view ends) {
    const std::string_view taken = text.substr(0, text.find_first_of(ends));
    text.remove_prefix(taken.size());
    return taken;
}

bool take_quote(std::string_view& text) {
    if (!text.starts_with('"')) return false;
    text.remove_prefix(1);
    return true;
}

// A quote may open at the start or inside the name, and its closing quote ends the name: C:\"My
// Scenes\a.kyt" gives C:\My Scenes\a.kyt. Without a closing quote the rest of the text is taken.
std::string take_file_name(std::string_view& text) {
    skip_blanks(text);
    std::string name(take_until(text, " \t\""));
    if (take_quote(text)) {
        name += take_until(text, "\"");
        take_quote(text);
    }
    skip_blanks(text);
    return name;
}

void reject(CommandLine& line, std::string text) {
    line.complaints.push_back({std::move(text), "Commandline processing error"});
    line.valid = false;
}

void add_edit_file(CommandLine& line, const std::string& path) {
    const auto complain = [&](const char* text) { line.complaints.push_back({text, "Edit File"}); };
    if (path.empty()) return complain("Empty filename after /EDIT");
    // Further files are dropped without a complaint once the list is full.
    if (line.edit_files.size() == most_edit_files) return;
    if (has_wildcards(path)) return complain(wildcards_refused);
    line.edit_files.push_back(path);
}

void set_render_file(CommandLine& line, const std::string& path) {
    const auto complain = [&](const char* text) { line.complaints.push_back({text, "Render File"}); };
    if (path.empty()) return complain("Empty filename after /RENDER");
    // The first file is kept, and the rest of the line is still parsed.
    if (!line.render_file.empty()) return complain("Only one /RENDER file may be specified");
    if (has_wildcards(path)) return complain(wildcards_refused);
    line.render_file = path;
}

// `text` starts after the keyword's slash.
void take_keyword(CommandLine& line, std::string_view& text, std::string_view current_folder) {
    const std::string_view written = take_until(text, blanks);
    // Keywords match in any case, while the message below quotes the word as it was typed.
    const std::string word = UpperCase(written);
    if (word.empty()) return reject(line, "Empty command on commandline");
    if (word == "EDIT") return add_edit_file(line, CompletePath(take_file_name(text), current_folder));
    if (word == "RENDER") return set_render_file(line, CompletePath(take_file_name(text), current_folder));
    for (const auto& [keyword, flag] : flag_keywords) {
        if (word == keyword) {
            line.*flag = true;
            return;
        }
    }
    reject(line, "Unrecognized command '" + std::string(written) + "' on commandline");
}

// Quotes around a whole word are dropped, so "a b" gives a b, but key="a b" keeps them. A closing
// quote ends the word even without a blank: a"b"c gives a"b" and then c. An empty pair yields an
// empty word, which SplitCommandLine() leaves out.
std::string take_argument(std::string_view& text) {
    std::string word(take_until(text, " \t\""));
    if (!take_quote(text)) return word;
    if (word.empty()) {
        skip_blanks(text);
        word = take_until(text, "\"");
        take_quote(text);
    } else {
        word.append(1, '"').append(take_until(text, "\""));
        if (take_quote(text)) word += '"';
    }
    return word;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view text, std::string_view current_folder) {
    CommandLine line;
    bool quoted = false;
    while (!text.empty() && line.valid) {
        const char c = text.front();
        text.remove_prefix(1);
        // A slash counts only outside quotes and at the start of a word, so a/b and "x /EXIT"
        // remain options.
        if (c == '/' && !quoted && (line.options.empty() || is_blank(line.options.back()))) {
            take_keyword(line, text, current_folder);
        } else {
            if (c == '"') quoted = !quoted;
            line.options += c;
        }
    }
    // Options that hold nothing but blanks or empty quotes yield no words and are treated as none.
    if (SplitCommandLine(line.options).empty()) line.options.clear();
    return line;
}

CommandLine ParseForwardedCommandLine(std::string_view text, std::string_view current_folder) {
    CommandLine line = ParseCommandLine(text, current_folder);
    // A line that is already invalid gets no second complaint. The no_restore flag is let through.
    if (line.valid && (line.exit_after_render || line.demo || line.debug || line.no_exec || !line.options.empty())) {
        reject(line, "Only /EDIT and /RENDER may be passed to previous instance");
    }
    return line;
}

std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> words;
    // Ends for any input, since after skip_blanks() the text starts with a quote or another
    // character that take_argument() consumes.
    for (skip_blanks(text); !text.empty(); skip_blanks(text)) {
        if (std::string word = take_argument(text); !word.empty()) words.push_back(std::move(word));
    }
    return words;
}

bool IsPlainFileName(std::string_view path) {
    // The unsigned parameter matters: as signed values, bytes from 128 up would be negative and be
    // refused as control characters.
    return std::ranges::none_of(path, [](unsigned char c) { return c < ' ' || c == '"'; });
}

// The section goes inside the quotes, directly after the path. SplitCommandLine() keeps the result
// as one word, quotes included, provided that path and section contain no quote themselves.
std::string FileArgument(std::string_view key, std::string_view path, std::string_view section) {
    return std::string(key).append("=\"").append(path).append(section).append("\"");
}

}  // namespace corvel::gui
