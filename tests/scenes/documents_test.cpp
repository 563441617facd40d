// Every complete scene in the README and the documents renders, so that what they teach still works.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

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

// The Windows program looks its help up by keyword, and its messages send the reader to section 1.4 for the I/O
// restrictions. The help file is made from docs/windows.md: a chapter is a ## heading, a section a ### heading, and
// a <!-- keywords: ... --> comment gives the section above it its keywords.
struct GuideSection {
    std::string number;
    std::string title;
    std::vector<std::string> keywords;
};

std::vector<GuideSection> windows_guide_sections() {
    std::vector<GuideSection> sections;
    std::ifstream in(Project_Path("docs/windows.md"));
    std::string line;
    int chapter = 0, section = 0;
    bool fenced = false;
    while (std::getline(in, line)) {
        if (line.starts_with("```")) fenced = !fenced;
        if (fenced) continue;
        if (line.starts_with("## ")) {
            sections.push_back({std::to_string(++chapter), line.substr(3), {}});
            section = 0;
        } else if (line.starts_with("### ")) {
            sections.push_back({std::to_string(chapter) + "." + std::to_string(++section), line.substr(4), {}});
        } else if (line.starts_with("<!-- keywords:") && !sections.empty()) {
            std::istringstream words(line.substr(14, line.rfind("-->") - 14));
            for (std::string word; std::getline(words, word, ';');) {
                word.erase(0, word.find_first_not_of(' '));
                word.erase(word.find_last_not_of(' ') + 1);
                sections.back().keywords.push_back(word);
            }
        }
    }
    return sections;
}

TEST(Documents, WindowsGuideHoldsEveryHelpTopic) {
    const std::vector<GuideSection> sections = windows_guide_sections();
    const auto with_keyword = [&](const std::string& keyword) {
        return std::find_if(sections.begin(), sections.end(), [&](const GuideSection& section) {
            return std::ranges::find(section.keywords, keyword) != section.keywords.end();
        });
    };
    for (const char* topic : {"welcome",
                              "Scene Description Language",
                              "Bug Reports",
                              "Corvel Accessories",
                              "Corvel License",
                              "Render Window",
                              "Toolbar Command Line",
                              "Preset Rendering Options",
                              "Adding New Resolutions",
                              "On Completion",
                              "I/O Restrictions",
                              "Run Benchmark",
                              "command-line options",
                              "File Queue",
                              "Rerun",
                              "File Menu",
                              "Edit Menu",
                              "Search Menu",
                              "Text Menu",
                              "Editor Menu",
                              "Render Menu",
                              "Options Menu",
                              "Tools Menu",
                              "GUI Extensions Menu",
                              "Render Window, Context Menu",
                              "Message Window, Context Menu"}) {
        EXPECT_TRUE(with_keyword(topic) != sections.end()) << "no section has the keyword " << topic;
    }
    const auto io = with_keyword("I/O Restrictions");
    ASSERT_NE(io, sections.end());
    EXPECT_EQ(io->number, "1.4") << "the program's messages name section 1.4 for the I/O restrictions";
    for (const char* title : {"Built-In Editors", "Internal Editor Reference"}) {
        EXPECT_TRUE(std::ranges::find(sections, std::string(title), &GuideSection::title) != sections.end())
            << "the editor's messages name the section " << title;
    }
}

}  // namespace
}  // namespace corvel::test
