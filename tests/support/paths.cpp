/*
 * Turns macros set by the build into the paths that tests use.
 */
#include "support/paths.h"

namespace corvel::test {

std::string Project_Path(const std::string& relative_path) {
    return CORVEL_SOURCE_DIR "/" + relative_path;
}

std::string Console_Program() {
    return CORVEL_PROGRAM;
}

}  // namespace corvel::test
