/*
 * Turns the text of one switch or INI key into typed attributes of an options object; the global
 * options are not touched here. Both entry points pack their arguments into a Setting and pass it
 * to store, which picks a reader by the option's type. The readers take what they need from the
 * start of the text, since an INI value may be followed by a comment. Bad input is either reported
 * and handed back as a result code through reject, or goes to Report_Error.
 */
#include "options/option_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "base/messages.h"
#include "base/number_text.h"
#include "base/text.h"

namespace corvel {
namespace {

// Is_True_Word accepts beginnings of these words, Whole_Truth_Word just the complete words.
constexpr std::array<std::string_view, 4> true_words = {"on", "true", "yes", "1"};
constexpr std::array<std::string_view, 4> false_words = {"off", "false", "no", "0"};

// The dump and raw formats are recognised so that they can be refused by name later.
constexpr std::string_view format_letters = "stcpnjdr";
constexpr char jpeg_letter = 'j';
// Not one of format_letters, so it has to be handled before store_format_letter sees it.
constexpr char no_histogram_letter = 'x';

// One value on its way into an options object.
struct Setting {
    // Decides more than the wording of messages: in the value of a switch a semicolon does not
    // start a comment, and what follows an output format letter must be a number.
    bool is_switch;
    const char* name;
    FourCC code;
    std::string text;  // never empty, unless the switch takes no value
    KYTMSObject& object;
};

// Hands the result back so that a reader can report and leave in one statement.
KYTMSResult reject(const Setting& setting, const char* expected, KYTMSResult result = KYTMSResult::Rejected) {
    Report_Possible_Error("%s parameter expected for %s '%s', found '%s'.", expected,
                          setting.is_switch ? "switch" : "option", setting.name, setting.text.c_str());
    return result;
}

// Only the shorter of the two has to match, which lets "t" stand for "true" and a comment follow "on".
bool prefix_compare_ci(std::string_view word, std::string_view text) {
    // An empty text gives length 0 and would match every word, so the callers depend on Setting's
    // text not being empty.
    const std::size_t length = std::min(word.size(), text.size());
    return Equal_Ignoring_Case(word.substr(0, length), text.substr(0, length));
}

// Nothing is rejected here: a text that matches no true word counts as false, be it "off", "0" or
// "maybe".
bool Is_True_Word(std::string_view text) {
    return std::ranges::any_of(true_words, [&](std::string_view word) { return prefix_compare_ci(word, text); });
}

// Takes the integer that the text begins with off it.
std::optional<int> take_integer(std::string_view& text) {
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first. They
    // stay removed from the caller's view even if no number follows.
    text = Trimmed(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    // Stops at the first character that does not belong to the number, so "640 ; wide" gives 640.
    // A number too large for an int is an error too and yields nothing, rather than a wrapped
    // value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

std::optional<int> leading_integer(std::string_view text) {
    return take_integer(text);
}

// Infinity and NaN fail this comparison as well, so they are refused along with numbers beyond the
// range of a float.
bool fits_single(double value) {
    return std::abs(value) <= std::numeric_limits<float>::max();
}

KYTMSResult store_integer(const Setting& setting, const char* expected) {
    const std::optional<int> value = leading_integer(setting.text);
    if (!value) return reject(setting, expected);
    KYTMSObject_SetInt(setting.object, setting.code, *value);
    return KYTMSResult::Ok;
}

KYTMSResult store_float(const Setting& setting) {
    char* end = nullptr;
    const double value = C_Strtod(setting.text.c_str(), &end);
    // If `end` has not moved, no number was read at all. Text after a number is ignored.
    if (end == setting.text.c_str() || !fits_single(value)) return reject(setting, "Floating-point");
    KYTMSObject_SetFloat(setting.object, setting.code, value);
    return KYTMSResult::Ok;
}

KYTMSResult store_path(const Setting& setting, bool as_list_item) {
    std::string_view text = setting.text;
    // Only an unquoted INI value is cut at a semicolon; inside quotes it belongs to the path, and
    // Unquoted drops what follows the closing quote. The value of a switch is taken whole.
    if (!setting.is_switch && !Is_Quote(text.front())) text = Trimmed(text.substr(0, text.find(';')));
    std::optional<std::string> path = Unquoted(text);
    if (!path) {
        // BadPath is kept for the list options of an INI file; every other unclosed quote is a
        // plain rejection.
        return reject(setting, "File name or path",
                      as_list_item && !setting.is_switch ? KYTMSResult::BadPath : KYTMSResult::Rejected);
    }
    (as_list_item ? KYTMSAttrList_Append : KYTMSObject_Set)(setting.object, setting.code, {std::move(*path)});
    return KYTMSResult::Ok;
}

// Stores the letter in lower case and also returns it, so that store_output_type can tell a JPEG
// from the rest.
char store_format_letter(const Setting& setting) {
    const char letter = To_Lower(setting.text.front());
    if (format_letters.find(letter) == std::string_view::npos) {
        Report_Error("Unrecognized output file format %c.", setting.text.front());
    }
    KYTMSObject_SetInt(setting.object, setting.code, letter);
    return letter;
}

// A number after the letter is the depth, or the quality of a JPEG. INI files have a key for the depth, but this is
// their only way to give the quality.
void store_output_type(const Setting& setting) {
    const bool jpeg = store_format_letter(setting) == jpeg_letter;
    const std::string rest = setting.text.substr(1);
    if (rest.empty() || Is_Blank(rest.front())) return;
    // In an INI file "j80" stores quality 80, but "n16" stores just the 'n'. As a switch, "n16"
    // also stores a depth of 16.
    if (!setting.is_switch && !(jpeg && Is_Digit(rest.front()))) return;

    // The digit is demanded here because leading_integer would also accept a sign.
    if (!Is_Digit(rest.front())) Report_Error("Missing bits per color, '%s' found instead.", rest.c_str());
    const std::optional<int> number = leading_integer(rest);
    // A digit is known to come first, so what fails here is a number too large for an int.
    if (!number) Report_Error("Invalid bits per color '%s'.", rest.c_str());
    // The number is stored as given. receive_output later brings it into range.
    KYTMSObject_SetInt(setting.object, jpeg ? FourCC("OFCo") : FourCC("BPCo"), *number);
}

void store_histogram_type(const Setting& setting) {
    if (To_Lower(setting.text.front()) == no_histogram_letter) {
        KYTMSObject_SetInt(setting.object, setting.code, no_histogram_letter);
        // 'x' also switches the histogram off. The other letters choose a format but do not switch
        // it on.
        KYTMSObject_SetBool(setting.object, "CHis", false);
    } else {
        store_format_letter(setting);
    }
}

// Reads two integers with a dot between them, not a decimal number: "20.10" gives 20 columns and
// 10 rows, where a decimal would lose the last zero. A missing half is refused, and nothing is
// stored until both are known.
KYTMSResult store_grid_size(const Setting& setting) {
    std::string_view rest = setting.text;
    const std::optional<int> columns = take_integer(rest);
    const std::optional<int> rows = columns && rest.starts_with('.') ? leading_integer(rest.substr(1)) : std::nullopt;
    if (!rows) {
        Report_Possible_Error("Invalid histogram grid size '%s'.", setting.text.c_str());
        return KYTMSResult::Rejected;
    }
    KYTMSObject_SetInt(setting.object, "HGSX", *columns);
    KYTMSObject_SetInt(setting.object, "HGSY", *rows);
    return KYTMSResult::Ok;
}

void store_display_mode(const Setting& setting) {
    KYTMSObject_SetInt(setting.object, "VMod", To_Upper(setting.text[0]));
    // The palette is optional: "G3" stores 'G' and '3', while "G" leaves any earlier palette
    // alone.
    if (setting.text.size() > 1) KYTMSObject_SetInt(setting.object, "Palt", To_Upper(setting.text[1]));
}

KYTMSResult store_declaration(const Setting& setting) {
    const std::size_t equals = setting.text.find('=');
    // A name without a value is accepted but stores nothing.
    if (equals == std::string::npos || equals + 1 == setting.text.size()) return KYTMSResult::Ok;
    const std::string value = setting.text.substr(equals + 1);

    KYTMSObject declaration = KYTMSObject_New(any_code);
    KYTMSObject_SetString(declaration, "Iden", std::string(Trimmed(setting.text.substr(0, equals))));
    // A search that fails gives npos, the largest value. So a missing quote never passes this
    // test, and a missing semicolon lets any quote pass; a quote inside a comment does not count.
    if (const std::size_t quote = value.find('"'); quote < value.find(';')) {
        // For "wood" in quotes the quotes are at 0 and 5, so 5 - 0 - 1 = 4 characters are taken.
        // If the second quote is missing, the length is huge and substr stops at the end of the
        // text.
        KYTMSObject_SetString(declaration, "Valu", value.substr(quote + 1, value.find('"', quote + 1) - quote - 1));
    } else if (const double number = C_Strtod(value.c_str()); fits_single(number)) {
        KYTMSObject_SetFloat(declaration, "Valu", number);
    } else {
        return reject(setting, "Floating-point");
    }
    // Appended, not set, so that several declarations can stand side by side.
    KYTMSAttrList_Append(setting.object, setting.code, {std::move(declaration)});
    return KYTMSResult::Ok;
}

// A command and its return action share one object under their common code.
void store_in_shellout(const Setting& setting, FourCC key, KYTMSAttr value) {
    // The object found is const, so it is copied, extended and put back. Starting afresh each time
    // would lose the command when its return action arrives, or the reverse.
    const auto* earlier = KYTMSObject_Get<KYTMSObject>(setting.object, setting.code);
    KYTMSObject shellout = earlier ? *earlier : KYTMSObject_New(any_code);
    KYTMSObject_Set(shellout, key, std::move(value));
    KYTMSObject_Set(setting.object, setting.code, {std::move(shellout)});
}

KYTMSResult store(const Setting& setting, OptionType type) {
    // Worked out for every type, even for a switch without a value, where text[0] is the
    // terminating zero. The cast keeps bytes above 127 from becoming negative.
    const std::int32_t letter = static_cast<unsigned char>(To_Lower(setting.text[0]));
    // Types whose reader can refuse the value return its result; the others break and end in Ok.
    switch (type) {
        case OptionType::Int: return store_integer(setting, "Integer");
        case OptionType::AbortCount: return store_integer(setting, "No or integer");
        case OptionType::Float: return store_float(setting);
        case OptionType::File: return store_path(setting, false);
        case OptionType::LibraryPath:
        case OptionType::IncludeIni: return store_path(setting, true);
        case OptionType::GridSize: return store_grid_size(setting);
        case OptionType::Declaration: return store_declaration(setting);
        case OptionType::Bool: KYTMSObject_SetBool(setting.object, setting.code, Is_True_Word(setting.text)); break;
        case OptionType::Letter: KYTMSObject_SetInt(setting.object, setting.code, letter); break;
        case OptionType::OutputType: store_output_type(setting); break;
        case OptionType::HistogramType: store_histogram_type(setting); break;
        case OptionType::DisplayMode: store_display_mode(setting); break;
        case OptionType::Command: store_in_shellout(setting, "ComS", {setting.text}); break;
        case OptionType::ReturnAction: store_in_shellout(setting, "RAct", {letter}); break;
        case OptionType::None: break;
    }
    return KYTMSResult::Ok;
}

}  // namespace

KYTMSResult Parse_Switch_Value(const SwitchRow& row, std::string_view value, KYTMSObject& object, bool plus) {
    // The flag is set before the value is read, so it stays set or cleared even if the value is
    // then rejected.
    if (row.flag != FourCC{}) KYTMSObject_SetBool(object, row.flag, plus);
    return store({true, row.letters, row.code, std::string(value), object}, row.type);
}

KYTMSResult Parse_Ini_Value(const IniOptionRow& row, std::string_view value, KYTMSObject& object) {
    return store({false, row.key, row.code, std::string(value), object}, row.type);
}

// Must match completely, since a file may be called "yes.txt" or "o". Nothing is returned for any
// other text, and the caller can then take it as a name.
std::optional<bool> Whole_Truth_Word(std::string_view text) {
    const auto is_text = [&](std::string_view word) { return Equal_Ignoring_Case(word, text); };
    if (std::ranges::any_of(true_words, is_text)) return true;
    if (std::ranges::any_of(false_words, is_text)) return false;
    return std::nullopt;
}

// The result points into the caller's text and lives no longer than that. A text of nothing but
// blanks becomes empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && Is_Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Is_Blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::string> Unquoted(std::string_view text) {
    if (text.empty() || !Is_Quote(text.front())) return std::string(text);
    // The partner is the same kind of quote, so an apostrophe may stand between double quotes. A
    // pair with nothing in it gives an empty string, which is not the same as no result.
    const std::size_t closing = text.find(text.front(), 1);
    if (closing == std::string_view::npos) return std::nullopt;
    return std::string(text.substr(1, closing - 1));
}

}  // namespace corvel
