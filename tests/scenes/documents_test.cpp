// What the README and the documents teach still holds: their scenes render, their frame command and band script give
// the pictures of one run, the page of options names every option, and the Windows guide has every help topic.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "options/option_table.h"
#include "support/harness.h"
#include "support/paths.h"

namespace corvel::test {
namespace {

namespace fs = std::filesystem;

struct DocumentBlock {
    std::string document;
    int line = 0;
    std::string text;
};

// The blocks fenced as ```kyt are complete scenes, those fenced as ```bash complete scripts; other examples are
// fragments.
std::vector<DocumentBlock> blocks_in(const fs::path& path, const std::string& language) {
    std::vector<DocumentBlock> blocks;
    std::ifstream in(path);
    std::string line;
    std::optional<DocumentBlock> open;
    for (int number = 1; std::getline(in, line); ++number) {
        if (open && line.starts_with("```")) {
            blocks.push_back(*open);
            open.reset();
        } else if (open) {
            open->text += line + '\n';
        } else if (line == "```" + language) {
            open = DocumentBlock{path.filename().string(), number + 1, {}};
        }
    }
    return blocks;
}

std::vector<fs::path> documents() {
    std::vector<fs::path> paths{Project_Path("README.md")};
    for (const auto& entry : fs::directory_iterator(Project_Path("docs"))) {
        if (entry.path().extension() == ".md") paths.push_back(entry.path());
    }
    return paths;
}

std::vector<DocumentBlock> all_document_scenes() {
    std::vector<DocumentBlock> scenes;
    for (const fs::path& path : documents()) {
        for (DocumentBlock& scene : blocks_in(path, "kyt")) scenes.push_back(std::move(scene));
    }
    return scenes;
}

// With the font that the program ships on the library path, so that a scene's lettering is read too.
TEST(Documents, EverySceneRenders) {
    const std::vector<DocumentBlock> scenes = all_document_scenes();
    EXPECT_GE(scenes.size(), 4u) << "The documents should show complete scenes fenced as kyt.";
    const fs::path fonts = fs::path(Console_Program()).parent_path() / "fonts";
    ASSERT_TRUE(fs::exists(fonts / "DejaVuSans.ttf")) << "The build should copy the font that the program ships.";
    for (const DocumentBlock& scene : scenes) {
        const RunResult run = Render(scene.text, "+W12 +H9 +L" + fonts.string());
        EXPECT_THAT(run, Succeeds()) << scene.document << ", line " << scene.line;
        EXPECT_EQ(run.warning.find("Possible"), std::string::npos) << scene.document << ", line " << scene.line;
    }
}

std::string text_of(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The example commands of a document's text that begin with these words: its lines indented as code outside fenced
// blocks, without the indent.
std::vector<std::string> example_commands_in(const std::string& text, const std::string& beginning) {
    std::vector<std::string> commands;
    std::istringstream lines(text);
    bool fenced = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("```")) {
            fenced = !fenced;
        } else if (!fenced && line.starts_with("    " + beginning)) {
            commands.push_back(line.substr(4));
        }
    }
    return commands;
}

std::vector<std::string> example_commands(const fs::path& path, const std::string& beginning) {
    return example_commands_in(text_of(path), beginning);
}

// An indented line of a script is a line of that script, which means nothing run on its own.
TEST(Documents, ExampleCommandsAreNoLinesOfFencedBlocks) {
    const std::string text = R"(    seq 1 4 | parallel corvel +SF{} +EF{}

```bash
parallel '
    seq 0 {}'
```

    seq 5 8
)";
    EXPECT_EQ(example_commands_in(text, "seq "),
              (std::vector<std::string>{"seq 1 4 | parallel corvel +SF{} +EF{}", "seq 5 8"}));
}

std::string with_program_on_path(const std::string& command) {
    return "export PATH='" + fs::path(Console_Program()).parent_path().string() + "':\"$PATH\" && " + command;
}

// The frame command as the document shows it, run from a folder where the shipped scenes lie where they lie in the
// project. Its frames are those of one run over the whole animation, which is the same command without the subset.
TEST(Documents, FrameCommandGivesTheFramesOfOneRun) {
    const std::vector<std::string> commands = example_commands(Project_Path("docs/many-cores.md"), "seq ");
    ASSERT_EQ(commands.size(), 1u) << "docs/many-cores.md should show one command that renders frames";
    const std::string& command = commands[0];
    constexpr int frames = 60;
    const std::string prefix = "seq 1 " + std::to_string(frames) + " | parallel ";
    ASSERT_TRUE(command.starts_with(prefix + "corvel ")) << command;
    ASSERT_EQ(std::system("command -v parallel >/dev/null"), 0) << "GNU parallel is missing; scripts/test installs it";

    const ScratchFolder folder;
    fs::create_directory_symlink(Project_Path("distribution"), "distribution");
    ASSERT_EQ(std::system(with_program_on_path(command + " 2>frames.log").c_str()), 0) << folder.read("frames.log");

    std::string whole = command.substr(prefix.size());
    for (const std::string subset : {" +SF{}", " +EF{}"}) {
        const std::size_t at = whole.find(subset);
        ASSERT_NE(at, std::string::npos) << "the frame command renders no subset: " << command;
        whole.erase(at, subset.size());
    }
    fs::create_directory("whole");
    fs::create_directory_symlink(Project_Path("distribution"), "whole/distribution");
    const std::string one_run = "cd whole && " + with_program_on_path(whole + " 2>../whole.log");
    ASSERT_EQ(std::system(one_run.c_str()), 0) << folder.read("whole.log");

    for (int frame = 1; frame <= frames; ++frame) {
        const std::string name = "frame" + std::string(frame < 10 ? "0" : "") + std::to_string(frame) + ".png";
        ASSERT_TRUE(fs::exists(name)) << "the frame command wrote no " << name;
        EXPECT_TRUE(folder.read(name) == folder.read("whole/" + name)) << name << " differs from that of one run";
    }
}

// The band script as the document shows it, run as it tells the reader to: with GNU parallel installed (scripts/test
// installs it) and the program's folder on the PATH. Without antialiasing the bands are exact, so the joined picture
// is the whole one byte for byte. Four bands of 30 rows are 7 and 8 rows long by turns, and the stereo pair makes the
// rows twice as wide as the picture asked for. Either of the document's conversions then gives a PNG of that picture.
TEST(Documents, BandScriptJoinsTheWholePicture) {
    const std::vector<DocumentBlock> scripts = blocks_in(Project_Path("docs/many-cores.md"), "bash");
    ASSERT_EQ(scripts.size(), 1u) << "docs/many-cores.md should show its band script fenced as bash";
    ASSERT_EQ(std::system("command -v parallel >/dev/null"), 0) << "GNU parallel is missing; scripts/test installs it";

    const ScratchFolder folder;
    folder.write("bands.sh", scripts[0].text);
    folder.write("scene.kyt", R"(#version unofficial binovue 0.2;
        camera { location <0, 1.5, -5> look_at <0, 0.8, 0> stereo_base 0.25 }
        light_source { <-5, 8, -6> rgb 1 }
        sphere { <0, 1, 0>, 1 pigment { rgb <0.9, 0.3, 0.2> } finish { specular 0.5 reflection 0.2 } }
        plane { y, 0 pigment { checker rgb 0.9, rgb 0.2 } })");
    const std::string bands = with_program_on_path("bash bands.sh scene.kyt 40 30 4 2>bands.log");
    ASSERT_EQ(std::system(bands.c_str()), 0) << folder.read("bands.log") << folder.read("band-0.log");

    const std::string whole = "'" + Console_Program() + "' +Iscene.kyt +W40 +H30 +FP +Owhole.ppm -D 2>whole.log";
    ASSERT_EQ(std::system(whole.c_str()), 0) << folder.read("whole.log");
    EXPECT_THAT(folder.read("whole.ppm"), testing::StartsWith("P6\n80 30\n255\n"));
    EXPECT_TRUE(folder.read("picture.ppm") == folder.read("whole.ppm"))
        << "the joined bands differ from the whole picture";

    std::vector<std::string> conversions = example_commands(Project_Path("docs/many-cores.md"), "convert ");
    for (std::string& command : example_commands(Project_Path("docs/many-cores.md"), "pnmtopng ")) {
        conversions.push_back(std::move(command));
    }
    EXPECT_EQ(conversions.size(), 2u) << "docs/many-cores.md should show how to turn the picture into PNG both ways";
    for (const std::string& command : conversions) {
        fs::remove("picture.png");
        ASSERT_EQ(std::system(("(" + command + ") >convert.out 2>convert.log").c_str()), 0)
            << command << ": " << folder.read("convert.log");
        ASSERT_EQ(std::system("pngtopnm picture.png >converted.ppm"), 0) << command;
        EXPECT_TRUE(folder.read("converted.ppm") == folder.read("whole.ppm")) << command << " changed the picture";
    }
}

std::string lowered(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return std::tolower(static_cast<unsigned char>(c)); });
    return text;
}

bool is_word_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether the text holds the word with no letter, digit or underscore on either side.
bool holds_word(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !is_word_character(text[at - 1])) && (end == text.size() || !is_word_character(text[end])))
            return true;
    }
    return false;
}

// The help screens show only some of the switches, so the page of options is the one place that names them all.
TEST(Documents, OptionsPageNamesEveryKeyAndSwitch) {
    const std::string page = text_of(Project_Path("docs/options.md"));
    const std::string lowered_page = lowered(page);
    for (const IniOptionRow& row : Option_Table()) {
        EXPECT_TRUE(holds_word(lowered_page, lowered(row.key))) << "docs/options.md does not name the key " << row.key;
    }
    // "+KFIn" names KFI and not K, for a capital letter after the switch would make it a longer one.
    const auto names_switch = [&](const std::string& letters) {
        for (const std::string sign : {"+", "-"}) {
            const std::string written = sign + letters;
            for (std::size_t at = page.find(written); at != std::string::npos; at = page.find(written, at + 1)) {
                const std::size_t end = at + written.size();
                if (end == page.size() || !std::isupper(static_cast<unsigned char>(page[end]))) return true;
            }
        }
        return false;
    };
    for (const SwitchRow& row : Switch_Table()) {
        EXPECT_TRUE(names_switch(row.letters)) << "docs/options.md does not name the switch +" << row.letters;
    }
}

// The example commands whose first word is the console program, split into words.
std::vector<std::vector<std::string>> commands_in(const fs::path& path) {
    std::vector<std::vector<std::string>> commands;
    for (const std::string& line : example_commands(path, "")) {
        std::istringstream words(line);
        std::vector<std::string> command{std::istream_iterator<std::string>(words), {}};
        if (!command.empty() && (command[0] == "corvel" || command[0].ends_with("/corvel")))
            commands.push_back(command);
    }
    return commands;
}

// +C keeps the rows that a file holds and traces the rest with the options it is given, so an example of it repeats
// the options of the render that it continues.
TEST(Documents, ContinuedRenderRepeatsTheOptionsOfTheRenderItContinues) {
    int continued = 0;
    for (const fs::path& path : documents()) {
        const std::vector<std::vector<std::string>> commands = commands_in(path);
        for (auto command = commands.begin(); command != commands.end(); ++command) {
            std::vector<std::string> before = *command;
            if (std::erase(before, "+C") == 0) continue;
            ++continued;
            EXPECT_NE(std::find(commands.begin(), command, before), command)
                << path.filename().string() << ": no earlier example renders what this one continues";
        }
    }
    EXPECT_GE(continued, 1) << "The README should show how to continue a render.";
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
