#include "views/window_classes.h"

#include <algorithm>

#include "app/application.h"
#include "resources/resource.h"
#include "views/about_box.h"
#include "views/main_window.h"
#include "views/message_window.h"
#include "views/render_animation.h"
#include "views/render_window.h"
#include "views/splash_window.h"

namespace corvel::gui {
namespace {

constexpr int no_icon = 0;

struct ClassRow {
    const char* name;
    WNDPROC procedure;
    UINT style;
    int icon;
    const char* cursor = IDC_ARROW;
    bool button_face = false;  // the others paint every pixel themselves
};

const ClassRow class_rows[] = {
    {main_window_class, MainWndProc, 0, IDI_PROGRAM},
    {message_window_class, MessageWndProc, 0, no_icon},
    {render_window_class, RenderWndProc, CS_BYTEALIGNCLIENT, IDI_RENDER_WINDOW, IDC_CROSS},
    {splash_window_class, SplashWndProc, CS_BYTEALIGNCLIENT, IDI_PROGRAM},
    {about_window_class, AboutWndProc, CS_BYTEALIGNCLIENT, IDI_PROGRAM},
    {render_animation_class, RenderAnimWndProc, CS_BYTEALIGNCLIENT, no_icon, IDC_ARROW, true},
};

bool register_class(const ClassRow& row) {
    WNDCLASS description{};
    description.style = row.style;
    description.lpfnWndProc = row.procedure;
    description.hInstance = app.instance;
    description.hIcon = row.icon != no_icon ? LoadIcon(app.instance, MAKEINTRESOURCE(row.icon)) : nullptr;
    description.hCursor = LoadCursor(nullptr, row.cursor);
    description.hbrBackground = row.button_face ? GetSysColorBrush(COLOR_BTNFACE) : nullptr;
    description.lpszClassName = row.name;
    return RegisterClass(&description) != 0;
}

}  // namespace

bool RegisterWindowClasses() {
    return std::ranges::all_of(class_rows, register_class);
}

void UnregisterWindowClasses() {
    for (const ClassRow& row : class_rows) UnregisterClass(row.name, app.instance);
}

}  // namespace corvel::gui
