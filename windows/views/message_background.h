// What lies behind the messages: a plain colour, or a picture repeated as tiles.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi.h"

namespace corvel::gui {

bool CanShowTiles();

void LoadSavedBackground();

// Follows a change of the setting between plain and tiled.
void ApplyTiledBackground();

// These switch tiling on, or tell the user that the picture could not be loaded.
void ChooseBuiltInTile(int number);
bool UseTileFile(const std::string& path);
void BrowseForTile();

// Lets the user change the colour of the text or of the plain background.
void ChooseMessageColour(int& setting);

// `scroll` is how far the text has moved, in pixels; the tiles move with it.
void PaintMessageBackground(const Canvas& canvas, Size area, long long scroll_x, long long scroll_y);

// The chosen colour, unless it would vanish on the plain background as the default white does on the default grey.
COLORREF MessageTextColour();

// Some tiles are too busy for a rule to be seen on them.
std::optional<COLORREF> ColourBehindRules();

}  // namespace corvel::gui
