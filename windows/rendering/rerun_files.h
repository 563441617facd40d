// Keeps the rerun files (logic/rerun_records.h) and offers them in the Rerun menu. The demonstration and the benchmark
// leave none.
#pragma once

#include <utility>
#include <vector>

#include "logic/rerun_records.h"

namespace corvel::gui {

// On the render thread, once the options are known.
void WriteRerunInfo();
// The engine's INI writer asks for permission like any other, but this file is the front end's own.
bool IsWritingRerunInfo();

// On the render thread, at the end: adds the statistics, and files the record of a render that has finished.
void CloseRerunInfo(bool finished);

// Newest first, each with the number of its file.
std::vector<std::pair<int, RerunRecord>> FiledRenders();

bool CanContinueRender();
void BuildRerunMenu();

}  // namespace corvel::gui
