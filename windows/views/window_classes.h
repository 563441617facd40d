// The program's window classes. Other programs find the running instance by the first of these names.
#pragma once

namespace corvel::gui {

constexpr const char* main_window_class = "Binovue02MainWinClass";
constexpr const char* message_window_class = "Binovue02MessageWinClass";
constexpr const char* render_window_class = "Binovue02RenderWinClass";
constexpr const char* splash_window_class = "Binovue02SplashWinClass";
constexpr const char* about_window_class = "Binovue02AboutWinClass";
constexpr const char* render_animation_class = "Binovue02RenderAnimWinClass";

bool RegisterWindowClasses();
void UnregisterWindowClasses();

}  // namespace corvel::gui
