/*
 * Feeds the parsers from a stack of inputs: the scene, include files and macro bodies. Scan_Token
 * reads a lexeme, interns it if it is a word and resolves it through the symbol tables, then
 * carries out directives and macro calls until an ordinary token is current. Entering an input
 * suspends the present one and opens a symbol level; leaving it undoes both. The state is shared
 * by all functions here, from Open_Scene_Source, which must come first, to Close_Scene_Source,
 * which drops the texts that tokens and names point into.
 */
#include "language/tokenizer.h"

#include <algorithm>

#include "base/charset.h"
#include "base/cooperate.h"
#include "base/engine_stage.h"
#include "base/file_location.h"
#include "language/conditionals.h"
#include "language/directives.h"
#include "language/lexer.h"
#include "language/macros.h"
#include "language/parsing.h"
#include "options/render_options.h"

namespace corvel {
namespace {

constexpr int deepest_include = 31;
constexpr std::uint64_t tokens_per_dot = 1001;
constexpr int first_dot_column = 10;
constexpr int last_dot_column = 78;

// A file or a macro body being read.
struct InputFile {
    Cursor cursor;
    // Counts up with each input entered and is not reused; the scene itself has 0.
    std::uint64_t serial = 0;
    const char* closing_hash = nullptr;  // of a macro body: just after the '#' of its #end
};

struct Tokenizer {
    // Names, macros and tokens point into these texts, so all of them stay until the parse ends.
    Array<Owned<SourceText>> sources;
    // Finds a text again by name without owning it. Forgetting an entry therefore only causes the
    // next include to load the file anew.
    HashMap<std::string, const SourceText*> include_files;

    InputFile input;
    Array<InputFile> suspended;
    std::uint64_t inputs_opened = 0;
    // Macro bodies add no entry and so use the version of the file whose entry is last.
    Array<int> edition_versions;  // by include depth
    bool at_end = false;

    Identifier identifier;
    ElementUse element_use = ElementUse::Value;

    std::uint64_t tokens_read = 0;
    std::uint64_t next_dot = tokens_per_dot;
    int dot_column = first_dot_column;
};

Tokenizer state;

const SourceText* keep(Owned<SourceText> source) {
    return source ? state.sources.emplace_back(std::move(source)).get() : nullptr;
}

const SourceText* find_include_file(std::string name) {
    // Done before the lookup, so that both spellings of a path share one entry.
    if (path_separator == '/') std::ranges::replace(name, '\\', '/');
    const SourceText*& source = state.include_files[name];
    // A failed load leaves the entry null, so the next request tries again.
    if (!source) source = keep(Load_Source_Text(name, FileKind::Include));
    return source;
}

// Whatever bytes above 127 begin the scene are taken for the byte-order mark of UTF-8.
void skip_byte_order_mark(Cursor& cursor) {
    for (; static_cast<unsigned char>(*cursor.at) > 127; ++cursor.at) charset = Charset::Utf8;
}

void enter(const Cursor& start, const char* closing_hash) {
    Push_Symbol_Table();
    // The symbol level and the suspended input are pushed together; Leave_Input removes them as a
    // pair.
    state.suspended.push_back(state.input);
    state.input = {start, ++state.inputs_opened, closing_hash};
}

void show_progress() {
    // A single count can pass several thresholds, and each gets its dot.
    for (; state.next_dot <= state.tokens_read; state.next_dot += tokens_per_dot) {
        Engine_Cooperate();
        Check_User_Abort();
        Status_Printf(".");
        // The column starts at 10, so the first line holds 69 dots; later lines start at 0 and
        // hold 79.
        if (++state.dot_column > last_dot_column) {
            state.dot_column = 0;
            Status_Printf("\n");
        }
    }
}

void set_word(TokenId word) {
    current_token.id = Token_Category(word);
    current_token.word_id = word;
}

// The ends of include files and macro bodies are passed even while directives are held back.
void read_lexeme() {
    for (;;) {
        Scan_Lexeme(state.input.cursor, current_token);
        Count_Tokens(1);
        if (current_token.id == TokenId::Hash) {
            // Only the '#' that ends exactly at the closing mark, with the macro call innermost,
            // finishes the body. Any other '#' is returned as a token. After leaving, the loop
            // goes on in the input that made the call.
            if (state.input.cursor.at != state.input.closing_hash || !Innermost_Is_Macro_Call()) return;
            Leave_Macro();
        } else if (current_token.id != TokenId::EndOfFile || !Leave_Ended_File()) {
            return;
        }
    }
}

// Says whether the token is a word that is not reserved.
bool read_unresolved() {
    read_lexeme();
    if (current_token.id != TokenId::UndeclaredIdentifier) return false;
    Name& name = Intern_Name(current_token.text);
    // Set for reserved words too, before the return value tells them apart.
    state.identifier.name = &name;
    set_word(name.word);
    return name.word == TokenId::UndeclaredIdentifier;
}

bool subscript_follows(const Value& value) {
    if (value.kind() != TokenId::ArrayIdentifier) return false;
    // The look ahead moves a copy of the cursor, so the current token and the input stay
    // untouched.
    Cursor ahead = state.input.cursor;
    Skip_White_Space(ahead);
    return *ahead.at == '[';
}

// The subscripts are tokens themselves, so the identifier is made current again after them.
void resolve_element(Name& name, const Binding& binding) {
    // Built in a local variable, because identifiers inside the subscripts overwrite the shared
    // one, as in a[b[1]].
    Identifier identifier{&name, binding.level, binding.slot};
    // The caller's use is saved before the switch: it applies to the element finally reached,
    // while subscripts need values.
    const ElementUse use = state.element_use;
    const auto within_subscripts = Use_Elements_As(ElementUse::Value);
    do {
        identifier.subscripted = Read_Subscripts(identifier.subscripted.value().as<TokenId::ArrayIdentifier>(), use);
    } while (subscript_follows(identifier.subscripted.value()));
    state.identifier = std::move(identifier);
    current_token.text = name.text;
}

}  // namespace

void Open_Scene_Source() {
    engine_stage = STAGE_PARSER_INIT;
    const SourceText* scene =
        keep(options.from_stdin ? Load_Standard_Input() : Load_Source_Text(options.input_file_name, FileKind::Scene));
    if (!scene) Report_Error("Cannot open input file.");
    if (!options.from_stdin) options.input_file_name = scene->name;

    state.input.cursor = Start_Of(*scene);
    state.edition_versions.push_back(0);
    // The default must be set before the check for a byte-order mark, which may change it to
    // UTF-8.
    charset = Charset::Ascii;
    skip_byte_order_mark(state.input.cursor);
}

void Close_Scene_Source() {
    current_token = Token{};
    state = Tokenizer{};
}

Cursor& Input_Cursor() {
    return state.input.cursor;
}

std::uint64_t Input_Serial() {
    return state.input.serial;
}

void Enter_Include_File(const std::string& name, const char* role) {
    // The scene is depth 0, so 31 include files can be open inside one another.
    if (Include_Depth() == deepest_include) Report_Error("Too many nested include files.");
    const SourceText* source = find_include_file(name);
    if (!source) {
        engine_stage = STAGE_INCLUDE_OPEN;
        Report_Error("Cannot open %s %s.", role, name.c_str());
    }
    enter(Start_Of(*source), nullptr);
    // An include file starts at 0 and does not inherit the version of the file that includes it.
    state.edition_versions.push_back(0);
}

void Enter_Macro_Body(const Cursor& body, const char* closing_hash) {
    enter(body, closing_hash);
}

bool Reading_Macro_Body() {
    return state.input.closing_hash != nullptr;
}

void Leave_Input() {
    // Has to be asked while the ended input is still in place, since the next lines replace it.
    if (!Reading_Macro_Body()) state.edition_versions.pop_back();
    Pop_Symbol_Table();
    state.input = state.suspended.back();
    state.suspended.pop_back();
}

bool Leave_Ended_File() {
    const bool is_scene = state.suspended.empty();
    // A macro body normally ends at its closing '#', so reaching the end of the text in one means
    // that its #end is missing.
    if (Reading_Macro_Body() || (is_scene && Condition_Depth() > 0)) {
        Report_Error("End of file reached but #end expected.");
    }
    if (!is_scene) {
        Leave_Input();
    } else if (!std::exchange(state.at_end, true)) {
        Status_Printf("\n");
    }
    return !is_scene;
}

void Forget_Include_Files() {
    state.include_files.clear();
}

int Include_Depth() {
    return static_cast<int>(state.edition_versions.size()) - 1;
}

void Set_Edition_Version(int include_depth, int version) {
    // A depth whose file has already been left is ignored.
    if (include_depth <= Include_Depth()) state.edition_versions[include_depth] = version;
}

void Require_Edition_Version(int minimum) {
    if (state.edition_versions.back() < minimum) {
        Report_Error("This feature requies #version unofficial binovue %1.1f", minimum * 0.01);
    }
}

void Count_Tokens(std::uint64_t count) {
    state.tokens_read += count;
    if (state.tokens_read >= state.next_dot) [[unlikely]] {
        show_progress();
    }
}

std::uint64_t Tokens_Read() {
    return state.tokens_read;
}

void Scan_Token() {
    for (;;) {
        // A token comes back here if it is a '#' or macro name read while directives were held
        // back. It keeps its resolution and is only considered again.
        if (current_token.pushed_back) {
            current_token.pushed_back = false;
        } else if (read_unresolved()) {
            Resolve_Identifier();
        }

        const TokenId id = current_token.id;
        // While directives are held back, both kinds are handed to the caller as they are.
        if ((id != TokenId::Hash && id != TokenId::MacroIdentifier) || !Directives_Enabled()) return;

        // Either may read one token too many and push it back; that token is then the next to consider.
        Check_Stack_Room();
        const auto within_directive = Use_Elements_As(ElementUse::Value);
        if (id == TokenId::Hash) {
            Process_Directive();
        } else {
            Invoke_Macro();
        }
    }
}

const Token& Next_Unresolved_Token() {
    // Reserved words get their ids, but bindings are not looked up; Resolve_Identifier can do that
    // afterwards.
    read_unresolved();
    return current_token;
}

std::optional<ExprValue> Accept_Plain_Vector() {
    const std::optional<PlainVector> vector = Scan_Plain_Vector(state.input.cursor);
    if (!vector) return std::nullopt;
    // The vector bypasses read_lexeme, so its tokens are counted here to keep the total and the
    // dots right.
    Count_Tokens(vector->token_count);
    return vector->value;
}

const Identifier& Current_Identifier() {
    return state.identifier;
}

void Resolve_Identifier() {
    Identifier& identifier = state.identifier;
    // An element left from the previous identifier must not carry over to this one.
    if (identifier.subscripted) identifier.subscripted = {};
    const Binding* const binding = identifier.name->visible();
    if (!binding) return set_word(TokenId::UndeclaredIdentifier);

    identifier.level = binding->level;
    // This may read many tokens, so the token's data and kind are set only afterwards.
    if (subscript_follows(binding->slot.value())) resolve_element(*identifier.name, *binding);

    const Slot& slot = identifier.slot();
    current_token.data = slot.value();
    if (current_token.data.is_set()) return set_word(current_token.data.kind());
    // An element without a value is an error where a value is wanted; for other uses the token
    // takes the kind that the array's elements share.
    if (state.element_use == ElementUse::Value) Report_Error("Attempt to access uninitialized array element.");
    set_word(slot.kind());
}

ScopedValue<ElementUse> Use_Elements_As(ElementUse use) {
    return {state.element_use, use};
}

}  // namespace corvel
