/*
 * Turns a rectangle dragged over the picture into a render region. OfferRegion has the corners
 * checked and converted, asks the user, and then either renders the region at once or passes its
 * text to the render settings.
 */
#include "rendering/regions.h"

#include "app/application.h"
#include "app/commands.h"
#include "app/help.h"
#include "app/session.h"
#include "base/messages.h"
#include "rendering/display.h"
#include "rendering/render_control.h"
#include "resources/resource.h"

namespace corvel::gui {
namespace {

bool user_accepts(const Region& region, RegionUse use) {
    const char* offer = use == RegionUse::RenderNow
                            ? "Press OK to render this region now.\n(You may shift-drag to set a "
                              "permanent region next time)."
                            : "Press OK to append this region to the command-line.\n";
    const std::string text =
        String_Printf("Selection is %d,%d to %d,%d\n\n%s", region.left, region.top, region.right, region.bottom, offer);
    return ShowBox(text, "Render region", MB_OKCANCEL) == IDOK;
}

}  // namespace

void OfferRegion(Point from, Point to, RegionUse use) {
    const std::optional<Region> region = SelectRegion(from, to, display.size, display.stereo);
    if (!region) return;
    const std::string text = RegionText(*region, display.size, display.stereo);
    if (!user_accepts(*region, use)) return;

    // Reached only after the user agreed. The earlier region leaves the command line first, so
    // that it does not stand beside the new one.
    SetCommandLine(WithoutRegion(app.settings.command_line, app.region));
    if (use == RegionUse::RenderNow) {
        // Set before the call, because RenderLoop runs the whole render before it returns.
        app.region = text;
        RenderLoop({.selected_region = true});
    } else {
        app.pending_region = text;
        HandleMenuCommand(CMD_RENDER_SETTINGS, 0);
    }
}

}  // namespace corvel::gui
