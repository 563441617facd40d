// Runs the engine in-process, in a scratch folder, behind a front end that records everything.
//
//     const RunResult run = Render("sphere { 0, 1 pigment { rgb 1 } }", "+W8 +H8");
//     EXPECT_THAT(run.pixel(4, 4), Is_Colour(0.1, 0.1, 0.1));
//     EXPECT_THAT(Parse("#debug str(1 + 1, 0, 0)").debug, "2");
//     EXPECT_THAT(Render("sphere {"), Fails_With("No matching }"));
//
// Tests that call engine functions directly use the EngineTest fixture instead.
#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/file_kind.h"
#include "math/colour.h"

namespace corvel {

void PrintTo(const Colour& colour, std::ostream* out);

}  // namespace corvel

namespace corvel::test {

// Contents by path, relative to the scratch folder.
using Files = std::map<std::string, std::string>;

// How the front end behaves.
struct FrontendScript {
    // The user presses Stop once this many pixels are finished.
    std::optional<long> abort_at_pixel{};
    // The user presses Stop at the first poll, after the given number of polls, once the status line shows this text.
    std::string abort_at_status{};
    int polls_before_abort = 0;
    // The engine's memory runs out at this allocation of the run.
    std::size_t failing_allocation = 0;
    std::function<bool(const std::string& path, FileKind kind)> allow_read{};
    std::function<bool(const std::string& path, FileKind kind)> allow_write{};
    // Gives the exit status of a shell-out command, which is recorded and never run. The default is 0.
    std::function<int(const std::string& command)> system{};
};

struct RunSetup {
    // Written to "scene.kyt".
    std::string scene{};
    // Split at blanks outside double quotes. They follow "+Iscene.kyt +W16 +H16 +FP", so they can override those.
    // The distribution's include folder is on the library path.
    std::string options{};
    Files files{};
    FrontendScript front_end{};
};

struct PlottedRectangle {
    int x1, y1, x2, y2;  // equal corners for a single pixel
    int red, green, blue, alpha;
};

// What the front end has seen.
struct Recording {
    std::string banner, status_line, debug, fatal, render, statistics, warning;
    std::vector<std::string> commands;

    // The last frame as handed to Frontend_Assign_Pixel: floats, before they are quantised. (When antialiasing method
    // 1 goes back to a pixel for the sake of a later neighbour, only the file and the display get the new value.)
    std::vector<std::vector<Colour>> rows;
    long pixels_finished = 0;

    std::vector<PlottedRectangle> plotted;

    std::string error_file;
    int error_line = 0;

    // Fails the test if the pixel lies outside what was rendered.
    Colour pixel(int x, int y) const;
    Colour centre() const;
    int width() const;
    int height() const;
};

struct RunResult : Recording {
    int status = 0;  // 0 done or quit, 1 fatal error, 2 user abort
    // The scratch folder after the run; the picture is "scene.ppm" unless the options say otherwise. Hand these to a
    // second run to continue the first.
    Files files;
    // Blocks that only the final sweep freed. Any such block also fails the test.
    std::size_t leaked_blocks = 0;
    // Made through the engine's memory wrapper.
    std::size_t allocations = 0;
};

RunResult Render(const RunSetup& setup);
RunResult Render(const std::string& scene, const std::string& options = "", const Files& files = {});
// Renders a single pixel: for tests that look only at messages and files.
RunResult Parse(const std::string& scene, const Files& files = {});

// The largest difference in any channel of any pixel; infinite if the sizes differ.
double Largest_Difference(const Recording& a, const Recording& b);

// An empty folder that is the current one for as long as the object lives.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;
    Files files() const;
    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path previous;
    std::filesystem::path folder;
};

// An initialised engine with default options in a scratch folder. Members of a derived fixture are destroyed before
// the engine's memory is swept. Do not call Render inside it.
class EngineTest : public testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    ScratchFolder folder;
    Recording& recorded;
    FrontendScript& front_end;
};

// Runs the action and returns the text of the fatal error that ended it, or "" if it came back.
std::string Fatal_Error_Of(const std::function<void()>& action);

void PrintTo(const RunResult& run, std::ostream* out);

MATCHER(Succeeds, "") {
    return arg.status == 0 && arg.fatal.empty();
}

MATCHER_P(Fails_With, text, "") {
    return arg.status == 1 && arg.fatal.find(text) != std::string::npos;
}

MATCHER_P(Warns, text, "") {
    return arg.status == 0 && arg.warning.find(text) != std::string::npos;
}

testing::Matcher<Colour> Is_Colour(double red, double green, double blue, double tolerance = 1e-4);

}  // namespace corvel::test
