/*
 * Compiles functions of the scene language and compares their values and error messages with known
 * ones. Most tests declare functions in scene text, print calls to them through the debug stream
 * and read the numbers back, so parser, compiler and evaluation are checked together. Expected
 * values come from hand calculation, from the same formula in C++, or from a generator that builds
 * an expression and its value side by side. Other tests cover the limits on nesting and calls, the
 * lifetime of called functions, and a user's stop during a loop.
 */
#include <random>
#include <sstream>

#include "base/cooperate.h"
#include "base/messages.h"
#include "base/scoped_value.h"
#include "function/compiler.h"
#include "function/function_entry.h"
#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;

// The values of scene expressions, after some declarations.
std::vector<double> values_of(const std::string& declarations, const std::vector<std::string>& expressions) {
    // Each expression is printed with 17 decimals and a blank after it, so that the words of the
    // debug stream match the expressions in order.
    std::string scene = declarations;
    for (const std::string& expression : expressions) scene += "\n#debug concat(str(" + expression + ", 0, 17), \" \")";
    const RunResult run = Parse(scene);
    // The declarations can run to many thousands of characters, so only their start is shown when
    // a parse fails.
    EXPECT_THAT(run, Succeeds()) << declarations.substr(0, 200);
    std::vector<double> values;
    std::istringstream text(run.debug);
    for (std::string word; text >> word;) values.push_back(std::stod(word));
    // After a failed run there are fewer words than expressions. The missing values become zero,
    // so callers may index the result without checking its size.
    values.resize(expressions.size());
    return values;
}

// Twice is simply 2 * a, but its nested brackets, multiplied by zero, keep several values in use
// at once, which would disturb a caller whose own values were not kept apart. Digits places its
// arguments in the hundreds, tens and units, so a swapped or lost argument shows in the result:
// Digits(1, 2, 3) is 123.
const std::string helpers = R"(
    #declare Twice = function(a) { 2 * (a + 0 * (a + 1 * (a + 1 * (a + 1)))) }
    #declare Digits = function(a b c) { 100 * a + 10 * b + c }
    #declare Shift = function { transform { translate <10, 20, 30> } }
    #declare Paint = function { pigment { rgbft <0.5, 0.25, 1, 0.125, 0.75> } }
    #declare Path = function { spline { 0, <0, 10> 1, <4, 20> } }
    #declare Ramp = function { pattern { gradient x scale 8 } }
)";

double body_at_2_3_5(const std::string& body) {
    // A function without a parameter list takes x, y and z, here 2, 3 and 5. The names u and v
    // also reach the first two.
    return values_of(helpers + "#declare F = function { " + body + " }", {"F(2, 3, 5)"}).front();
}

TEST(Function, BodiesHaveTheirValues) {
    // Comparisons of equal rank go from left to right, so x < y = 1 compares the result 1 with 1.
    // Remainders and divisions truncate towards zero: -1 - 30 - 200 = -231. A loop whose start
    // exceeds its end, or whose bound is NaN, does not run and leaves 0 for a sum and 1 for a
    // product. An inner counter hides an outer one of the same name, but its start still sees the
    // outer: 6 + 5 + 3 = 14.
    const std::pair<const char*, double> cases[] = {
        {"u + 10 * v + 100 * z", 532},
        {"\"ignored\" +x * -y", -6},
        {"1 | 0 & 0", 1},
        {"x < y = 1", 1},
        {"x = 2 + 1e-12", 0},
        {"sqr(y) + abs(-x) + degrees(radians(z))", 16},
        {"atan2(0, -x) + ln(exp(x)) + log(1000)", 5 + 3.141592653589793},
        {"acosh(0.5) + atanh(x) + asinh(0)", 0},
        {"pow(x, 2) + pow(x, 3) + pow(x, 4) + pow(x, 5) + pow(x, 6) + pow(x, 7) + pow(x, 8) + pow(x, 9)", 1020},
        {"mod(-7, x) + 10 * div(7, -x) + 100 * int(-2.7)", -231},
        {"int(4294967296 + z) + int(1e300)", 5},
        {"Digits(select(-1, 1, 2), select(0, 1, 2, 3), select(x, 1, 2, 3))", 123},
        {"Digits(min(z, x, y), max(x, z, y, 1), min(4, 4))", 254},

        // Folding must not reach across a neighbour that binds differently.
        {"x - 2 * 3 + 1", -3},
        {"(1 + 2) / 2 * 4", 6},
        {"y > 2 = 0", 0},
        // A division by a bare constant multiplies by its reciprocal.
        {"floor((47 + x) / 49) + 10 * floor((47 + x) / (49))", 10},

        // NaN is equal to everything, is not true, and replaces no earlier argument.
        {"Digits(sqrt(-x) = 1, sqrt(-x) >= 1, sqrt(-x) <= 1)", 111},
        {"(sqrt(-x) != 1) + (sqrt(-x) < 1) + (sqrt(-x) > 1) + (sqrt(-x) & 1) + (sqrt(-x) | 0)", 0},
        {"Digits(select(sqrt(-x), 1, 2, 3), min(4, sqrt(-x)), max(4, sqrt(-x)))", 244},

        {"sum(i, 1, 10, i * i) + prod(i, 1, z, i) + sum(i, 5, 1, i)", 505},
        {"sum(i, 1, 3, sum(i, i, 3, i))", 14},
        {"sum(x, 1, 3, x)", 6},
        {"100 + sum(i, Twice(0.5), Twice(2), Twice(i) + y)", 132},
        {"sum(i, 1, sqrt(-x), 7) + prod(i, sqrt(-x), 3, 7)", 1},

        {"Digits(1, Digits(0, 0, x), Twice(y)) + x", 128},
        {"1 + x * (Shift(x, y, z).y + Shift(0, 0, 0).z * (1 + Shift(x, 0, 0).u))", 827},
        {"Paint(x, y, z).t + Paint(x, y, z).transmit + Paint(x, y, z).blue", 1.875},
        {"Paint(x, y, z).gray + Paint(x, y, z).grey", 2 * (0.297 / 2 + 0.589 / 4 + 0.114)},
        {"Paint(x, y, z).hf", (0.5 + 0.25 / 255) * 0.996093},
        {"Path(0.25).u + Path(0.5).v", 16},
        {"Shift(x, y, z).transmit + Path(0.5).z", 0},
        {"Ramp(x, y, z)", 0.25},
    };
    // The small tolerance allows for rounding in cases such as converting to radians and back.
    for (const auto& [body, expected] : cases) EXPECT_NEAR(body_at_2_3_5(body), expected, 1e-13) << body;
}

TEST(Function, SceneExpressionsCallEveryKind) {
    // Size is 1 when F is compiled and 2 when F is called. The result 7 shows that the constant's
    // value is taken at the declaration.
    EXPECT_THAT(values_of(helpers + "#declare Size = 1; #declare F = function(a) { a * Size } #declare Size = 2;",
                          {"Digits(1, Digits(0, 0, 2), 3)", "Shift(1, 2, 3).z", "Paint(0, 0, 0).filter", "Path(0.5).v",
                           "F(7)"}),
                testing::ElementsAre(123, 33, 0.125, 15, 7));
}

// Writes an expression and works out its value. Small whole numbers keep the arithmetic exact in any order.
class RandomExpression {
public:
    // The text goes to the compiler, and calling value works out the same expression in C++. Both
    // are built together from the same random choices, so they cannot drift apart.
    struct Term {
        std::string text;
        std::function<double()> value;
    };

    Term make(int depth) {
        // Depth falls by one with each nested make, which ends the recursion. Two thirds of the
        // remaining terms are operator chains, one twelfth are loops and a quarter are function
        // calls.
        if (depth == 0) return leaf();
        if (pick(3) != 0) return chain(depth, 0);
        if (pick(4) == 0) return loop(depth);
        // Declarators are initialised from left to right, so the random draws happen in a fixed
        // order. Calls placed directly among a function's arguments would have no such guarantee.
        const Term a = make(depth - 1), b = make(depth - 1), c = make(depth - 1);
        const std::string arguments = "(" + a.text + ", " + b.text + ", " + c.text + ")";
        switch (pick(5)) {
            case 0: return {"min" + arguments, [=] { return std::min({a.value(), b.value(), c.value()}); }};
            case 1: return {"max" + arguments, [=] { return std::max({a.value(), b.value(), c.value()}); }};
            case 2: return {"select" + arguments, [=] { return a.value() < 0 ? b.value() : c.value(); }};
            case 3: return {"Shift" + arguments + ".y", [=] { return b.value() + 20; }};
            default: return {"Digits" + arguments, [=] { return 100 * a.value() + 10 * b.value() + c.value(); }};
        }
    }

private:
    int pick(std::size_t count) { return static_cast<int>(random() % count); }

    Term leaf() {
        // A counter can be chosen only inside an open loop. Outside one, this choice falls through
        // to a whole number.
        if (const int kind = pick(4); kind == 0 && loops_open > 0) {
            const int level = pick(loops_open);
            // The counter is read when the value is worked out, not when the text is written. The
            // term therefore refers to this generator, which must outlive it.
            return {"i" + std::to_string(level), [this, level] { return counters[level]; }};
        } else if (kind == 1) {
            const int which = pick(4);
            // These values must agree with the arguments in the calls: -3, 4 and 2 for the
            // parameters y, a and x.
            return {std::array{"x", "y", "-y", "a"}[which], [which] { return std::array{2.0, -3.0, 3.0, 4.0}[which]; }};
        }
        // Gives a number from -2 to 4.
        const int number = pick(7) - 2;
        return {std::to_string(number), [number] { return number; }};
    }

    // The remainder keeps every nested value small.
    Term operand(int depth) {
        // make takes one less depth here, so an operand needs a depth of at least 1. chain and
        // loop are reached only when that holds.
        if (pick(2) == 0) return leaf();
        const Term inner = make(depth - 1);
        // fmod keeps the sign of its first argument, as mod does in a scene, so the result lies
        // between -6 and 6. The second form has a sign instead of brackets, to test how a minus
        // binds to a call.
        if (pick(2) == 0) return {"(mod(" + inner.text + ", 7))", [=] { return std::fmod(inner.value(), 7); }};
        return {"-mod(" + inner.text + ", 5)", [=] { return -std::fmod(inner.value(), 5); }};
    }

    // Builds operators of one precedence, loosest first, with operands taken from the next tighter
    // level. No brackets are written between levels, so the compiler must find the grouping from
    // precedence alone.
    Term chain(int depth, std::size_t level) {
        using Apply = double (*)(double, double);
        // Division is absent because its results would not be whole numbers, and the exact
        // comparison at the end relies on whole ones.
        static const std::vector<std::vector<std::pair<const char*, Apply>>> levels{
            {{" | ", [](double a, double b) -> double { return a != 0 || b != 0; }}},
            {{" & ", [](double a, double b) -> double { return a != 0 && b != 0; }}},
            {{" < ", [](double a, double b) -> double { return a < b; }},
             {" >= ", [](double a, double b) -> double { return a >= b; }},
             {" != ", [](double a, double b) -> double { return a != b; }}},
            {{" + ", [](double a, double b) { return a + b; }}, {" - ", [](double a, double b) { return a - b; }}},
            {{" * ", [](double a, double b) { return a * b; }}},
        };
        if (level == levels.size()) return operand(depth);
        Term left = chain(depth, level + 1);
        // Sums and products get up to two more operands each time. The logical and comparison
        // levels do so in only one case in six, since otherwise most results would shrink to 0 or
        // 1.
        for (int more = level >= 3 || pick(6) == 0 ? pick(3) : 0; more > 0; --more) {
            const auto operation = levels[level][pick(levels[level].size())];
            const Term right = chain(depth, level + 1);
            // The lambda copies the old left before the assignment replaces it. This groups the
            // chain to the left, so a - b - c is worked out as (a - b) - c, as in the scene
            // language.
            left = {left.text + operation.first + right.text,
                    [=] { return operation.second(left.value(), right.value()); }};
        }
        return left;
    }

    Term loop(int depth) {
        // This operand is the counter's first value, despite its name, and the loop runs up to 3.
        // It is made before the counter opens, so it cannot refer to its own loop. It is never
        // below -6, which limits a loop to ten turns, and a start of 4 gives none.
        const Term last = operand(depth);
        const int level = loops_open++;
        const Term body = make(depth - 1);
        // Closing the level lets a later loop use the same counter again. Loops that are nested
        // keep different ones.
        --loops_open;
        const std::string counter = "i" + std::to_string(level);
        return {"sum(" + counter + ", " + last.text + ", 3, " + body.text + ")", [=, this] {
                    double total = 0;
                    // The body reads the counter from the array, so it has to be moved there and
                    // not in a local variable.
                    for (counters[level] = last.value(); counters[level] <= 3; ++counters[level]) total += body.value();
                    return total;
                }};
    }

    // A fixed seed gives the same expressions in each run, so a failure can be repeated.
    std::mt19937 random{7};
    // Each open loop uses up one level of depth, and the test asks for a depth of at most 4, so
    // eight counters are enough.
    std::array<double, 8> counters{};
    int loops_open = 0;
};

TEST(Function, RandomExpressionsCompileToTheirValues) {
    RandomExpression generator;
    std::string declarations = helpers;
    std::vector<RandomExpression::Term> terms;
    std::vector<std::string> calls;
    for (int i = 0; i < 600; ++i) {
        terms.push_back(generator.make(1 + i % 4));
        // The parameters are declared in the order y, a, x, unlike the usual x, y, z, so a
        // compiler that assumed fixed places would give wrong values.
        declarations += String_Printf("#declare F%d = function(y, a, x) { %s }\n", i, terms.back().text.c_str());
        calls.push_back(String_Printf("F%d(-3, 4, 2)", i));
    }
    const std::vector<double> values = values_of(declarations, calls);
    // Whole numbers allow an exact comparison. The first mismatch ends the test and shows the
    // expression that caused it.
    for (std::size_t i = 0; i < terms.size(); ++i) ASSERT_EQ(values[i], terms[i].value()) << terms[i].text;
}

// The machine may join and move steps, but each value must be rounded as the body is written.
TEST(Function, LoopsRoundAsWritten) {
    // Both bodies contain parts that do not change with the counter, such as sqrt(y * y + 1), and
    // are therefore open to being moved out of the loop.
    const std::string declarations = R"(
        #declare Field = function(y, z, N) {
            sum(i, 1, N, (i * i + y * y + z * z + 0.84) * (i * y - z) - 4 * (i * i + z * z) + sqrt(y * y + 1) / (i + 3))
        }
        #declare Nested = function(a, b) {
            sum(i, 1, b, prod(k, 1, 3, a * k + 0.1) + sum(j, 1, i, sqrt(a * a + 0.3) * j / (i + a))) - 0.7
        })";
    const double y = 0.3, z = 0.7, a = 0.45;
    double field = 0;
    double nested = 0;
    for (double i = 1; i <= 40; ++i) {
        // Each operation is written in the same order as in the scene, as another order could
        // round differently in the last bit.
        field += (i * i + y * y + z * z + 0.84) * (i * y - z) - 4 * (i * i + z * z) + std::sqrt(y * y + 1) / (i + 3);
        double product = 1;
        for (double k = 1; k <= 3; ++k) product *= a * k + 0.1;
        double inner = 0;
        for (double j = 1; j <= i; ++j) inner += std::sqrt(a * a + 0.3) * j / (i + a);
        nested += product + inner;
    }
    // The comparison is exact. Seventeen decimals are enough to recover a double of this size
    // without loss.
    EXPECT_THAT(values_of(declarations, {"Field(0.3, 0.7, 40)", "Nested(0.45, 40)"}),
                testing::ElementsAre(field, nested - 0.7));
}

TEST(Function, FaultyDeclarationsAreRefused) {
    // Each declaration has one fault, and the message must name what was expected at that point.
    // The last has 100000 open brackets, which must meet the compiler's own limit before the stack
    // runs out.
    const std::pair<std::string, const char*> cases[] = {
        {"{ x / 0 }", "Division by zero."},
        {"{ x ? 1 : 2 }", "Expected 'operator'"},
        {"{ Unknown(x) }", "Expected 'operator'"},
        {"{ !x }", "Expected 'sign or operand'"},
        {"{ - -x }", "Expected 'operand'"},
        {"{ w }", "Expected 'parameter identifier or floating-point constant identifier'"},
        {"{ rand(x) }", "Expected 'function identifier'"},
        {"{ F(x, y, z) }", "Recursive function calls are not allowed!"},
        {"{ sin(x, y) }", "for 'sin': Only one parameter expected!"},
        {"{ pow(x) }", "for 'pow': Two parameters expected!"},
        {"{ min(x) }", "for 'min': At least two parameters expected!"},
        {"{ select(x, y) }", "Three or four parameters expected!"},
        {"{ sum(1, 1, 2, 3) }", "Local variable name expected!"},
        {"{ Digits(1, 2) }", "2 supplied, 3 required!"},
        {"{ Shift(x, y, z) }", "Expected '.'"},
        {"{ Shift(x, y, z).w }", "Invalid member access"},
        {"() { 1 }", "Expected 'parameter identifier'"},
        {"(a) { pigment { rgb 1 } }", "Function parameters for pigment functions are not allowed."},
        {"{ internal(79) }", "Function 'internal(79)' does not exist."},
        {"{ internal(-1) }", "Expected 'internal function identifier'"},
        {R"({ "library", "routine" })", "External functions are not supported."},
        {"{ " + std::string(100000, '('), "Function too complex!"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT(Parse(helpers + "#declare F = function " + text), Fails_With(message));
    // A zero power is only worth a warning, and the function still compiles.
    EXPECT_THAT(Parse("#declare F = function { pow(x, 0) }"), Warns("Zero power optimised to constant 1.0!"));
}

TEST(Function, DeepestNestingIsCompiled) {
    std::string body = "x";
    // Each round wraps the body in several levels of precedence. Starting from x = 2, the first
    // round compares 0 with 1 - 4 and gives 0, the second compares it with 1 and gives 1, and so
    // on by turns. An even number of rounds ends at 1.
    for (int i = 0; i < 1000; ++i) body = "0 | 1 & 0 < 1 + x * -(" + body + ")";
    EXPECT_EQ(body_at_2_3_5(body), 1);
}

TEST(Function, GuardNamesTheFunctionAndItsLine) {
    // With a = 0 each body divides by zero, leaves a function's domain or has a loop that cannot
    // finish. At 1e16 adding 1 no longer changes a double, so that counter would stand still for
    // ever.
    for (const std::string body :
         {"1 / a", "mod(1, a)", "div(1, a)", "ln(a)", "log(a - 1)", "pow(a, a)", "max(1, pow(a, a))",
          "sum(i, a, exp(999), 1)", "prod(i, exp(999), exp(999), 1)", "sum(i, 1e16, 2e16, 1)"}) {
        const RunResult run = Parse("\n#declare Inner = function(a) { " + body + " }\n" +
                                    "#declare Outer = function(a) { Inner(a) }\n#declare V = Outer(0);");
        EXPECT_THAT(run, Fails_With("Floating-point exception detected in function 'Inner'.")) << body;
        EXPECT_THAT(run.fatal, HasSubstr("scene.kyt  Line: 2"));
    }
}

// Each link is a new function of the same name, which calls the one before after that has lost its own name.
std::string chain_of_calls(int length) {
    // Every link adds 1 to the one before, so F(0) equals the length. The names are removed on
    // each turn, so a callee stays alive only through the function that calls it.
    return String_Printf(R"(
        #declare F = function(a) { a }
        #declare I = 0;
        #while (I < %d)
            #declare Previous = F;
            #undef F
            #declare F = function(a) { Previous(a) + 1 }
            #undef Previous
            #declare I = I + 1;
        #end
    )",
                         length);
}

TEST(Function, CalleesOutliveTheirNamesAndCallsNestOnlySoDeep) {
    // With 1023 links and the function they start from, 1024 calls are nested, which is the most
    // allowed. One more link is refused.
    EXPECT_EQ(values_of(chain_of_calls(1023), {"F(0)"}).front(), 1023);
    EXPECT_THAT(Parse(chain_of_calls(1024) + "#declare V = F(0);"),
                Fails_With("Maximum function evaluation recursion level reached."));
}

TEST(Function, UnnamedFunctionsMayCallEachOther) {
    // Array elements have no function name of their own, so the call must be resolved through the
    // table: 2 * (3 + 1) = 8.
    const std::string declarations = R"(
        #declare Table = array[2]
        #declare Table[0] = function(a) { a + 1 }
        #declare Table[1] = function(a) { 2 * Table[0](a) })";
    EXPECT_EQ(values_of(declarations, {"Table[1](3)"}).front(), 8);
}

using RunningFunction = EngineTest;

TEST_F(RunningFunction, ALoopHeedsTheUsersStop) {
    ExprNode sum{.kind = ExprNode::Kind::BuiltInCall, .name = "sum"};
    // The operands are the counter, its first and last values and the body, so this is sum(i, 1,
    // 1000, 1) without the parser.
    sum.operands = {{.kind = ExprNode::Kind::Variable, .name = "i"}, {.value = 1}, {.value = 1000}, {.value = 1}};
    const FunctionID function = Register_Function(Compile_Function({}, {}, sum));
    EXPECT_EQ(Run_Function(function, 0, 0, 0), 1000);
    // The flag is shared by the whole engine. The scoped value puts back the old setting at the
    // end of the test, so that later runs are not stopped by it.
    const ScopedValue stopped(User_Abort_Flag, true);
    Fatal_Error_Of([&] {
        Run_Function(function, 0, 0, 0);
        // Reached only if the loop ignored the stop and returned, which has to count as a failure.
        ADD_FAILURE() << "The loop ran to its end.";
    });
}

TEST(Function, LongChainIsReleasedWithoutRecursion) {
    // The function is declared but not called, so the limit on nested calls does not apply.
    // Releasing 100000 linked functions by recursion could exhaust the stack.
    EXPECT_THAT(Parse(chain_of_calls(100000)), Succeeds());
}

TEST(Function, RunInsideAPatternLeavesItsCallerAlone) {
    // Within runs the isosurface's own function while F is still being worked out, and F needs its
    // x, y and z afterwards. The surface is a sphere of radius 0.5: at 0.1 the point is inside and
    // gives 10 + 6 = 16, at 0.7 it is outside and gives 0 + 24.
    const std::string declarations = R"(
        #declare Within = function { pattern { object { isosurface { function { x * x + y * y + z * z - 0.25 } } } } }
        #declare F = function { 10 * Within(x / 10, 0, 0) + x + y + z })";
    EXPECT_THAT(values_of(declarations, {"F(1, 2, 3)", "F(7, 8, 9)"}), testing::ElementsAre(16, 24));
}

}  // namespace
}  // namespace corvel::test
