// Every complete scene in the README and the documents renders, so that what they teach still works.
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/harness.h"
#include "support/paths.h"

namespace corvel::test {
namespace {

namespace fs = std::filesystem;

struct DocumentScene {
    std::string document;
    int line = 0;
    std::string text;
};

// The blocks fenced as ```kyt are complete scenes; other examples are fragments.
std::vector<DocumentScene> scenes_in(const fs::path& path) {
    std::vector<DocumentScene> scenes;
    std::ifstream in(path);
    std::string line;
    std::optional<DocumentScene> open;
    for (int number = 1; std::getline(in, line); ++number) {
        if (open && line.starts_with("```")) {
            scenes.push_back(*open);
            open.reset();
        } else if (open) {
            open->text += line + '\n';
        } else if (line == "```kyt") {
            open = DocumentScene{path.filename().string(), number + 1, {}};
        }
    }
    return scenes;
}

std::vector<DocumentScene> all_document_scenes() {
    std::vector<DocumentScene> scenes = scenes_in(Project_Path("README.md"));
    for (const auto& entry : fs::directory_iterator(Project_Path("docs"))) {
        if (entry.path().extension() != ".md") continue;
        for (DocumentScene& scene : scenes_in(entry.path())) scenes.push_back(std::move(scene));
    }
    return scenes;
}

TEST(Documents, EverySceneRenders) {
    const std::vector<DocumentScene> scenes = all_document_scenes();
    EXPECT_GE(scenes.size(), 4u) << "The documents should show complete scenes fenced as kyt.";
    for (const DocumentScene& scene : scenes) {
        const RunResult run = Render(scene.text, "+W12 +H9");
        EXPECT_THAT(run, Succeeds()) << scene.document << ", line " << scene.line;
        EXPECT_EQ(run.warning.find("Possible"), std::string::npos) << scene.document << ", line " << scene.line;
    }
}

}  // namespace
}  // namespace corvel::test
