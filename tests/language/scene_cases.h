// Tables of little scenes, each with the text it should print, the error it should end in or the warning it should
// draw.
#pragma once

#include <initializer_list>
#include <string>

#include "support/harness.h"

namespace corvel::test {

struct SceneCase {
    std::string scene;
    std::string expected;
    Files files{};
};
using SceneCases = std::initializer_list<SceneCase>;

inline std::string Excerpt(const std::string& scene) {
    return scene.substr(0, 300);
}

// `Show(n)` prints a number as a whole one, followed by a blank.
inline RunResult Parse_Case(const SceneCase& row) {
    return Parse("#macro Show(Number) #debug concat(str(Number, 0, 0), \" \") #end " + row.scene, row.files);
}

inline void Expect_Output(SceneCases rows) {
    for (const SceneCase& row : rows) {
        const RunResult run = Parse_Case(row);
        EXPECT_THAT(run, Succeeds()) << Excerpt(row.scene);
        EXPECT_EQ(run.debug, row.expected) << Excerpt(row.scene);
    }
}

inline void Expect_Errors(SceneCases rows) {
    for (const SceneCase& row : rows) EXPECT_THAT(Parse_Case(row), Fails_With(row.expected)) << Excerpt(row.scene);
}

inline void Expect_Warnings(SceneCases rows) {
    for (const SceneCase& row : rows) EXPECT_THAT(Parse_Case(row), Warns(row.expected)) << Excerpt(row.scene);
}

inline std::string Repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

}  // namespace corvel::test
