// The statistics report that follows each frame and each animation.
#pragma once

#include <cstdint>
#include <string>

#include "base/statistics.h"

namespace corvel {

void Print_Statistics(const char* title, const RenderStatistics& statistics);

void Add_Statistics(RenderStatistics& totals, const RenderStatistics& part);

const char* Test_Row_Name(TestRow row);

// Right-aligned for the report's columns. A number that would not fit is given in millions, with an "m".
std::string Counter_To_Text(std::uint64_t count);

}  // namespace corvel
