// The engine's fixed texts: the banner, the help screens and the credits.
#pragma once

#include <string>

namespace corvel {

constexpr int last_usage_screen = 7;
constexpr int credits_screen = -1;

void Print_Banner();

// Screen 0 is the overview; any number without a screen gives the credits.
void Print_Usage(int screen);

// The pieces of the banner, which the "InIn" message carries too.
const char* Platform_Name();
std::string Engine_Title();
std::string Edition_Notice();

}  // namespace corvel
