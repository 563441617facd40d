/*
 * Command patterns are fed to the builders with awkward names in place of each `@`. The shell's
 * commands are really run and judged by the file they leave; the Windows ones are compared as
 * text.
 */
#include "engine/command_line_builder.h"

#include <cstdlib>

#include "support/harness.h"

namespace corvel::test {
namespace {

// Each '@' of the pattern stands for the name.
template <typename Builder>
std::optional<std::string> build(std::string_view pattern, std::string_view name) {
    // The pattern goes in character by character and the name whole, so the builder can tell
    // syntax from data and follow the quoting at the place where the name lands.
    Builder builder;
    for (const char c : pattern) {
        if (c == '@') {
            builder.add_name(name);
        } else {
            builder.add_syntax(c);
        }
    }
    return builder.command();
}

TEST(ShellCommand, TheShellSeesOneLiteralWordWhereverTheNameStands) {
    const ScratchFolder folder;
    // Each place is paired with the literal text it puts before the name: the dollar in `"$@"`
    // stays a dollar, while the backslash in `\@` adds nothing.
    const std::pair<std::string, std::string> places[] = {{"@", ""},
                                                          {"\"@\"", ""},
                                                          {"'@'", ""},
                                                          {"\"it's\"@", "it's"},
                                                          {"\\\"@", "\""},
                                                          {"\\@", ""},
                                                          {"\"$@\"", "$"},
                                                          {"\"$(printf %s @)\"", ""},
                                                          {"\"`printf %s @`\"", ""},
                                                          {"\"$(true)@\"", ""}};
    // A name that got loose would run `touch x`, and the extra file would break the comparison of
    // the folder.
    for (const std::string name : {"a b", "(touch x)", "'; touch x; '", "\"$(touch x)`touch x`\\", "*\n~ #"}) {
        for (const auto& [place, prefix] : places) {
            // `printf` repeats its format for each argument, so `a b` split in two would print
            // `[a][b]` and not `[a b]`.
            const std::string command = *build<ShellCommandBuilder>("printf '[%s]' " + place + " >out", name);
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
            EXPECT_EQ(folder.files(), (Files{{"out", "[" + prefix + name + "]"}})) << command;
        }
    }
    EXPECT_EQ(build<ShellCommandBuilder>("cp @ \"@\"", "/out/a_1.png"), "cp /out/a_1.png \"/out/a_1.png\"");
}

TEST(WindowsCommand, FollowsTheRuntimesQuotingRules) {
    const auto windows = build<WindowsCommandBuilder>;
    EXPECT_EQ(windows("tool @x", R"(C:\out\)"), R"(tool C:\out\x)");
    // Backslashes are doubled only before a quote, here the closing one.
    EXPECT_EQ(windows("tool \"@\" @", R"(C:\my out\)"), R"(tool "C:\my out\\" "C:\my out\\")");
    // Both names share one quoted stretch. The pattern's backslash is doubled because the opening
    // quote follows it; the one between the names stays single.
    EXPECT_EQ(windows("tool d\\@@", R"(a b\)"), R"(tool d\\"a b\a b\\")");
    EXPECT_EQ(windows("tool @", R"(a&" b)"), R"(tool "a&\" b")");
}

TEST(WindowsCommand, RefusesToHandMetacharactersToCmd) {
    // The command processor must be recognised in any case, behind a quoted path, as a batch file,
    // or with a trailing dot. An ampersand is then refused, but spaces and brackets pass.
    for (const char* pattern : {"cmd /c copy @ x", R"( "C:\my tools\Run.BAT" @)", R"(C:\Windows\CMD.EXE. /c @)"}) {
        EXPECT_EQ(build<WindowsCommandBuilder>(pattern, "a&calc"), std::nullopt) << pattern;
        EXPECT_NE(build<WindowsCommandBuilder>(pattern, "a (1).png"), std::nullopt) << pattern;
    }
}

}  // namespace
}  // namespace corvel::test
