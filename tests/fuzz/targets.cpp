/*
 * Builds a fixed table of targets and runs one input through one of them. An entry joins a file
 * name for the input with a scene, and with switches where the input is an options file or an
 * earlier output picture. Run_Target lays out the files, puts the common switches first, then the
 * target's, then the input's own, and hands both lists to the sandbox. File contents are passed as
 * views, so the target and the input must outlive the run.
 */
#include "targets.h"

#include <sstream>
#include <vector>

#include "sandbox.h"

namespace corvel::fuzz {
namespace {

// Must stay above ball, which is built from it: strings in one file are initialised in the order
// of their definitions.
const std::string stage = "camera { location <0.5, 0.8, -1> look_at 0.5 } light_source { <2, 3, -4> rgb 1 }\n";
const std::string ball = stage + "sphere { 0.5, 0.5 pigment { rgb clock + 0.5 } }";

Target picture_reader(const std::string& name, const std::string& keyword, Format format = Format::Binary) {
    const std::string file = keyword + " \"input\"";
    std::string scene = stage + "box { 0, 1 pigment { image_map { " + file + " interpolate 2 } }" +
                        " normal { bump_map { " + file + " use_index } } }\n";
    // An input is read for a colour map, for a bump map and, unless the keyword is iff, for a
    // height field.
    if (keyword != "iff") scene += "height_field { " + file + " smooth translate -z / 2 }\n";
    // The pot keyword has no target of its own, so the gif inputs go through it as well.
    if (keyword == "gif") scene += "height_field { pot \"input\" }\n";
    return {name, format, "input", "global_settings { assumed_gamma 1 }" + scene};
}

// The input stands in for the output of an earlier run, which +C makes the engine pick up. The +F
// letter comes after the common +FP and relies on the later switch winning.
Target continued_picture(const std::string& name, char letter, Format format = Format::Binary) {
    return {"continued_" + name, format, "picture.out", ball, std::string("+C +D +Opicture.out +F") + letter};
}

std::vector<Target> make_targets() {
    return {
        {"scene", Format::SceneText, "scene.kyt", ""},
        {"options", Format::OptionText, "input.ini", ball, "input.ini"},
        picture_reader("bmp", "sys"),
        picture_reader("gif", "gif"),
        picture_reader("iff", "iff"),
        picture_reader("jpeg", "jpeg"),
        picture_reader("pgm", "pgm"),
        picture_reader("png", "png", Format::PNG),
        picture_reader("ppm", "ppm"),
        picture_reader("targa", "tga"),
        picture_reader("tiff", "tiff"),
        continued_picture("bmp", 'S'),
        continued_picture("png", 'N', Format::PNG),
        continued_picture("ppm", 'P'),
        continued_picture("targa", 'T'),
        {"font", Format::Binary, "input.ttf", stage + R"(
            text { ttf "input.ttf" "ABCAD" 0.5, 0 scale <0.3, 1, 1> }
            global_settings { charset utf8 }
            intersection { text { ttf "input.ttf" "B\u00e9\u20acA" 1, 0.1 } sphere { 0, 1 } })"},
        {"radiosity", Format::OtherText, "input.rca", stage + R"(
            global_settings { radiosity { load_file "input.rca" always_sample off pretrace_start 0.5 pretrace_end 0.25 } }
            box { -1, 2 inverse pigment { rgb 0.8 } finish { ambient 0 } } sphere { 0.5, 0.4 pigment { rgb 1 } })"},
        {"photons", Format::Binary, "input.ph", stage + R"(
            global_settings { photons { count 100 load_file "input.ph" } }
            plane { y, 0 pigment { rgb 1 } }
            sphere { 0.5, 0.4 pigment { rgbf 1 } interior { ior 1.5 } photons { target refraction on } }
            box { 0, 1 hollow pigment { rgbt 1 } interior { media { scattering { 1, 0.5 } } } photons { pass_through } })"},
        {"density", Format::Binary, "input.df3", stage + R"(
            box { 0, 1 hollow pigment { density_file df3 "input.df3" colour_map { [0 rgbt 1] [1 rgbt 0.5] } }
                interior { media { emission 1 intervals 2 density { density_file df3 "input.df3" interpolate 1 } } } })"},
    };
}

void append_words(std::vector<std::string>& words, std::string_view line) {
    std::istringstream text{std::string(line)};
    for (std::string word; text >> word;) words.push_back(word);
}

std::string_view own_switches(Format format, std::string_view input) {
    if (format != Format::SceneText && format != Format::OptionText) return {};
    // Both openings are comments in their own language. The plus is also the start of the first
    // switch, so it is kept: "//+W9 +H2" gives "+W9 +H2".
    const std::string_view opening = format == Format::SceneText ? "//+" : ";+";
    if (!input.starts_with(opening)) return {};
    return input.substr(0, input.find('\n')).substr(opening.size() - 1);
}

}  // namespace

std::span<const Target> Targets() {
    // Built at the first call and kept until exit, so the spans handed out stay valid.
    static const std::vector<Target> targets = make_targets();
    return targets;
}

void Run_Target(const Target& target, std::string_view input) {
    std::vector<InputFile> files{{target.input_name, input}};
    if (!target.scene.empty()) files.push_back({"scene.kyt", target.scene});

    std::vector<std::string> arguments{"+Iscene.kyt", "+W6", "+H4", "+FP"};
    append_words(arguments, target.switches);
    append_words(arguments, own_switches(target.format, input));
    Run_In_Sandbox(files, arguments);
}

}  // namespace corvel::fuzz
