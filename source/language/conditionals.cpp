/*
 * Runs the block directives during reading, by keeping a stack of frames and moving the input
 * cursor. Process_Conditional pushes a frame, reads its condition, and either lets the text after
 * it be read or passes over it with skip_to_boundary; #end then pops the frame or, for a loop,
 * returns to the condition. While a condition is being read its frame is undecided, so a directive
 * inside cannot act on it. Macro calls share the stack, so Push_Macro_Call and Pop_Macro_Call must
 * pair up in order with the blocks between them.
 */
#include "language/conditionals.h"

#include <bitset>
#include <cmath>
#include <tuple>

#include "language/directives.h"
#include "language/lexer.h"
#include "language/macros.h"
#include "language/parsing.h"
#include "language/tokenizer.h"
#include "math/numeric.h"

namespace corvel {
namespace {

constexpr std::size_t most_frames = 199;

struct ConditionFrame {
    enum class Kind {
        Undecided,  // its condition is being read, or its text passed over
        Loop,
        TrueBranch,
        ElseBranch,
        BeforeFirstCase,
        MatchedCase,
        MacroCall,
    };

    Kind kind = Kind::Undecided;
    double switch_value = 0.0;
    Cursor loop_condition;
    // Tells repeat_loop whether the #end lies in the input where the condition was read.
    std::uint64_t loop_input = 0;
};
using Kind = ConditionFrame::Kind;

// The directive at which passing over text stops.
struct Boundary {
    TokenId word = TokenId::End;  // End, Else, Case or Range
    const char* hash = nullptr;   // just after its '#'
    Cursor after;                 // just after its word
    std::uint64_t token_count = 0;
};

struct Conditionals {
    Array<ConditionFrame> frames;
    // By starting position: loops and macros pass over the same text again and again.
    HashMap<const char*, Boundary> boundaries;
};

Conditionals state;

[[noreturn]] void report_mismatch(TokenId word) {
    if (word == TokenId::Case || word == TokenId::Range) Report_Error("Mis-matched '#case' or '#range'.");
    Report_Error("Mis-matched '#%s'.", Keyword_Text(word));
}

void check_room_for_frame(std::size_t depth) {
    if (depth >= most_frames) Report_Error("Too many nested conditionals or macros.");
}

ConditionFrame& push_frame() {
    check_room_for_frame(state.frames.size());
    return state.frames.emplace_back();
}

ConditionFrame& innermost() {
    return state.frames.back();
}

// An empty stack counts as undecided, which the handlers of #else, #case and #end report as a
// mismatch.
Kind innermost_kind() {
    return state.frames.empty() ? Kind::Undecided : innermost().kind;
}

enum class AtFileEnd { GoOn, Fail };

// Reads on to the next directive of the innermost frame. Also says whether the result depends on the text alone.
std::pair<Boundary, bool> search_boundary(AtFileEnd at_file_end) {
    Boundary boundary;
    bool repeatable = true;
    std::size_t depth = 0;
    std::bitset<most_frames + 1> is_macro;

    for (bool after_hash = false;; after_hash = current_token.id == TokenId::Hash) {
        // Lexemes are scanned raw, so names in the passed text are not resolved and its directives
        // are not carried out.
        Scan_Lexeme(Input_Cursor(), current_token);
        ++boundary.token_count;
        if (current_token.id == TokenId::Hash) boundary.hash = Input_Cursor().at;
        if (current_token.id == TokenId::EndOfFile) {
            if (at_file_end == AtFileEnd::Fail) Report_Error("End of file reached but #end expected.");
            Leave_Ended_File();
            // What follows depends on the including file, so this search may end elsewhere next
            // time.
            repeatable = false;
        }
        if (!after_hash || current_token.id != TokenId::UndeclaredIdentifier) continue;

        switch (const TokenId word = Intern_Name(current_token.text).word) {
            case TokenId::If:
            case TokenId::Ifdef:
            case TokenId::Ifndef:
            case TokenId::While:
            case TokenId::Switch:
            case TokenId::Macro:
                check_room_for_frame(state.frames.size() + depth);
                // The check above keeps depth at 198 or less before the increment, so the index
                // fits the 200 bits.
                is_macro[++depth] = word == TokenId::Macro;
                break;
            case TokenId::Else:
            case TokenId::Case:
            case TokenId::Range:
            case TokenId::End:
                // Depth counts the nested blocks still open. In `#if (b) #else #end #else`, it
                // rises to 1, the first #else is passed, #end brings it back to 0, and the second
                // #else is the boundary.
                if (depth == 0) {
                    boundary.word = word;
                    boundary.after = Input_Cursor();
                    return {boundary, repeatable};
                }
                if (word == TokenId::End) {
                    --depth;
                } else if (is_macro[depth]) {
                    report_mismatch(word);
                }
                break;
            case TokenId::Render:
            case TokenId::Statistics:
                Warn_Of_Retired_Streams();
                // A remembered result would bypass the call above on the next pass.
                repeatable = false;
                break;
            default: break;
        }
    }
}

Boundary skip_to_boundary(AtFileEnd at_file_end = AtFileEnd::GoOn) {
    const char* const start = Input_Cursor().at;
    Boundary boundary;
    if (const auto known = state.boundaries.find(start); known != state.boundaries.end()) {
        boundary = known->second;
        // current_token is not updated on this path, so callers must go by the returned boundary.
        Input_Cursor() = boundary.after;
    } else {
        bool repeatable = false;
        std::tie(boundary, repeatable) = search_boundary(at_file_end);
        if (repeatable) state.boundaries.emplace(start, boundary);
    }
    // Counted on both paths, so remembered text adds as many tokens as scanned text.
    Count_Tokens(boundary.token_count);
    return boundary;
}

void skip_rest_of_frame() {
    while (skip_to_boundary().word != TokenId::End) {
    }
    state.frames.pop_back();
}

// Reads the innermost frame's condition. Directives within the condition cannot act on the frame, and must be complete.
template <typename Reader>
auto read_condition(Reader read) {
    const std::size_t depth = Condition_Depth();
    const Kind kind = std::exchange(innermost().kind, Kind::Undecided);
    const auto hold = Hold_Directives();
    const auto result = read();
    if (Condition_Depth() != depth) report_mismatch(TokenId::End);
    // The frame is looked up anew, because frames pushed during the reading may have moved the
    // array's storage.
    innermost().kind = kind;
    return result;
}

double read_float_condition() {
    return read_condition(Float_In_Parentheses);
}

void take_branch(bool condition) {
    if (condition) {
        innermost().kind = Kind::TrueBranch;
        return;
    }
    // An #else keeps the frame open for the other branch, while an #end means that there is none.
    switch (const TokenId word = skip_to_boundary().word) {
        case TokenId::Else: innermost().kind = Kind::ElseBranch; break;
        case TokenId::End: state.frames.pop_back(); break;
        default: report_mismatch(word);
    }
}

void process_else() {
    // Reaching #else here means that the true branch has been read. In a matched case, reading
    // simply goes on past it.
    if (innermost_kind() == Kind::TrueBranch) {
        skip_rest_of_frame();
    } else if (innermost_kind() != Kind::MatchedCase) {
        report_mismatch(TokenId::Else);
    }
}

void start_loop() {
    // The cursor is saved before the condition is read, so that repeat_loop can evaluate it
    // afresh.
    push_frame() = {.kind = Kind::Loop, .loop_condition = Input_Cursor(), .loop_input = Input_Serial()};
    if (!(std::abs(read_float_condition()) > epsilon)) skip_rest_of_frame();
}

void repeat_loop() {
    if (innermost().loop_input != Input_Serial()) Report_Error("#while loop did not end in file where it started.");
    Input_Cursor() = innermost().loop_condition;
    // When the condition fails, the cursor stands before the body, which must be passed over once
    // more. The negated test also ends the loop for NaN.
    if (!(std::abs(read_float_condition()) >= epsilon)) skip_rest_of_frame();
}

bool case_matches(TokenId word) {
    const double value = innermost().switch_value;
    if (word == TokenId::Case) return std::abs(read_float_condition() - value) < epsilon;
    const auto [low, high] = read_condition(Two_Floats_In_Parentheses);
    // Both bounds are inclusive: 3 matches #range (3, 5). If low lies above high, nothing matches.
    return low <= value && value <= high;
}

TokenId read_first_case_word() {
    // This kind makes pass_case push the directive back, so that its word comes out here.
    innermost().kind = Kind::BeforeFirstCase;
    const TokenId word = Next_Word();
    if ((word != TokenId::Case && word != TokenId::Range) || innermost_kind() != Kind::BeforeFirstCase) {
        Report_Error("#switch not followed by #case or #range.");
    }
    return word;
}

void start_switch() {
    push_frame();
    const double value = read_float_condition();
    innermost().switch_value = value;

    // For #switch (2) with #case (1) and #case (2), the first condition fails, its text is passed
    // over, and the second matches and leaves the frame open. An #else matches without a
    // condition.
    for (TokenId word = read_first_case_word(); word != TokenId::End; word = skip_to_boundary().word) {
        if (word == TokenId::Else || case_matches(word)) {
            innermost().kind = Kind::MatchedCase;
            return;
        }
    }
    // The search has already consumed the #end, so process_end will not pop this frame.
    state.frames.pop_back();
}

// The first case is handed back to its #switch. After a match every later case falls through, though its condition is
// still read.
void pass_case(TokenId word) {
    if (innermost_kind() == Kind::BeforeFirstCase) return Push_Back_Token();
    if (innermost_kind() != Kind::MatchedCase) report_mismatch(word);
    // The result is ignored; the call takes the condition off the input, where a parser would
    // otherwise find it.
    case_matches(word);
}

void process_end() {
    switch (innermost_kind()) {
        case Kind::Undecided:
        case Kind::BeforeFirstCase: report_mismatch(TokenId::End);
        case Kind::Loop: repeat_loop(); break;
        case Kind::MacroCall:
            // An #end met outside the macro's own body must not close the call.
            if (!Reading_Macro_Body()) report_mismatch(TokenId::End);
            Leave_Macro();
            break;
        default: state.frames.pop_back();
    }
}

}  // namespace

bool Process_Conditional(TokenId word) {
    switch (word) {
        case TokenId::If:
            // The frame must come first, since read_condition marks the innermost one and would
            // otherwise alter the enclosing block's.
            push_frame();
            take_branch(std::abs(read_float_condition()) > epsilon);
            break;
        case TokenId::Ifdef:
        case TokenId::Ifndef:
            push_frame();
            take_branch(read_condition(Test_Identifier_Defined) == (word == TokenId::Ifdef));
            break;
        case TokenId::Else: process_else(); break;
        case TokenId::While: start_loop(); break;
        case TokenId::Switch: start_switch(); break;
        case TokenId::Case:
        case TokenId::Range: pass_case(word); break;
        case TokenId::Break:
            // In an #if nested in the case, the innermost frame is the branch, and #break has no
            // effect.
            if (innermost_kind() == Kind::MatchedCase) skip_rest_of_frame();
            break;
        case TokenId::End: process_end(); break;
        default: return false;
    }
    return true;
}

bool Test_Identifier_Defined() {
    Expect(TokenId::LeftParen);
    bool defined = false;
    if (Next_Unresolved_Token().id == TokenId::UndeclaredIdentifier) {
        // An element without a value must give false here rather than an error.
        const auto use = Use_Elements_As(ElementUse::Query);
        Resolve_Identifier();
        defined = current_token.id != TokenId::UndeclaredIdentifier && current_token.data.is_set();
    }
    Expect(TokenId::RightParen);
    return defined;
}

std::size_t Condition_Depth() {
    return state.frames.size();
}

void Push_Macro_Call() {
    push_frame().kind = Kind::MacroCall;
}

bool Innermost_Is_Macro_Call() {
    return innermost_kind() == Kind::MacroCall;
}

void Pop_Macro_Call() {
    // The caller must make sure that a macro call is innermost, for nothing is checked here.
    state.frames.pop_back();
}

const char* Skip_Macro_Body() {
    // This temporary frame makes the body count towards the nesting limit.
    push_frame();
    const Boundary boundary = skip_to_boundary(AtFileEnd::Fail);
    if (boundary.word != TokenId::End) report_mismatch(boundary.word);
    state.frames.pop_back();
    return boundary.hash;
}

void Release_Conditionals() {
    // Remembered boundaries go with the frames, since their keys are addresses and could match
    // other text placed there later.
    state = Conditionals{};
}

}  // namespace corvel
