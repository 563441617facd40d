/*
 * Converts window points to picture pixels, and a dragged rectangle to command-line switches.
 * FitPicture and ScrolledPicture each describe a placement as a PictureView, and pixel_at does the
 * conversion for both. A drag passes through SelectRegion and then RegionText; HoldsRegion and
 * WithoutRegion later search for that exact text, so they need the same string that was appended.
 */
#include "logic/picture_geometry.h"

#include <algorithm>
#include <cstdint>

#include "base/messages.h"

namespace corvel::gui {
namespace {

constexpr int smallest_region = 3;

int nearest_pixel(int offset, int shown, int pixels) {
    // With 800 pixels shown in 200, offset 50 is pixel 200. The product is taken in 64 bits, and a
    // shown size of 0 is divided as 1.
    const std::int64_t pixel = std::int64_t{offset} * pixels / std::max(shown, 1);
    return static_cast<int>(std::clamp<std::int64_t>(pixel, 0, std::max(pixels - 1, 0)));
}

// With eyes 400 wide, columns 300 to 450 hold more on the left and become 300 to 399; columns 380
// to 500 become 0 to 100 of the right eye. A tie goes to the right.
void move_into_one_eye(Region& region, int eye_width) {
    const int last_column = eye_width - 1;
    if (region.right <= last_column) return;
    if (region.left > last_column) {
        region.left -= eye_width;
        region.right -= eye_width;
    } else if (region.right - last_column < last_column - region.left) {
        region.right = last_column;
    } else {
        region.left = 0;
        region.right -= eye_width;
    }
}

}  // namespace

Point PictureView::pixel_at(Point in_window) const {
    return {nearest_pixel(in_window.x - origin.x, shown.width, picture.width),
            nearest_pixel(in_window.y - origin.y, shown.height, picture.height)};
}

PictureView FitPicture(Size picture, Size client) {
    // Returning early keeps the divisions below from dividing by zero.
    if (picture.width < 1 || picture.height < 1) return {picture, {}, {}};
    const std::int64_t full_width_height = std::int64_t{client.width} * picture.height / picture.width;
    const std::int64_t full_height_width = std::int64_t{client.height} * picture.width / picture.height;
    // An 800 x 600 picture in a 400 x 400 window would be 533 wide at full height, so the width
    // decides: 400 x 300, with 50 rows free above and below.
    const Size shown = full_height_width >= client.width ? Size{client.width, static_cast<int>(full_width_height)}
                                                         : Size{static_cast<int>(full_height_width), client.height};
    return {picture, {(client.width - shown.width) / 2, (client.height - shown.height) / 2}, shown};
}

PictureView ScrolledPicture(Size picture, Point scroll) {
    return {picture, {-scroll.x, -scroll.y}, picture};
}

std::optional<Region> SelectRegion(Point from, Point to, Size display, bool stereo) {
    // Clamped, because the engine would read a fraction above 1 as a pixel number.
    const PictureView whole = ScrolledPicture(display, {});
    from = whole.pixel_at(from);
    to = whole.pixel_at(to);
    Region region{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    if (stereo) move_into_one_eye(region, display.width / 2);
    // The edges are included, so a difference of 3 is four pixels. The test follows the move into
    // one eye because that can narrow the region.
    if (region.right - region.left < smallest_region || region.bottom - region.top < smallest_region) {
        return std::nullopt;
    }
    return region;
}

std::string RegionText(Region region, Size display, bool stereo) {
    // Fractions run from 0 at the first pixel to 1 at the last, hence the - 1. A region from
    // SelectRegion implies a display large enough that neither divisor is zero.
    const double last_column = display.width / (stereo ? 2 : 1) - 1;
    const double last_row = display.height - 1;
    return String_Printf(" +sc%f +sr%f +ec%f +er%f", region.left / last_column, region.top / last_row,
                         region.right / last_column, region.bottom / last_row);
}

bool HoldsRegion(std::string_view command_line, std::string_view region_text) {
    return !region_text.empty() && command_line.find(region_text.substr(1)) != std::string_view::npos;
}

std::string WithoutRegion(std::string command_line, std::string_view region_text) {
    if (!HoldsRegion(command_line, region_text)) return command_line;
    // The form with the blank is preferred, so that the blank goes too. HoldsRegion has made sure
    // that one of the two forms is found; erasing at npos would throw.
    if (command_line.find(region_text) == std::string::npos) region_text.remove_prefix(1);
    return command_line.erase(command_line.find(region_text), region_text.size());
}

}  // namespace corvel::gui
