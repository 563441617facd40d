// Where a picture lies in the render window, and how a rectangle dragged over it becomes a render region.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvel::gui {

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(Point, Point) = default;
};

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(Size, Size) = default;
};

// A picture and the rectangle of the window that shows it.
struct PictureView {
    Size picture;
    Point origin;
    Size shown;

    // The pixel under a point of the window, or the nearest one.
    Point pixel_at(Point in_window) const;
};

// As large as fits, centred, with the aspect kept.
PictureView FitPicture(Size picture, Size client);
PictureView ScrolledPicture(Size picture, Point scroll);

// Pixels of one eye's picture, the edges included.
struct Region {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(Region, Region) = default;
};

// The region between two pixels of the display, unless it is too small to be meant. In a stereoscopic display a
// selection across the seam keeps the side that holds more of it.
std::optional<Region> SelectRegion(Point from, Point to, Size display, bool stereo);

// The switches that render just the region. They start with a blank, ready to be appended to a command line.
std::string RegionText(Region region, Size display, bool stereo);

// Both also find the switches at the very start of the line, where they lack their blank.
bool HoldsRegion(std::string_view command_line, std::string_view region_text);
std::string WithoutRegion(std::string command_line, std::string_view region_text);

}  // namespace corvel::gui
