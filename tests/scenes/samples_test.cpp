// Every sample scene of the distribution renders without an error, at a size small enough for every build.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/harness.h"
#include "support/paths.h"

namespace corvel::test {
namespace {

namespace fs = std::filesystem;

std::string contents_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Samples, EverySceneRenders) {
    const fs::path scenes = Project_Path("distribution/scenes");
    const fs::path fonts = fs::path(Console_Program()).parent_path() / "fonts";
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scenes)) {
        if (entry.path().extension() != ".kyt") continue;
        ++count;
        // The scene's own folder goes on the library path, for the files that it brings along, and so do the fonts
        // that the build has copied beside the program.
        const std::string options = "+W16 +H12 +L" + entry.path().parent_path().string() + " +L" + fonts.string();
        const RunResult run = Render(contents_of(entry.path()), options);
        EXPECT_THAT(run, Succeeds()) << fs::relative(entry.path(), scenes);
    }
    EXPECT_GE(count, 5);
}

}  // namespace
}  // namespace corvel::test
