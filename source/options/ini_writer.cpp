/*
 * Writes an options object as INI text that the reader can take in again. For each row of the
 * option table, values_of picks a conversion by the row's type and returns a list of strings, and
 * Write_INI prints one "key=value" line for each. An empty list is how an absent field ends up
 * with no line. Process_Create_Ini starts the whole process with an object filled from the current
 * settings.
 */
#include "options/ini_writer.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/number_text.h"
#include "options/option_values.h"
#include "options/receive_options.h"
#include "options/render_options.h"

namespace corvel {
namespace {

// The values of one key, a line for each.
using Values = std::vector<std::string>;

// Six digits where they read back to the same single, more where they do not.
std::string float_text(float value) {
    // Nine significant digits identify any single, so the loop ends there at the latest, even for
    // a NaN, which never equals itself. 0.1 needs only the first pass, while 16777216 needs eight
    // digits, because six read back as 16777200.
    for (int digits = 6;; ++digits) {
        std::string text = String_Printf("%.*g", digits, value);
        if (digits == 9 || static_cast<float>(C_Strtod(text.c_str())) == value) return text;
    }
}

// The reader knows no escapes, so a name that holds both kinds of quote has to go without.
std::string quoted_path(const std::string& path) {
    for (const char quote : {'"', '\''}) {
        // Takes the first kind of quote that the path does not contain, so a path with an
        // apostrophe gets double quotes.
        if (path.find(quote) == std::string::npos) return quote + path + quote;
    }
    return path;
}

template <typename T, typename ToText>
Values value_if_present(const std::optional<T>& value, ToText to_text) {
    return value ? Values{to_text(*value)} : Values{};
}

Values letter_value(const KYTMSObject& object, FourCC code) {
    const auto letter = static_cast<char>(KYTMSObject_GetInt(object, code).value_or(0));
    // A blank letter counts as no value, so no line is written for it.
    return Is_Blank(letter) ? Values{} : Values{std::string(1, letter)};
}

Values output_type_value(const KYTMSObject& object, FourCC code) {
    Values values = letter_value(object, code);
    const std::optional<int> quality = KYTMSObject_GetInt(object, "OFCo");
    // Only type "j" carries the quality: 85 gives "j85". Comparing the whole list also keeps
    // front() from being called on an empty one.
    if (quality && values == Values{"j"}) values.front() += std::to_string(*quality);
    return values;
}

Values grid_size_value(const KYTMSObject& object) {
    // The columns decide whether there is a value at all, and missing rows count as 0. Sizes of 20
    // and 30 give "20.30".
    return value_if_present(KYTMSObject_GetInt(object, "HGSX"), [&](int columns) {
        return String_Printf("%d.%d", columns, KYTMSObject_GetInt(object, "HGSY").value_or(0));
    });
}

Values path_values(const KYTMSObject& object, FourCC code) {
    Values paths = KYTMSObject_GetStrings(object, code);
    // Each path becomes a line of its own under the same key, so it is quoted separately.
    for (std::string& path : paths) path = quoted_path(path);
    return paths;
}

Values declaration_values(const KYTMSObject& object) {
    Values values;
    for (const OptionDeclaration& declaration : Numeric_Declarations(object)) {
        // The value itself contains a '=', which reads back correctly because the reader splits a
        // line only at the first one. The number is narrowed to a single before it is written.
        values.push_back(declaration.name + "=" + float_text(static_cast<float>(declaration.value)));
    }
    return values;
}

Values shellout_value(const IniOptionRow& row, const KYTMSObject& object) {
    // The command and its return action have separate rows but sit in one nested object, so both
    // rows come here and take different fields from it.
    const auto* shellout = KYTMSObject_Get<KYTMSObject>(object, row.code);
    if (!shellout) return {};
    if (row.type == OptionType::ReturnAction) return letter_value(*shellout, "RAct");
    // The command is written just as it is, without the quotes that paths get.
    return value_if_present(KYTMSObject_GetString(*shellout, "ComS"), std::identity{});
}

Values values_of(const IniOptionRow& row, const KYTMSObject& object) {
    switch (row.type) {
        case OptionType::Bool:
            return value_if_present(KYTMSObject_GetBool(object, row.code), [](bool on) { return on ? "On" : "Off"; });
        case OptionType::Int:
            return value_if_present(KYTMSObject_GetInt(object, row.code), [](int n) { return std::to_string(n); });
        case OptionType::Float: return value_if_present(KYTMSObject_GetFloat(object, row.code), float_text);
        case OptionType::File: return value_if_present(KYTMSObject_GetString(object, row.code), quoted_path);
        case OptionType::Letter:
        case OptionType::HistogramType: return letter_value(object, row.code);
        case OptionType::OutputType: return output_type_value(object, row.code);
        case OptionType::GridSize: return grid_size_value(object);
        case OptionType::LibraryPath: return path_values(object, row.code);
        case OptionType::Declaration: return declaration_values(object);
        case OptionType::Command:
        case OptionType::ReturnAction: return shellout_value(row, object);
        case OptionType::IncludeIni: return {};  // what those files held is in the object already
        case OptionType::None:
        case OptionType::DisplayMode:
        case OptionType::AbortCount: break;
    }
    // Reached only by the types that break out of the switch, which have no INI form here.
    Report_Warning(0, "Ignoring unknown INI option in Write_INI.");
    return {};
}

}  // namespace

void Write_INI(const IniOptionRow& row, const KYTMSObject& object, OutputFileStream& stream) {
    for (const std::string& value : values_of(row, object)) {
        // What follows a line end in a file name would be read back as an option of its own, perhaps a command.
        if (value.find_first_of("\r\n") != std::string::npos) {
            // Only this value is dropped; others of the same key are still written.
            Report_Warning(0, "%s is left out of the INI file because its value holds a line end.", row.key);
        } else {
            FileStream_Printf(stream, "%s=%s\n", row.key, value.c_str());
        }
    }
}

KYTMSResult Write_Ini_File(const std::string& name, const KYTMSObject& object) {
    const OutputStreamPtr file = New_Output_Stream(name, FileKind::INI);
    if (!file) return KYTMSResult::CannotOpen;
    for (const IniOptionRow& row : Option_Table()) {
        const bool second_spelling = std::string_view(row.key) == "Bits_Per_Colour";
        // The option has two spellings in the table, and writing both would set it twice.
        if (!second_spelling) Write_INI(row, object, *file);
    }
    // Buffered output may fail only when it is flushed, so the result of closing decides whether
    // the file counts as written.
    return FileStream_Close(*file) ? KYTMSResult::Ok : KYTMSResult::CannotOpen;
}

void Process_Create_Ini() {
    // The setting is either a truth word or a file name. Empty or false means no file, true means
    // a name made from the scene's, and anything else is itself the name.
    const std::optional<bool> truth = Whole_Truth_Word(options.create_ini);
    if (options.create_ini.empty() || truth == false) return;
    Status_Printf("\nWriting INI file...");

    // Tests whether there was a truth word, not whether it was true; false has already returned
    // above.
    const std::string name = truth ? options.scene_base_name + ".ini" : options.create_ini;
    KYTMSObject object = KYTMSObject_New(options_class);
    Fill_RenderOptions(object);
    if (Write_Ini_File(name, object) != KYTMSResult::Ok) {
        // A failure gives only a warning, so the run goes on without the file.
        Report_Warning(0, "Error opening .INI output file '%s' - no file written.", name.c_str());
    }
}

}  // namespace corvel
