/*
 * Carries out the directive that follows a '#'. The word is read with directives held back and
 * offered first to the conditionals; if they do not take it, a switch hands it to the declaration,
 * macro, include or file code, or to the handlers here for #undef, #version and messages. A word
 * that is no directive is pushed back for the caller to read as ordinary input.
 */
#include "language/directives.h"

#include <string>

#include "base/text.h"
#include "language/conditionals.h"
#include "language/declarations.h"
#include "language/lexer.h"
#include "language/macros.h"
#include "language/parsing.h"
#include "language/statements/defaults.h"
#include "language/tokenizer.h"
#include "language/user_files.h"
#include "math/numeric.h"

namespace corvel {
namespace {

constexpr const char* edition_name = "binovue";
constexpr int newest_edition_version = 20;

TokenId read_directive_word() {
    // The hold ends on return, so the arguments of the directive are read under the setting that
    // was in force before.
    const auto hold = Hold_Directives();
    return Next_Word();
}

// A message of 160 characters is kept whole; one of 161 is cut to its first 124 and, with the
// dots, comes to 127.
std::string read_message() {
    constexpr std::size_t longest = 160;
    constexpr std::size_t kept_when_cut = 124;
    const std::string text = Read_C_String();
    return text.size() > longest ? text.substr(0, kept_when_cut) + "..." : text;
}

void undefine() {
    const auto hold = Hold_Directives();
    // Lets an array element be named as something to change rather than to read; it has to be in
    // force before the name is read.
    const auto use = Use_Elements_As(ElementUse::Target);
    const TokenId kind = Next_Word();
    if (kind == TokenId::UndeclaredIdentifier) return Report_Warning(0, "Attempt to undef unknown identifier");

    const Identifier& identifier = Current_Identifier();
    // Tested before the kind, so that an empty element gets its own message rather than the
    // general one.
    if (identifier.subscripted && !identifier.subscripted.value().is_set()) Report_Error("Invalid array element!");
    if (!Is_Declared_Kind(kind)) Report_Expected_Token(TokenId::UndeclaredIdentifier);

    // Undefining an element empties it and leaves the array declared. It is tested first, since
    // Remove_Symbol would take away the whole name.
    if (identifier.subscripted) {
        identifier.subscripted.assign({});
    } else if (kind == TokenId::FileIdentifier) {
        Close_User_File(*Token_Value<TokenId::FileIdentifier>());
    } else {
        Remove_Symbol(identifier.level, *identifier.name);
    }
}

int in_hundredths(double version) {
    // The added half makes the cut to a whole number round positive versions: 0.29 * 100 may come
    // to just under 29, and would otherwise give 28.
    return Saturate_To_Int(version * 100.0 + 0.5);
}

int read_edition_version() {
    if (!Equal_Ignoring_Case(Next_Token().text, "unofficial"))
        Report_Error("Must be version number or 'unofficial'.\n");
    if (!Equal_Ignoring_Case(Next_Token().text, edition_name)) {
        Report_Error("This file was designed for (unofficial) %s.  You are using %s instead.\n",
                     std::string(current_token.text).c_str(), edition_name);
    }

    // A version of 0.2 comes to 20 and passes silently; 0.1 draws the warning, and 0.21 stops the
    // parse.
    const int version = in_hundredths(Read_Float());
    if (version < newest_edition_version) {
        Report_Warning(0,
                       "This file was designed for (unofficial) %s version %g.\n"
                       "You are using version %g. Some features may have changed.\n",
                       edition_name, version * 0.01, newest_edition_version * 0.01);
    } else if (version > newest_edition_version) {
        Report_Error(
            "Version not supported.\n  This file was designed for (unofficial) %s version %g.\n"
            "  You are using version %g.\n",
            edition_name, version * 0.01, newest_edition_version * 0.01);
    }
    return version;
}

}  // namespace

void Process_Directive() {
    const TokenId word = read_directive_word();
    // Conditionals come first; once they have dealt with the word, nothing below may act on it
    // again.
    if (Process_Conditional(word)) return;

    switch (word) {
        case TokenId::Declare: return Parse_Declaration(DeclarationForm::Global);
        case TokenId::Local: return Parse_Declaration(DeclarationForm::Local);
        case TokenId::Undef: return undefine();
        case TokenId::Default: return Parse_Default_Statement();
        case TokenId::Include: return Open_Include_File();
        case TokenId::Macro: return Define_Macro();
        case TokenId::Version: return Process_Version_Directive();
        case TokenId::Fopen: return Process_Fopen();
        case TokenId::Fclose: return Process_Fclose();
        case TokenId::Read: return Process_Read();
        case TokenId::Write: return Process_Write();
        case TokenId::Warning: return Report_Warning(0, "%s", read_message().c_str());
        case TokenId::Error:
            // Report_Error does not return, so this case cannot run on into the next.
            Report_Error("User message '%s'\nParsing stopped at user's request!", read_message().c_str());
        case TokenId::Render:
        case TokenId::Statistics: Warn_Of_Retired_Streams(); [[fallthrough]];
        case TokenId::Debug: return Report_Debug("%s", read_message().c_str());
        default:
            // A '#' before a float function is an error of its own; any other unknown token is
            // left for the caller.
            if (current_token.id == TokenId::FloatFunction) Report_Expected_Text("object or directive.");
            Push_Back_Token();
    }
}

void Open_Include_File() {
    Cursor& cursor = Input_Cursor();
    // Works on the raw input rather than on tokens, so that the end of the source is noticed
    // before the string reader starts.
    Skip_White_Space(cursor);
    if (cursor.at == cursor.source->end()) Report_Error("Expecting a string after INCLUDE.");
    Enter_Include_File(Read_C_String(Escapes::Keep), "include file");
}

void Process_Version_Directive() {
    // An absent number reads as -1.0, and -1.0 * 100 + 0.5 = -99.5 is cut to -99. Only results
    // above that count as a number.
    constexpr int no_number = -99;  // what the -1 below comes to

    // Looking for the end of the number may leave the file, and the includer's edition version is its own affair.
    const int include_depth = Include_Depth();
    const auto hold = Hold_Directives();
    if (const int version = in_hundredths(Read_Optional_Float(-1.0)); version > no_number) {
        language_version = version;
        // A plain number clears the edition version, while the other branch records one and sets
        // the language to its newest version.
        Set_Edition_Version(include_depth, 0);
    } else {
        Set_Edition_Version(include_depth, read_edition_version());
        language_version = newest_language_version;
    }

    // The new version is already in force here, so it decides whether a missing semicolon draws a
    // warning; Advised keeps it from being an error.
    Check_Declare_Semicolon(Semicolon::Advised);
    if (language_version > newest_language_version) {
        Report_Error("Your scene file requires Corvel version %g or later!\n", language_version * 0.01);
    }
}

void Warn_Of_Retired_Streams() {
    Report_Warning(0, "#render and #statistics streams are no longer available.\nRedirecting output to #debug stream.");
}

}  // namespace corvel
