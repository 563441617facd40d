/*
 * Measures, places and scrolls windows and reads texts out of controls. Both placing functions
 * take their bounds from area_of_parent, in screen coordinates, and move the window in one step.
 * The texts of list boxes and combo boxes share item_text, which differs only in the messages it
 * sends. FillSectionCombo joins the profile functions to a direct read of the file, so it has to
 * flush before it reads.
 */
#include "platform/window_tools.h"

#include <shlwapi.h>
#include <windowsx.h>

#include <algorithm>

#include "logic/texts.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/process.h"

namespace corvel::gui {
namespace {

RECT area_of_parent(HWND parent) {
    // A minimised window reports a position far off the screen, and anything placed by it would
    // end up there too.
    const bool usable = parent != nullptr && IsWindowVisible(parent) && !IsIconic(parent);
    return WindowRect(usable ? parent : GetDesktopWindow());
}

// List boxes and combo boxes hand out their texts in the same way, by different messages.
std::string item_text(HWND control, UINT length_message, UINT text_message, int index) {
    const LRESULT length = SendMessage(control, length_message, index, 0);
    // LB_ERR and CB_ERR are negative, so a bad index gives the same empty text as an empty entry.
    if (length <= 0) return {};
    std::string text(length + 1, '\0');
    SendPointer(control, text_message, index, text.data());
    // The length announced may be greater than that of the text, so the first zero decides.
    return text.substr(0, text.find('\0'));
}

}  // namespace

RECT WindowRect(HWND window) {
    RECT rectangle{};
    GetWindowRect(window, &rectangle);
    return rectangle;
}

RECT ClientRect(HWND window) {
    RECT rectangle{};
    GetClientRect(window, &rectangle);
    return rectangle;
}

Size SizeOf(const RECT& rectangle) {
    return {rectangle.right - rectangle.left, rectangle.bottom - rectangle.top};
}

Point PointOf(LPARAM lparam) {
    return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

void CentreWindow(HWND parent, HWND window) {
    const RECT area = area_of_parent(parent);
    const Size size = SizeOf(WindowRect(window));
    // In an area from 0 to 800, a window 300 wide starts at (0 + 800 - 300) / 2 = 250.
    MoveWindow(window, (area.left + area.right - size.width) / 2, (area.top + area.bottom - size.height) / 2,
               size.width, size.height, TRUE);
}

void FitWindowToParent(HWND parent, HWND window) {
    const RECT area = area_of_parent(parent);
    const RECT place = WindowRect(window);
    // The size is cut down before the position is clamped: with a window wider than the area,
    // area.right - width would lie below area.left, and std::clamp must not be given such bounds.
    const int width = std::min(SizeOf(place).width, SizeOf(area).width);
    const int height = std::min(SizeOf(place).height, SizeOf(area).height);
    MoveWindow(window, std::clamp(place.left, area.left, area.right - width),
               std::clamp(place.top, area.top, area.bottom - height), width, height, TRUE);
}

void LimitSizing(RECT& frame, WPARAM edge, Size largest) {
    // The limit never goes below the system's own minimum width. With a limit of 400, a frame 500
    // wide is 100 too wide; dragged by its left edge it gets that back on the left, so the right
    // edge stands still.
    const int extra_width = std::max(SizeOf(frame).width - std::max(largest.width, GetSystemMetrics(SM_CXMINTRACK)), 0);
    const int extra_height = std::max(SizeOf(frame).height - largest.height, 0);
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) {
        frame.left += extra_width;
    } else {
        frame.right -= extra_width;
    }
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) {
        frame.top += extra_height;
    } else {
        frame.bottom -= extra_height;
    }
}

void InvalidateIfWindow(HWND window, const RECT* area) {
    // To InvalidateRect a null window means every window on the screen.
    if (window != nullptr) InvalidateRect(window, area, FALSE);
}

std::string WindowText(HWND window) {
    std::string text(GetWindowTextLength(window) + 1, '\0');
    // GetWindowTextLength may answer too much; GetWindowText returns what it really copied,
    // without the terminator.
    text.resize(GetWindowText(window, text.data(), static_cast<int>(text.size())));
    return text;
}

std::string ListItemText(HWND list, int index) {
    return item_text(list, LB_GETTEXTLEN, LB_GETTEXT, index);
}

void SetScrollBar(HWND window, int bar, int total, int page, int position) {
    // The range includes its upper end, hence total - 1. With 100 units and a page of 20 it runs
    // from 0 to 99, and the system stops the thumb at 99 - 20 + 1 = 80.
    const SCROLLINFO info{sizeof info,
                          SIF_RANGE | SIF_PAGE | SIF_POS,
                          0,
                          std::max(total - 1, 0),
                          static_cast<UINT>(std::max(page, 1)),
                          position,
                          0};
    SetScrollInfo(window, bar, &info, TRUE);
}

int ScrollTarget(HWND window, int bar, int request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    switch (request) {
        case SB_LINEUP: return info.nPos - 1;
        case SB_LINEDOWN: return info.nPos + 1;
        case SB_PAGEUP: return info.nPos - static_cast<int>(info.nPage);
        case SB_PAGEDOWN: return info.nPos + static_cast<int>(info.nPage);
        case SB_THUMBPOSITION:
        // This position has 32 bits, while the one carried by the scroll message has only 16.
        case SB_THUMBTRACK: return info.nTrackPos;
        default: return info.nPos;
    }
}

void FillSectionCombo(const std::string& ini_path, HWND combo) {
    // ReadFileBytes goes past the profile functions, so whatever they still hold must reach the
    // file first.
    IniFile(ini_path).flush();
    ComboBox_ResetContent(combo);
    for (const std::string& header : SectionHeaders(ReadFileBytes(ini_path).value_or(""))) {
        ComboBox_AddString(combo, header.c_str());
    }
    ComboBox_SetCurSel(combo, 0);
}

int SelectComboEntry(HWND combo, const std::string& text) {
    // Going backwards meets the last of several equal entries first. The comparison heeds case,
    // which CB_FINDSTRINGEXACT would not.
    for (int index = ComboBox_GetCount(combo) - 1; index >= 0; --index) {
        if (item_text(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index) == text) {
            ComboBox_SetCurSel(combo, index);
            return index;
        }
    }
    return CB_ERR;
}

bool CommonControlsAreCurrent() {
    const HMODULE library = GetModuleHandle("comctl32.dll");
    const auto get_version = library != nullptr ? FindExport<DLLGETVERSIONPROC>(library, "DllGetVersion") : nullptr;
    DLLVERSIONINFO version{};
    version.cbSize = sizeof version;
    // A library that is not loaded, or that does not export DllGetVersion, counts as not current.
    if (get_version == nullptr || FAILED(get_version(&version))) return false;
    constexpr std::uint64_t oldest_current = 4;  // packed as major << 16 | minor
    return (std::uint64_t{version.dwMajorVersion} << 16) + version.dwMinorVersion > oldest_current;
}

}  // namespace corvel::gui
