// Runs the real program through the shell.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/harness.h"
#include "support/paths.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const std::string scene = R"(
    light_source { <-5, 9, -9> rgb 1 }
    sphere { z * 4, 1 pigment { rgb <1, 0, 0> } }
    plane { y, -1 pigment { rgb 1 } })";

struct ConsoleTest : testing::Test {
    ConsoleTest() { folder.write("scene.kyt", scene); }

    // Returns the exit status and keeps what was printed.
    int shell(const std::string& command) {
        const std::string line = "corvel='" + Console_Program() + "'; { " + command + "\n} >stdout 2>stderr";
        const int status = std::system(line.c_str());
        output = folder.read("stdout");
        messages = folder.read("stderr");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int corvel(const std::string& arguments) { return shell("\"$corvel\" " + arguments); }

    ScratchFolder folder;
    std::string output;
    std::string messages;
};

TEST_F(ConsoleTest, RendersASceneToAPng) {
    EXPECT_EQ(corvel("+Iscene.kyt +Oout.png +FN +W32 +H24"), 0) << messages;
    EXPECT_THAT(folder.read("out.png"), StartsWith("\x89PNG"));
    EXPECT_EQ(output, "");
    EXPECT_THAT(messages, HasSubstr("Statistics for scene.kyt, Resolution 32 x 24"));
    EXPECT_THAT(messages, Not(testing::ContainsRegex("[\f\r]")));
}

TEST_F(ConsoleTest, EveryFailureHasAMessageAndStatusOne) {
    for (const char* arguments :
         {"scene.kyt +Z", "none.kyt", "scene.kyt +Onowhere/out", "scene.kyt +FP +O- >/dev/full"}) {
        EXPECT_EQ(corvel(arguments), 1) << arguments;
        EXPECT_THAT(messages, HasSubstr(" Error: ")) << arguments;
    }
}

TEST_F(ConsoleTest, HelpIsGivenInsteadOfARender) {
    for (const auto& [arguments, text] : {std::pair{"", "Usage: CORVEL"},
                                          {"'-?'", "Usage: CORVEL"},
                                          {"scene.kyt -help5", "Tracing options"},
                                          {"-h9", "libjpeg "}}) {
        EXPECT_EQ(corvel(arguments), 0);
        EXPECT_THAT(messages, HasSubstr(text));
        EXPECT_THAT(messages, Not(HasSubstr("Statistics for")));
    }
    corvel("scene.kyt -h12");
    EXPECT_THAT(messages, HasSubstr("Resolution 100 x 12"));
}

TEST_F(ConsoleTest, AnAnimationCanComeFromAPipeAndGoIntoOne) {
    folder.write("loop.kyt",
                 "#declare I = 0; #while (I < 3) #declare I = I + 1; #end background { rgb clock }" + scene);
    ASSERT_EQ(corvel("loop.kyt +W8 +H8 +FP +KFF2"), 0);
    EXPECT_EQ(shell("cat loop.kyt | \"$corvel\" +I- +O- +W8 +H8 +FP +KFF2 'Pre_Frame_Command=echo noise'"), 0)
        << messages;
    EXPECT_EQ(output, folder.read("loop1.ppm") + folder.read("loop2.ppm"));
    EXPECT_THAT(messages, HasSubstr("noise"));
}

TEST_F(ConsoleTest, AnInterruptedRenderCanBeContinued) {
    // The signal comes once the picture has begun to reach the file.
    const std::string arguments = "scene.kyt +W400 +H300 +A0.0 +R3 -J +FP ";
    EXPECT_EQ(corvel(arguments +
                     "+Opart 'Pre_Frame_Command="
                     "(until [ -n \"$(find . -name part.ppm -size +8)\" ]; do sleep 0.01; done; kill -INT $PPID) &'"),
              2);
    EXPECT_THAT(messages, HasSubstr("Aborting render..."));
    EXPECT_EQ(corvel(arguments + "+Opart +C"), 0) << messages;
    EXPECT_EQ(corvel(arguments + "+Owhole"), 0);
    EXPECT_TRUE(folder.read("part.ppm") == folder.read("whole.ppm"));
}

// The picture that is continued. At three bytes a pixel, a row takes as many bytes in each format that stores it
// uncompressed, BMP's padding to four included.
constexpr int continued_width = 320;
constexpr int continued_height = 240;
constexpr std::uintmax_t continued_row_bytes = 3 * continued_width;

// Bytes of a file.
struct Stretch {
    std::uintmax_t offset;
    std::uintmax_t length;
};

struct ContinuableFormat {
    enum class Rows { TopFirst, BottomFirst, Compressed };

    char letter;
    std::string extension;
    Rows rows;

    // A stretch of the file that holds what the whole picture holds there once this share of the rows has been
    // written, and not before. A file of the bottom row first has its full size from the start. A compressed one is
    // written as it is flushed, and what has been written so far is the whole file's beginning.
    Stretch stretch_written_at(double share, std::uintmax_t whole_size) const {
        constexpr std::uintmax_t compressed_bytes_compared = 16;
        const auto last_row = static_cast<std::uintmax_t>(share * continued_height);
        switch (rows) {
            case Rows::TopFirst:
                return {whole_size - (continued_height - last_row) * continued_row_bytes, continued_row_bytes};
            case Rows::BottomFirst: return {whole_size - (last_row + 1) * continued_row_bytes, continued_row_bytes};
            case Rows::Compressed: return {static_cast<std::uintmax_t>(share * whole_size), compressed_bytes_compared};
        }
        return {};
    }
};

// A command, started as a frame begins, that sends the signal to the program once that stretch of the part file is
// the same as in the whole one. It pauses between tries so as to leave the processor to the render; the pause is a
// fraction of what is left of a render at its latest share, so the signal still comes before the render ends.
std::string signal_when_written(const char* signal, Stretch stretch, const std::string& part,
                                const std::string& whole) {
    constexpr const char* seconds_between_tries = "0.01";
    const std::string written = "cmp -s -i " + std::to_string(stretch.offset) + " -n " +
                                std::to_string(stretch.length) + " " + part + " " + whole;
    return "(until " + written + "; do kill -0 $PPID || exit; sleep " + seconds_between_tries + "; done; kill -" +
           signal + " $PPID) 2>/dev/null &";
}

TEST_F(ConsoleTest, ARenderInterruptedOrKilledAnywhereContinuesToTheSameFile) {
    // Every continuable format, stopped once a given share of its rows has reached the file. A file that is compressed
    // may be encoded differently when it is continued, so the pixels are compared.
    using enum ContinuableFormat::Rows;
    const ContinuableFormat formats[] = {
        {'P', "ppm", TopFirst}, {'N', "png", Compressed}, {'S', "bmp", BottomFirst}, {'T', "tga", TopFirst}};
    // Only a watcher that loses the processor for the rest of a render lets the render end first.
    constexpr int attempts = 3;
    const std::string arguments =
        "scene.kyt +W" + std::to_string(continued_width) + " +H" + std::to_string(continued_height) + " +A0.0 +R3 -J ";
    const auto pixels = [&](const std::string& name) {
        shell("convert " + name + " -depth 16 rgba:pixels.raw");
        return folder.read("pixels.raw");
    };
    for (const ContinuableFormat& format : formats) {
        const std::string options = arguments + "+F" + format.letter + " ";
        ASSERT_EQ(corvel(options + "+Owhole"), 0) << messages;
        const std::string whole = "whole." + format.extension;
        const std::string part = "part." + format.extension;
        const std::string whole_pixels = pixels(whole);
        const std::uintmax_t whole_size = std::filesystem::file_size(whole);
        for (const char* signal : {"INT", "KILL"}) {
            for (const double share : {0.2, 0.4, 0.7}) {
                const std::string stop =
                    signal_when_written(signal, format.stretch_written_at(share, whole_size), part, whole);
                const std::string label = part + " SIG" + signal + " at " + std::to_string(share);
                int status = 0;
                for (int attempt = 0; attempt < attempts && status == 0; ++attempt) {
                    std::filesystem::remove(part);
                    status = corvel(options + "+Opart 'Pre_Frame_Command=" + stop + "'");
                }
                ASSERT_NE(status, 0) << label << ": the render ended before the signal";
                EXPECT_EQ(corvel(options + "+Opart +C"), 0) << label << "\n" << messages;
                EXPECT_TRUE(pixels(part) == whole_pixels) << label;
            }
        }
    }
}

TEST_F(ConsoleTest, TheDefaultIniFileIsTheProgramsOwn) {
    folder.write("corvel.ini", "Pre_Scene_Command=touch planted");
    EXPECT_EQ(corvel("scene.kyt +W1 +H1"), 0);
    EXPECT_THAT(messages, HasSubstr(Project_Path("distribution/include")));
    EXPECT_FALSE(folder.files().contains("planted"));
}

TEST_F(ConsoleTest, TheShippedBenchmarkRendersFromItsFolder) {
    // Its settings write nothing, so it runs where it is installed.
    const std::string benchmark = Project_Path("distribution/scenes/benchmark");
    EXPECT_EQ(shell("cd '" + benchmark + "' && \"$corvel\" render.ini +W8 +H6"), 0) << messages;
    EXPECT_THAT(messages, HasSubstr("Statistics for benchmark.kyt, Resolution 8 x 6"));
    EXPECT_THAT(messages, HasSubstr("(Method 1, Threshold 0.300, Depth 3, Jitter 1.00)"));
}

TEST_F(ConsoleTest, ASceneWritesOnlyBelowTheCurrentAndTheOutputFolder) {
    ASSERT_EQ(shell("mkdir -p work/sub work2 out && ln -s .. work/up && ln -s ../target work/link"), 0);
    const std::pair<std::string, bool> cases[] = {{"sub/a", true}, {"../out/b", true}, {"../c", false},
                                                  {"up/d", false}, {"link", false},    {"../work2/e", false}};
    for (const auto& [name, allowed] : cases) {
        folder.write("work/write.kyt", "#fopen File \"" + name + "\" write\n" + scene);
        shell("cd work && \"$corvel\" write.kyt +W1 +H1 +O../out/");
        EXPECT_EQ(std::filesystem::exists("work/" + name), allowed) << name;
        EXPECT_EQ(messages.find("I/O restriction prohibits write access") == std::string::npos, allowed) << name;
    }
}

}  // namespace
}  // namespace corvel::test
