// Where the build has put what the tests need.
#pragma once

#include <string>

namespace corvel::test {

// A file or folder below the project's root.
std::string Project_Path(const std::string& relative_path);

std::string Console_Program();

}  // namespace corvel::test
