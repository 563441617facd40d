/*
 * Runs the engine inside the test process and gathers what it did into a result that tests can
 * compare. Render fills a scratch folder, resets the shared recording_front_end, runs the engine
 * with the split options, and then moves the recording and the folder's files into the result.
 * EngineTest sets up the same global state for tests that call the engine directly. Since that
 * state and the current folder belong to the whole process, only one run or fixture can be in use
 * at a time.
 */
#include "support/harness.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "base/engine_stage.h"
#include "base/memory.h"
#include "engine/engine.h"
#include "host.h"
#include "options/receive_options.h"
#include "support/recording_front_end.h"

namespace corvel::test {
namespace {

namespace fs = std::filesystem;

// Quotes group blanks and are dropped themselves: `+L"a b"  +W8` gives `+La b` and `+W8`. A run of
// blanks starts only one new word, because a word that is still empty is reused.
std::vector<std::string> split_arguments(const std::string& line) {
    std::vector<std::string> words(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c != ' ' || quoted) {
            words.back() += c;
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    // A trailing blank or an empty line leaves an empty last word, which must not reach the engine
    // as an argument.
    if (words.back().empty()) words.pop_back();
    return words;
}

// The argument pointers borrow from the words, which must outlive the call. EngineExit is caught
// here, within the action handed to Run_On_Stack, and becomes the status.
int run_engine_here(const std::vector<std::string>& words) {
    std::vector<const char*> arguments;
    for (const std::string& word : words) arguments.push_back(word.c_str());
    try {
        return Engine_Main(static_cast<int>(arguments.size()), arguments.data());
    } catch (const EngineExit& exit) {
        return exit.code;
    }
}

// The engine gets the stack that the front ends give it, so deep scenes behave here as they do in the programs.
int run_engine(const std::vector<std::string>& words) {
    int status = 1;
    if (!Run_On_Stack(engine_stack_size, [&] { status = run_engine_here(words); })) return run_engine_here(words);
    return status;
}

void reset_front_end(const FrontendScript& script) {
    // Assigns in place, so the references that EngineTest holds into this object stay valid.
    recording_front_end = RecordingFrontend{{}, script};
    // A stop at pixel 0 has to be pending before any pixel is finished, and a stop that waits for
    // a status text needs attention from the start too. An unset abort_at_pixel does not equal 0.
    attention_requested = script.abort_at_pixel == 0 || !script.abort_at_status.empty();
}

}  // namespace

Colour Recording::pixel(int x, int y) const {
    // Rows can differ in length, so x is checked against its own row, and only after y is known to
    // be valid.
    if (y >= 0 && y < height() && x >= 0 && x < std::ssize(rows[y])) return rows[y][x];
    ADD_FAILURE() << "Pixel (" << x << ", " << y << ") was not rendered.\n" << fatal;
    return {};
}

Colour Recording::centre() const {
    return pixel(width() / 2, height() / 2);
}

int Recording::width() const {
    std::size_t widest = 0;
    for (const auto& row : rows) widest = std::max(widest, row.size());
    return static_cast<int>(widest);
}

int Recording::height() const {
    return static_cast<int>(rows.size());
}

RunResult Render(const RunSetup& setup) {
    const ScratchFolder folder;
    for (const auto& [name, contents] : setup.files) folder.write(name, contents);
    // Written after the setup's files, so it replaces an entry of the same name among them.
    folder.write("scene.kyt", setup.scene);
    reset_front_end(setup.front_end);

    RunResult run;
    Engine_Init();
    // Counted from after Engine_Init, so the result holds the allocations of the run alone.
    const std::size_t first_allocation = Mem_Allocation_Count();
    Mem_Fail_After(setup.front_end.failing_allocation);
    run.status = run_engine(split_arguments("corvel +Iscene.kyt +W16 +H16 +FP " + setup.options));
    // Disarmed before Engine_Terminate, so the planned failure cannot strike during the cleanup.
    Mem_Fail_After(0);
    run.allocations = Mem_Allocation_Count() - first_allocation;
    Engine_Terminate();
    run.leaked_blocks = Blocks_Left_Behind();
    EXPECT_EQ(run.leaked_blocks, 0U) << "Blocks were still allocated after every component had been released.";

    // Assigns only the base part, which keeps the status and counts already stored in the run.
    static_cast<Recording&>(run) = std::move(recording_front_end.recording);
    run.files = folder.files();
    return run;
}

RunResult Render(const std::string& scene, const std::string& options, const Files& files) {
    return Render(RunSetup{.scene = scene, .options = options, .files = files});
}

RunResult Parse(const std::string& scene, const Files& files) {
    return Render(scene, "+W1 +H1", files);
}

double Largest_Difference(const Recording& a, const Recording& b) {
    constexpr double incomparable = std::numeric_limits<double>::infinity();
    // Two empty recordings also count as incomparable, so a pair of failed renders cannot pass as
    // equal.
    if (a.rows.empty() || a.rows.size() != b.rows.size()) return incomparable;
    double largest = 0.0;
    for (std::size_t y = 0; y < a.rows.size(); ++y) {
        if (a.rows[y].size() != b.rows[y].size()) return incomparable;
        for (std::size_t x = 0; x < a.rows[y].size(); ++x) {
            const Colour d = a.rows[y][x] - b.rows[y][x];
            for (const float channel : {d.red, d.green, d.blue, d.filter, d.transmit}) {
                // std::max would silently skip a NaN; turned into infinity, it persists through
                // all later channels.
                largest = std::isnan(channel) ? incomparable : std::max(largest, double{std::abs(channel)});
            }
        }
    }
    return largest;
}

ScratchFolder::ScratchFolder() : previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "corvel-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, hence the mutable string.
    folder = fs::canonical(mkdtemp(pattern.data()));
    fs::current_path(folder);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Leaves the folder before deleting it. Errors are swallowed because a destructor must not
    // throw.
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& contents) const {
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << contents;
}

// A file that cannot be opened reads as an empty string.
std::string ScratchFolder::read(const std::string& name) const {
    std::ostringstream contents;
    contents << std::ifstream(folder / name, std::ios::binary).rdbuf();
    return contents.str();
}

Files ScratchFolder::files() const {
    Files found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Relative names with forward slashes are the form that write takes, so the map can seed
        // another run.
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        if (entry.is_regular_file()) found[name] = read(name);
    }
    return found;
}

EngineTest::EngineTest() : recorded(recording_front_end.recording), front_end(recording_front_end.script) {
    reset_front_end({});
    Engine_Init();
    engine_stage = STAGE_INIT;
    engine_control_state = EngineControlState::AcceptingOptions;
}

EngineTest::~EngineTest() {
    Engine_Terminate();
    // Drops the test's callbacks, which may capture objects that end with the test.
    front_end = {};
}

std::string Fatal_Error_Of(const std::function<void()>& action) {
    // The fatal text accumulates, so only what the action adds past this length is returned.
    const std::size_t earlier = recording_front_end.recording.fatal.size();
    const EngineControlState state = engine_control_state;
    try {
        action();
        return "";
    } catch (const EngineExit&) {
        // Puts back the state from before the action, so the test can go on calling the engine
        // after the error.
        engine_control_state = state;
        return recording_front_end.recording.fatal.substr(earlier);
    }
}

void PrintTo(const RunResult& run, std::ostream* out) {
    *out << "a run with status " << run.status << "\n[fatal]\n"
         << run.fatal << "[warning]\n"
         << run.warning << "[debug]\n"
         << run.debug;
}

// Compares red, green and blue only; filter and transmit do not affect the match.
testing::Matcher<Colour> Is_Colour(double red, double green, double blue, double tolerance) {
    const auto near = [&](double value) {
        return testing::FloatNear(static_cast<float>(value), static_cast<float>(tolerance));
    };
    return testing::AllOf(testing::Field("red", &Colour::red, near(red)),
                          testing::Field("green", &Colour::green, near(green)),
                          testing::Field("blue", &Colour::blue, near(blue)));
}

}  // namespace corvel::test

// Defined in the namespace of Colour, where GoogleTest finds it by argument-dependent lookup.
void corvel::PrintTo(const Colour& c, std::ostream* out) {
    *out << "rgbft <" << c.red << ", " << c.green << ", " << c.blue << ", " << c.filter << ", " << c.transmit << ">";
}
