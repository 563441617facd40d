// The renders for which the front end brings its own files: the demonstration, the benchmark and the pictures of the
// editor's Insert menu.
#pragma once

namespace corvel::gui {

// From the menu: asks for further options, and leaves the renderer's default INI file out.
void RunDemo();
// For /DEMO, which tests the installation. Returns whether it succeeded.
bool RunLaunchDemo();

void RunBenchmark();

void PrepareInsertMenuImages();

}  // namespace corvel::gui
