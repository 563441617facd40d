/*
 * Defines macros by remembering where their body lies in the source text, and calls them by taking
 * the input there and back. A definition reads the names, copies the cursor, skips the body and
 * files the record as a global symbol. A call reads its arguments from the caller's text, then
 * enters the body and binds them to the parameters.
 */
#include "language/macros.h"

#include "language/conditionals.h"
#include "language/declarations.h"
#include "language/parsing.h"
#include "language/tokenizer.h"

namespace corvel {
namespace {

constexpr std::size_t most_parameters = 55;

void require_macro_support() {
    if (language_version >= 310) return;
    Report_Error("Macros require #version 3.1 or later but #version %x.%02d is set.",
                 static_cast<unsigned>(language_version / 100), language_version % 100);
}

Name& read_macro_name() {
    const auto hold = Hold_Directives();
    const TokenId kind = Next_Word();
    // The name of a known macro passes too, so a macro can be defined again; a name declared as
    // anything else is fatal.
    if (kind != TokenId::UndeclaredIdentifier && kind != TokenId::MacroIdentifier) {
        Report_Expected_Token(TokenId::UndeclaredIdentifier);
    }
    return *Current_Identifier().name;
}

// What the names of the parameters mean outside the macro is of no concern.
TokenId read_header_token(const Name& macro_name) {
    const TokenId id = Next_Unresolved_Token().id;
    if (id == TokenId::UndeclaredIdentifier && Current_Identifier().name == &macro_name) {
        Report_Error("Can't invoke a macro while declaring its parameters");
    }
    return id;
}

Array<Name*> read_parameter_names(const Name& macro_name) {
    if (read_header_token(macro_name) != TokenId::LeftParen) Report_Expected_Text("identifier or expression.");

    Array<Name*> names;
    // Commas are optional: "(Size Count, Step)" gives three names and "(Size,)" gives one. A
    // leading comma or two in a row is fatal.
    for (TokenId id = read_header_token(macro_name); id != TokenId::RightParen;) {
        if (id != TokenId::UndeclaredIdentifier) Report_Expected_Text("identifier or expression.");
        if (names.size() == most_parameters) Report_Error("Too many parameters");
        names.push_back(Current_Identifier().name);

        id = read_header_token(macro_name);
        if (id == TokenId::Comma) id = read_header_token(macro_name);
    }
    return names;
}

Array<Slot> read_arguments(std::size_t count) {
    const auto enabled = Enable_Directives();
    const int caller_level = Current_Level();
    Array<Slot> arguments;
    arguments.reserve(count);

    Expect(TokenId::LeftParen);
    while (arguments.size() < count) {
        Slot argument = Read_Macro_Argument(caller_level);
        if (!argument) Report_Error("Expected %zu parameters but only %zu found.", count, arguments.size());
        arguments.push_back(std::move(argument));
        Skip_Optional_Comma();
    }
    // The loop stops at the declared count, so a surplus argument fails here.
    Expect(TokenId::RightParen);
    return arguments;
}

}  // namespace

void Define_Macro() {
    require_macro_support();
    Name& name = read_macro_name();
    const auto macro = Make_Shared<Macro>("macro");
    macro->parameters = read_parameter_names(name);
    // Taken before the skip, while the input still stands at the start of the body. The copy
    // points into the source text, which must outlive the macro.
    macro->body = Input_Cursor();
    macro->closing_hash = Skip_Macro_Body();
    Add_Symbol(global_level, name, Slot(Value::of<TokenId::MacroIdentifier>(macro)));
}

void Invoke_Macro() {
    require_macro_support();
    // A handle of its own, because reading the arguments replaces the current token.
    const Shared<Macro> macro = current_token.data.as<TokenId::MacroIdentifier>();
    Array<Slot> arguments = read_arguments(macro->parameters.size());

    Push_Macro_Call();
    Enter_Macro_Body(macro->body, macro->closing_hash);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        // The level is asked for after the call is pushed; the arguments themselves were read with
        // the caller's level.
        Add_Symbol(Current_Level(), *macro->parameters[index], std::move(arguments[index]));
    }
}

void Leave_Macro() {
    require_macro_support();
    Leave_Input();
    Pop_Macro_Call();
}

}  // namespace corvel
