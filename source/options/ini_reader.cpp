/*
 * Turns command-line words and INI text into fields of an options object. parse_line cuts a line
 * into words: one with a sign is looked up as a switch, one followed by '=' or '#' as a key, a
 * scene name becomes the input file, and other names are opened as INI files. Lines of such a file
 * come back to parse_line with the same Reader, whose list of open sections is what stops endless
 * inclusion. Failures are reported where they are found and passed up as a KYTMSResult, except
 * that a bare INI file name that fails does not stop the rest.
 */
#include "options/ini_reader.h"

#include <algorithm>
#include <vector>

#include "base/file_location.h"
#include "base/messages.h"
#include "base/text.h"
#include "options/option_values.h"
#include "options/receive_options.h"

namespace corvel {
namespace {

constexpr std::size_t deepest_nesting = 100;
constexpr std::string_view scene_extension = ".kyt";
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr auto npos = std::string_view::npos;

// One source of options: the object being filled, and the INI sections that are open on the way to the current line.
struct Reader {
    // Only a reference, so the object must outlive the Reader. Nested files all write to this same
    // object.
    KYTMSObject& object;
    std::vector<std::string> open_sections{};
};

// Declared ahead because parse_assignment calls it and it leads back to parse_assignment.
KYTMSResult read_ini_file(std::string_view specification, Reader& reader);

bool is_sign(char c) {
    return c == '+' || c == '-';
}

bool is_assignment(char c) {
    return c == '=' || c == '#';
}

bool is_scene_name(std::string_view word) {
    // The size is checked first because the subtraction below would wrap round for a shorter word.
    return word.size() >= scene_extension.size() &&
           Equal_Ignoring_Case(word.substr(word.size() - scene_extension.size()), scene_extension);
}

// Where the word at the start of the text ends. A quote at `value_start` carries it on to the closing quote.
std::size_t word_end(std::string_view text, std::size_t value_start = 0) {
    std::size_t end = value_start;
    if (end < text.size() && Is_Quote(text[end])) {
        // Without a closing quote, the quote counts as an ordinary character and the word ends at
        // the next blank, '=', '#' or ';'. With one, text that directly follows the closing quote
        // still belongs to the word.
        if (const std::size_t closing = text.find(text[end], end + 1); closing != npos) end = closing;
    }
    while (end < text.size() && !Is_Blank(text[end]) && !is_assignment(text[end]) && text[end] != ';') ++end;
    return end;
}

// The word includes its sign.
const SwitchRow* find_switch(std::string_view word) {
    // Drops the first character unseen, so callers must pass a word that begins with a sign.
    word.remove_prefix(1);
    for (const SwitchRow& row : Switch_Table()) {
        const std::string_view letters = row.letters;
        // A switch matches only if it has a value exactly when its row expects one, so the same
        // letters can appear in one row with a value and in another without. The first match wins:
        // if one row's letters begin another's, the longer row has to come first, or its remaining
        // letters would be taken as a value.
        const bool has_value = word.size() > letters.size() && !Is_Blank(word[letters.size()]);
        if (Equal_Ignoring_Case(word.substr(0, letters.size()), letters) &&
            has_value == (row.type != OptionType::None)) {
            return &row;
        }
    }
    return nullptr;
}

std::size_t value_start(const SwitchRow& row) {
    // The extra 1 is for the sign.
    return 1 + std::string_view(row.letters).size();
}

std::size_t switch_end(std::string_view text) {
    // Finds the end twice. The first cut is enough to recognise the switch, and the second starts
    // at its value, so that a quoted value may contain blanks. An unknown switch ends like any
    // other word.
    const SwitchRow* row = find_switch(text.substr(0, word_end(text)));
    return word_end(text, row ? value_start(*row) : 0);
}

KYTMSResult Match_Switch(std::string_view word, KYTMSObject& object) {
    const SwitchRow* row = find_switch(word);
    if (!row) {
        Report_Possible_Error("Unknown switch '%s'.", std::string(word.substr(1)).c_str());
        return KYTMSResult::Rejected;
    }
    return Parse_Switch_Value(*row, word.substr(value_start(*row)), object, word.front() == '+');
}

const IniOptionRow* find_key(std::string_view key) {
    const auto table = Option_Table();
    const auto row =
        std::ranges::find_if(table, [&](const IniOptionRow& r) { return Equal_Ignoring_Case(r.key, key); });
    return row != table.end() ? &*row : nullptr;
}

KYTMSResult parse_assignment(std::string_view key, std::string_view value, Reader& reader) {
    // A key without a value leaves its setting as it is, and the key is not even looked up.
    if (value.empty()) return KYTMSResult::Ok;
    const IniOptionRow* row = find_key(key);
    if (!row) {
        Report_Possible_Error("Unknown option '%s' in INI file.", std::string(key).c_str());
        return KYTMSResult::Rejected;
    }
    const KYTMSResult result = Parse_Ini_Value(*row, value, reader.object);
    if (result != KYTMSResult::Ok || row->type != OptionType::IncludeIni) return result;
    // The last string in the list is the name that was just parsed. Passing on the same reader
    // lets the inclusion check see the whole chain, and unlike a bare file name, a failure here is
    // returned.
    return read_ini_file(KYTMSObject_GetStrings(reader.object, row->code).back(), reader);
}

// A file that fails has been reported, and is no reason to stop.
void read_bare_ini_file(const std::string& specification, Reader& reader) {
    // The name is recorded only once the file has been read.
    if (read_ini_file(specification, reader) == KYTMSResult::Ok) {
        KYTMSAttrList_Append(reader.object, "IncI", {specification});
    }
}

KYTMSResult parse_line(std::string_view text, Reader& reader) {
    for (text = Trimmed(text); !text.empty() && text.front() != ';';) {
        if (is_assignment(text.front())) {
            Report_Possible_Error("'=' or '#' must be preceded by a keyword.");
            return KYTMSResult::Rejected;
        }
        // The word cannot be empty, since a leading ';', '=' or '#' was dealt with above and
        // blanks were trimmed, so each pass shortens the text and word.front() is valid.
        const std::string_view word = text.substr(0, is_sign(text.front()) ? switch_end(text) : word_end(text));
        text = Trimmed(text.substr(word.size()));

        if (is_sign(word.front())) {
            if (const KYTMSResult result = Match_Switch(word, reader.object); result != KYTMSResult::Ok) return result;
        } else if (!text.empty() && is_assignment(text.front())) {
            // The rest of the line is the value, including blanks and any ';', so nothing more is
            // read from this line.
            return parse_assignment(word, Trimmed(text.substr(1)), reader);
        } else if (const std::optional<std::string> name = Unquoted(word); name && is_scene_name(*name)) {
            // A scene name ends the line, and words after it are ignored.
            KYTMSObject_SetString(reader.object, "IFNa", *name);
            break;
        } else if (name) {
            read_bare_ini_file(*name, reader);
        }
    }
    return KYTMSResult::Ok;
}

// From the text's opening bracket through the closing one.
std::string_view bracketed(std::string_view text) {
    const std::size_t closing = text.find(']');
    // Drops what follows the bracket, so "[Low] ; quick" still matches "[Low]".
    return closing == npos ? text : text.substr(0, closing + 1);
}

// Brackets anywhere but at the end belong to the path.
std::size_t section_start(std::string_view specification) {
    // With no section this gives the full length. "render.ini[Low]" gives 10, while "a[1]/b.ini"
    // does not end in a bracket and is a name as a whole.
    return std::min(specification.ends_with(']') ? specification.rfind('[') : npos, specification.size());
}

KYTMSResult read_section(InputFileStream& file, const std::string& name, const std::string& section, Reader& reader) {
    // With no section asked for, reading starts at once and stops at the first header, which never
    // equals an empty string.
    bool in_section = section.empty();
    bool found = false;
    while (std::optional<std::string> line = FileStream_Getline(file)) {
        // A mark left in place would hide a '[' at the start of the file.
        if (line->starts_with(byte_order_mark)) line->erase(0, byte_order_mark.size());
        if (line->starts_with('[')) {
            // Reading goes on after the section ends, so several sections of the same name are all
            // read.
            in_section = Equal_Ignoring_Case(bracketed(*line), section);
        } else if (in_section) {
            // One line is enough, even a blank one; a header with nothing below it counts as not
            // found.
            found = true;
            if (const KYTMSResult result = parse_line(*line, reader); result != KYTMSResult::Ok) {
                // Reported again at each level that passes the failure on, which shows the chain
                // of including files.
                Report_Possible_Error("Could not read INI file '%s'.", name.c_str());
                return result;
            }
        }
    }
    if (!found) Report_Warning(0, "Never found section '%s' in file '%s'.", section.c_str(), name.c_str());
    return found ? KYTMSResult::Ok : KYTMSResult::Absent;
}

KYTMSResult read_ini_file(std::string_view specification, Reader& reader) {
    const std::string name(specification.substr(0, section_start(specification)));
    // Keeps its brackets, so that read_section can compare it directly with a header line.
    const std::string section(specification.substr(name.size()));
    // Searches the library paths collected in the object so far, so a path given earlier already
    // helps to find this file.
    const InputStreamPtr file =
        Locate_Open_Input_File(name, FileKind::INI, IfMissing::Silent, KYTMSObject_GetStrings(reader.object, "LibP"));
    if (!file) {
        Report_Possible_Error("Could not open INI file '%s'.", name.c_str());
        return KYTMSResult::CannotOpen;
    }

    std::vector<std::string>& open = reader.open_sections;
    // Built from the opened file's name and the section together, so a file may include another
    // section of itself.
    const std::string identity = file->name + section;
    if (std::ranges::find(open, identity) != open.end()) {
        Report_Error("INI file '%s' includes itself.", identity.c_str());
    }
    if (open.size() == deepest_nesting) Report_Error("INI files are nested too deeply at '%s'.", identity.c_str());
    open.push_back(identity);
    const KYTMSResult result = read_section(*file, name, section, reader);
    // The list holds only the chain now being read, so the same file may be included again after
    // it has been closed.
    open.pop_back();
    return result;
}

// Whether a command-line argument is a file name rather than an INI line. A scene that exists always is, so that a
// wildcard cannot bring in a file whose name reads like an option.
bool is_bare_name(const std::string& argument) {
    if (is_scene_name(argument) && Is_File(argument)) return true;
    const std::string_view key = std::string_view(argument).substr(0, word_end(argument));
    // A leading quote means that the argument still has to be read as a line, which takes the
    // quotes off.
    if (key.empty() || Is_Quote(key.front())) return false;
    const std::string_view rest = Trimmed(std::string_view(argument).substr(key.size()));
    // With no '=' or '#' after the first word the whole argument is a name, so "my file.ini" stays
    // in one piece.
    if (rest.empty() || !is_assignment(rest.front())) return true;
    // An argument that looks like an assignment is still a name if its key is unknown and such a
    // file exists, as with a file called "a=b.ini".
    return !find_key(key) && Is_File(argument);
}

}  // namespace

KYTMSResult Parse_Option_Word(std::string_view text, KYTMSObject& object) {
    Reader reader{object};
    return parse_line(text, reader);
}

KYTMSResult Parse_Argument(std::string_view argument, KYTMSObject& object) {
    if (!argument.empty() && is_sign(argument.front())) return Match_Switch(argument, object);

    const std::string name(argument);
    if (!is_bare_name(name)) return Parse_Option_Word(argument, object);
    if (is_scene_name(name)) {
        KYTMSObject_SetString(object, "IFNa", name);
    } else {
        Reader reader{object};
        read_bare_ini_file(name, reader);
    }
    // Also returned when the INI file could not be read.
    return KYTMSResult::Ok;
}

KYTMSResult Read_Ini_File(std::string_view specification, KYTMSObject& object) {
    Reader reader{object};
    return read_ini_file(specification, reader);
}

void Apply_Ini_File(const std::string& specification) {
    // Filled completely before it is received, so a file that fails to read changes no setting. A
    // section that was not found counts as a failure too.
    KYTMSObject object = KYTMSObject_New(options_class);
    if (Read_Ini_File(specification, object) != KYTMSResult::Ok) {
        Report_Error("Cannot open ini file %s.", specification.c_str());
    }
    KYTMS_ASSERT(Receive_RenderOptions(object) == KYTMSResult::Ok,
                 "Receive_RenderOptions failed, cannot use ini file.");
}

}  // namespace corvel
