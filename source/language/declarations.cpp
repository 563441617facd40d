/*
 * Binds names to values. Parse_Declaration resolves the target, reads the value and only then
 * stores it, looking the target up again because directives met inside the value may have changed
 * the symbols in between. One reader, steered by a ValueContext, also serves macro arguments and
 * array initialisers; it tries numeric expressions, then lone identifiers, strings and declared
 * records. After the store, a name that was already looked at is resolved again, so that it shows
 * the new value.
 */
#include "language/declarations.h"

#include "language/arrays.h"
#include "language/conditionals.h"
#include "language/declared_records.h"
#include "language/parsing.h"
#include "language/tokenizer.h"

namespace corvel {
namespace {

// Steers the shared reader. The default of condition_depth runs when a context is built, so a
// context has to be created before its value is read.
struct ValueContext {
    enum class Use { Declaration, MacroArgument, Initialiser };

    Use use = Use::Declaration;
    std::string_view name{};  // being declared
    int caller_level = 0;     // identifiers up to this level are passed by reference
    std::size_t condition_depth = Condition_Depth();
};
using Use = ValueContext::Use;

// A new value, or the slot of the identifier that stood there.
struct DeclaredValue {
    // At most one of the two is set; neither is when no value was found.
    Value value{};
    Slot reference{};
};

bool is_function(TokenId kind) {
    return kind == TokenId::FunctionIdentifier || kind == TokenId::VectorFunctionIdentifier;
}

// Macros and files have names too, but cannot be assigned or passed.
bool is_value_kind(TokenId kind) {
    return Is_Declared_Kind(kind) && kind != TokenId::MacroIdentifier && kind != TokenId::FileIdentifier;
}

// With caller_level 2, an identifier of level 2 gives its slot, so that assigning to the macro
// parameter reaches the original, while one of level 3 is copied. A token whose id is
// FunctionIdentifier is copied at any level.
DeclaredValue current_identifier(const ValueContext& context) {
    const Identifier& identifier = Current_Identifier();
    if (identifier.level <= context.caller_level && current_token.id != TokenId::FunctionIdentifier) {
        return {.reference = identifier.slot()};
    }
    return {Copy_Identifier_Data(current_token.data)};
}

// The identifier is taken before looking ahead, which may end the macro or include file that owns it.
DeclaredValue read_expression(const ValueContext& context) {
    // The copy counts only if the expression reader reports that the identifier stood alone; when
    // an operator, a period or a call follows, the computed number replaces it.
    DeclaredValue identifier = is_value_kind(Peek_Word()) ? current_identifier(context) : DeclaredValue{};
    const std::optional<ExprValue> value = Read_Expression_Or_Identifier();
    return value ? DeclaredValue{Numeric_Value(*value)} : std::move(identifier);
}

DeclaredValue read_expression_or_colour(const ValueContext& context) {
    const TokenId id = Peek_Token().id;
    // Before 3.5 a colour identifier is handed to the colour reader; from 3.5 on it is an ordinary
    // operand of an expression. The colour keywords go to Read_Colour in either case.
    const bool is_colour = id == TokenId::ColourIdentifier ? language_version < 350 : Starts_Colour(id);
    return is_colour ? DeclaredValue{Value::of<TokenId::ColourIdentifier>(Read_Colour())} : read_expression(context);
}

DeclaredValue read_numeric(const ValueContext& context) {
    if (context.use != Use::Declaration) return read_expression_or_colour(context);

    // Where the semicolon may be left out, the next directive ends the value, and must find it stored.
    const auto directives = language_version < 350 ? Hold_Directives(context.condition_depth) : Enable_Directives();
    // The setting above lasts until the function returns, so it covers both the look-ahead that
    // ends the value and the search for the semicolon.
    DeclaredValue value = read_expression_or_colour(context);
    Check_Declare_Semicolon(Semicolon::Required);
    return value;
}

// The order of the tests matters. Numeric identifiers, functions and splines count as starting an
// expression and are taken first, so the second test sees only the remaining kinds. An undeclared
// name has to be told apart before the errors below, as everything else goes to the record reader.
DeclaredValue parse_declared_value(const ValueContext& context) {
    Check_Stack_Room();
    const auto enabled = Enable_Directives();
    const TokenId id = Peek_Token().id;
    if (Starts_Expression(id)) return read_numeric(context);
    if (is_value_kind(id)) {
        Next_Token();
        return current_identifier(context);
    }
    if (Starts_String(id)) return {String_Value(Read_String_Expression())};
    if (id != TokenId::UndeclaredIdentifier) return {Read_Declared_Record(context.name, context.condition_depth)};

    if (context.use != Use::MacroArgument) Report_Error("Cannot assign uninitialized identifier.");
    Report_Error("Cannot pass uninitialized identifier as macro parameter.\nInitialize identifier first.");
}

// Takes one of three shapes: an array element has a slot but no scope, an existing name has both,
// and a new name has a scope but an empty slot.
struct Target {
    Name* name = nullptr;
    Scope scope;  // where the name is bound, or is going to be
    Slot slot{};  // empty for a new identifier
    bool subscripted = false;
};

// An empty array element is a valid target although it has no declared kind yet. A function is
// refused only while it holds data.
void check_target(const Token& token) {
    const TokenId kind = token.word_id;
    if (!is_value_kind(kind) && kind != TokenId::UndeclaredIdentifier && kind != TokenId::EmptyArray) {
        Report_Expected_Token(TokenId::UndeclaredIdentifier);
    }
    if (is_function(kind) && token.data.is_set()) {
        Report_Error("Redeclaring functions is not allowed - #undef the function first!");
    }
}

Target read_target(bool local) {
    const auto use = Use_Elements_As(ElementUse::Target);
    check_target(Next_Token());

    const Identifier& identifier = Current_Identifier();
    if (identifier.subscripted) return {identifier.name, {}, identifier.subscripted, true};
    // A #local at level 3 whose name is bound only at level 1 makes a new name at level 3, hiding
    // the outer one. A #declare in the same place assigns to the one at level 1.
    const bool is_new =
        current_token.id == TokenId::UndeclaredIdentifier || (local && identifier.level != Current_Level());
    if (is_new) return {identifier.name, Scope_At(local ? Current_Level() : global_level)};
    return {identifier.name, Scope_At(identifier.level), identifier.slot()};
}

Target read_left_side(bool local) {
    // Held only for the name and the '='; the hold ends on return, so the value itself may contain
    // directives.
    const auto hold = Hold_Directives();
    Target target = read_target(local);
    Expect(TokenId::Equals);
    return target;
}

// Reading the value may have removed or replaced the target, or ended its scope.
void store(const Target& target, bool local, Value value) {
    // An element, or a name whose scope has ended, can be reached only through the slot kept
    // earlier. A new name whose scope has ended has no slot, and its value is dropped.
    if (target.subscripted || !Is_Open(target.scope)) {
        if (target.slot) target.slot.assign(std::move(value));
    } else if (const Binding* const binding = target.name->at_level(target.scope.level)) {
        binding->slot.assign(std::move(value));
    } else {
        // Reached for a new name and for one that was undefined while its value was read. Without
        // #local the name is added at the global level, even if it was bound at a higher one
        // before.
        Add_Symbol(local ? target.scope.level : global_level, *target.name, Slot(std::move(value)));
    }
}

// The token that ended the value may be the very name that has just been given it.
void refresh_look_ahead(const Name& name) {
    const TokenId kind = current_token.word_id;
    // Only a pushed-back name can be stale; array elements are left alone by the next test.
    if (!current_token.pushed_back || (kind != TokenId::UndeclaredIdentifier && !Is_Declared_Kind(kind))) return;
    if (Current_Identifier().name != &name || Current_Identifier().subscripted) return;
    Next_Token();
    Resolve_Identifier();
    Push_Back_Token();
}

}  // namespace

void Parse_Declaration(DeclarationForm form) {
    if (form == DeclarationForm::WithoutHash && language_version >= 350) {
        Report_Warning(0,
                       "'declare' should be changed to '#declare'.\n"
                       "Future versions may not support 'declare' and may require '#declare'.");
    }
    const bool local = form == DeclarationForm::Local;
    // Has to come before the context is built, since the context takes its name from the target.
    const Target target = read_left_side(local);

    const ValueContext context{.name = target.name->text};
    Value value = parse_declared_value(context).value;
    if (!value.is_set()) Report_Expected_Text("RValue to declare");
    store(target, local, std::move(value));

    const auto hold = Hold_Directives(context.condition_depth);
    refresh_look_ahead(*target.name);
    // A numeric value has already looked for its semicolon in read_numeric; this takes the
    // optional one after other kinds.
    if (form != DeclarationForm::WithoutHash) Accept(TokenId::Semicolon);
}

Slot Read_Macro_Argument(int caller_level) {
    DeclaredValue argument = parse_declared_value({.use = Use::MacroArgument, .caller_level = caller_level});
    return argument.value.is_set() ? Slot(std::move(argument.value)) : std::move(argument.reference);
}

Value Read_Array_Initialiser() {
    return parse_declared_value({.use = Use::Initialiser}).value;
}

// At version 3.5 a missing semicolon is an error if Required and a warning if Advised; at 3.1 both
// draw the warning, and at 3.0 neither does.
void Check_Declare_Semicolon(Semicolon need) {
    if (Accept(TokenId::Semicolon)) return;
    if (need == Semicolon::Required && language_version >= 350) {
        Report_Error(
            "All #declares of float, vector, and color require semi-colon ';' at end if the\n"
            "language version is set to 3.5 or higher.\n"
            "Either add the semi-colon or set the language version to 3.1 or lower.");
    }
    if (language_version >= 310) {
        Report_Warning(0, "All #version and #declares of float, vector, and color require semi-colon ';' at end.");
    }
}

// Array elements can be assigned in place through a subscripted target, so an array needs a copy
// of its own.
Value Copy_Identifier_Data(const Value& value) {
    if (value.kind() != TokenId::ArrayIdentifier) return value;
    return Value::of<TokenId::ArrayIdentifier>(value.as<TokenId::ArrayIdentifier>()->copy());
}

// A lone 2 becomes a float, <1, 2> a UV vector and <1, 2, 3> a vector; five terms end in the
// default case as a colour.
Value Numeric_Value(const ExprValue& value) {
    const auto& terms = value.terms;
    switch (value.count) {
        case 1: return Value::of<TokenId::FloatIdentifier>(terms[0]);
        case 2: return Value::of<TokenId::UvVectorIdentifier>({terms[0], terms[1]});
        case 3: return Value::of<TokenId::VectorIdentifier>({terms[0], terms[1], terms[2]});
        case 4: return Value::of<TokenId::Vector4Identifier>({terms[0], terms[1], terms[2], terms[3]});
        default: return Value::of<TokenId::ColourIdentifier>(To_Colour(value));
    }
}

Value String_Value(std::u16string text) {
    return Value::of<TokenId::StringIdentifier>(Make_Shared<std::u16string>("UCS2 String", std::move(text)));
}

}  // namespace corvel
