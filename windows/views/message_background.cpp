/*
 * Holds the one picture that is tiled behind the messages and paints either that or a plain
 * colour. Built-in tiles and files both end in use_tile, which replaces the tile and its saved
 * name only after the new bitmap has been made, so a failed load leaves the old background in
 * place. Painting, text colour and rule colour all ask is_tiled, which needs both the setting and
 * a bitmap, so they agree on what is showing.
 */
#include "views/message_background.h"

#include <commdlg.h>

#include <array>
#include <cstdlib>

#include "app/application.h"
#include "app/help.h"
#include "base/text.h"
#include "dialogs/file_dialogs.h"
#include "logic/bitmap_file.h"
#include "logic/paths.h"
#include "platform/files.h"
#include "platform/window_tools.h"
#include "resources/resource.h"
#include "views/message_window.h"
#include "views/palettes.h"

namespace corvel::gui {
namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);

// The built-in tiles up to the light one bring their text colour with them.
constexpr int busy_tile = 1;
constexpr int light_tile = 5;

Picture tile;
// Painted behind a rule while tiles show; empty leaves the tile visible there. Built-in tiles up
// to light_tile set or clear it and a browsed file clears it, but a built-in tile above light_tile
// leaves it as it was.
std::optional<COLORREF> behind_rules;

bool is_tiled() {
    return app.settings.tiled_background && tile.bitmap;
}

// From 0 to 255.
int brightness(COLORREF colour) {
    // The weights add up to 100, so white gives 255 and black 0; RGB(255, 255, 0) gives 89 * 255 /
    // 100 = 226.
    return (30 * GetRValue(colour) + 59 * GetGValue(colour) + 11 * GetBValue(colour)) / 100;
}

bool use_tile(std::string_view packed, const std::string& name) {
    Picture picture = BitmapFromPackedDIB(packed, RenderPalette());
    if (!picture.bitmap) return false;
    tile = std::move(picture);
    app.settings.background_file = name;
    app.settings.tiled_background = true;
    InvalidateIfWindow(MessageWindow());
    return true;
}

bool use_built_in_tile(int number) {
    if (!use_tile(ResourceBytes(IDB_TILE_0 + number, RT_BITMAP), std::to_string(number))) {
        WarningBox("Failed to load internal bitmap", "Error");
        return false;
    }
    if (number <= light_tile) behind_rules = number == busy_tile ? std::optional(black) : std::nullopt;
    return true;
}

std::optional<std::string> LoadBitmapFile(const std::string& path) {
    const HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    std::optional<std::string> packed = PackBitmapFile(ReadFileBytes(path).value_or(""));
    SetCursor(cursor);
    return packed;
}

}  // namespace

bool CanShowTiles() {
    return ScreenBitsPerPixel() >= 8;
}

void LoadSavedBackground() {
    if (!CanShowTiles()) app.settings.tiled_background = false;
    if (!app.settings.tiled_background) return;
    std::string& name = app.settings.background_file;
    // The length of the name tells the two kinds apart: more than one character is a path, a
    // single digit is a built-in tile. "3" loads tile 3; an empty name or a single other character
    // loads tile 0.
    if (name.size() > 1) {
        if (UseTileFile(name)) return;
        name = "0";  // so that the next start does not complain again
    }
    app.settings.tiled_background = use_built_in_tile(name.size() == 1 && Is_Digit(name[0]) ? name[0] - '0' : 0);
}

void ApplyTiledBackground() {
    if (app.settings.tiled_background && !tile.bitmap && !use_built_in_tile(0)) {
        app.settings.tiled_background = false;
        app.settings.background_file.clear();
    }
    InvalidateIfWindow(MessageWindow());
}

void ChooseBuiltInTile(int number) {
    // Only a choice made here changes the text colour. LoadSavedBackground calls use_built_in_tile
    // directly, so a colour that the user picked after the tile survives the next start.
    if (use_built_in_tile(number) && number <= light_tile)
        app.settings.text_colour = number == light_tile ? black : white;
}

bool UseTileFile(const std::string& path) {
    // A file that gives no bitmap is passed on as empty bytes; their header reads as zeros,
    // BitmapFromPackedDIB returns an empty picture and use_tile reports failure.
    if (use_tile(LoadBitmapFile(path).value_or(""), path)) return true;
    WarningBox("Failed to load bitmap file", "Error");
    return false;
}

void BrowseForTile() {
    const std::optional<std::string> path = AskForTileFile(app.settings.last_tile_folder, app.settings.last_tile_name);
    if (!path) return;
    app.settings.last_tile_folder = FolderOf(*path);
    app.settings.last_tile_name = FileNameWithExtension(*path);
    if (UseTileFile(*path)) behind_rules.reset();
}

void ChooseMessageColour(int& setting) {
    static std::array<COLORREF, 16> custom_colours{};
    CHOOSECOLOR request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = app.main_window;
    request.rgbResult = setting;
    request.lpCustColors = custom_colours.data();
    request.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
    if (ChooseColor(&request)) setting = static_cast<int>(request.rgbResult);
    InvalidateIfWindow(MessageWindow());
}

void PaintMessageBackground(const Canvas& canvas, Size area, long long scroll_x, long long scroll_y) {
    if (!is_tiled()) return canvas.fill({0, 0, area.width, area.height}, app.settings.background_colour);
    const GdiObject<HBRUSH> brush(CreatePatternBrush(tile.bitmap.get()));
    const RECT all{0, 0, area.width, area.height};
    // Only the remainder matters, as the pattern repeats: 70 pixels scrolled over a tile 32 high
    // puts the origin at -6. It is taken before the cast, so a long scroll still fits an int.
    SetBrushOrgEx(canvas, -static_cast<int>(scroll_x % tile.size.width), -static_cast<int>(scroll_y % tile.size.height),
                  nullptr);
    FillRect(canvas, &all, brush.get());
}

COLORREF MessageTextColour() {
    constexpr int least_contrast = 24;
    const int background = brightness(app.settings.background_colour);
    const bool legible = std::abs(brightness(app.settings.text_colour) - background) >= least_contrast;
    // On a background of RGB(240, 240, 240), white text differs by 15, less than 24, and is
    // replaced; 240 is above 127, so black is used. The saved setting stays unchanged.
    if (is_tiled() || legible) return app.settings.text_colour;
    return background > brightness(white) / 2 ? black : white;
}

std::optional<COLORREF> ColourBehindRules() {
    return is_tiled() ? behind_rules : std::nullopt;
}

}  // namespace corvel::gui
