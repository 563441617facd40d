// How far a render has come and how fast it goes, as the titles, the status bar and the statistics tell it.
#pragma once

#include "logic/picture_geometry.h"

namespace corvel::gui {

// On the GUI thread, before the render thread starts.
void ResetRenderProgress();

// Time spent paused does not count.
void PauseRenderClock();
void ResumeRenderClock();

// On the render thread: the engine has reached this row.
void NoteRow(int y);
// The picture that progress is measured against: the display, or one eye's view when there is none.
Size ProgressSize();
// The seconds between the last two changes of the title, which is the time of a row when rows are slow.
int LastRowSeconds();

void ShowRenderSpeed();
void ShowRenderPercentage();

// On the render thread, at the end: prints the processor time on the statistics stream.
void ShowFinalRenderSpeed(bool show_average);

}  // namespace corvel::gui
