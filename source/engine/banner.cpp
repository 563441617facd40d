/*
 * Prints the engine's opening lines, help screens and credits through Banner_Printf, and gives
 * callers the title and notice as strings. Both forms draw on the same constants, so what is
 * printed and what is handed out agree. Print_Usage uses the screen number as an index into a
 * table of fixed texts, and a number outside the table leads to the credits. The credits ask the
 * libraries for their versions as the program runs, and cut the number out where the answer is a
 * longer text.
 */
#include "engine/banner.h"

// Each of libjpeg's headers needs the one before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/messages.h"
#include "base/platform.h"

namespace corvel {
namespace {

constexpr const char* version = "3.5";

#if defined(__clang__)
// Clang is tested first because it defines __MINGW32__ too when it builds for MinGW; such a build
// is tagged ".clang".
constexpr const char* build_tag = ".clang";
#elif defined(__MINGW32__)
constexpr const char* build_tag = ".mingw";
#else
constexpr const char* build_tag = ".gcc";
#endif

// Print_Banner loops over these lines, but Edition_Notice names the elements 0 to 2, so a line
// added here has to be added there as well.
constexpr std::array edition_notice = {
    "This is an unofficial version compiled by:",
    "The Binovue project",
    "The Vantorel(tm) is not responsible for supporting this version.",
};

// The position in the table is the screen number: 0 is the list of parts, 1 to 7 are the parts it
// names. With these eight texts last_usage_screen has to be 7: a smaller value does not compile,
// and a larger one would leave null pointers at the end. Each text starts with a line break, which
// prints as a blank line above its heading.
constexpr std::array<const char*, last_usage_screen + 1> usage_screens = {
    R"(
Usage: CORVEL [+/-]Option1 [+/-]Option2 ... (-h or -? for help)

  Example: CORVEL scene.ini +Iscene.kyt +Oscene.tga +W320 +H200
  Example: CORVEL +Iscene.kyt +Oscene.tga +W160 +H200 +V -D +X

The help screen is divided into several parts. To access one part
just enter the number of the screen after the -? option or the
-help option.

E.g. use -?5 or -help5 to see the help screen about the tracing
options.

  Number  Part
    1     Parsing Options
    2     Output Options
    3     Output Options - display related
    4     Output Options - file related
    5     Tracing Options
    6     Animation Options
    7     Redirecting Options
)",
    R"(
Parsing options

  I<name> = input file name
  HI<name>= header include file name
  L<name> = library path prefix
  MVn.n   = set compability to version n.n
  SU      = split bounded unions if children are finite
  UR      = remove unnecessary bounding objects
)",
    R"(
Output options

  Hnnn    = image height
  Wnnn    = image width

  SRnn    = start at row nn | SR0.nn start row at nn percent of screen
  ERnn    = end   at row nn | ER0.nn end   row at nn percent of screen
  SCnn    = start at col nn | SC0.nn start col at nn percent of screen
  ECnn    = end   at col nn | EC0.nn end   col at nn percent of screen

  C       = continue aborted trace
  P       = pause before exit
  V       = verbose messages on
  Xnnn    = enable early exit by key hit (every nnn pixels)
)",
    R"(
Output options - display related

  Dxy     = display in format x, using palette option y
  SPnnn   = Mosaic Preview display, Start grid size = 2, 4, 8, 16, ...
  EPnnn   = Mosaic Preview display, End grid size   = 2, 4, 8, 16, ...
  UD      = draw vista rectangles
)",
    R"(
Output options - file related

  Bnnn    = Use nnn KB for output file buffer
  Fx      = write output file in format x
            FC - Compressed Targa with 24 or 32 bpp
            FJn - JPEG (quality n, n = 0 to 100, default is 75)
            FNn - PNG (n bits/color, n = 5 to 16, default is 8)
            FP - PPM
            FS - System specific
            FT - Uncompressed Targa with 24 or 32 bpp
  O<name> = output file name

  HTx     = write CPU utilization histogram in format x
            HTC - Comma separated values (CSV - spreadsheet)
            HTN - PNG grayscale
            HTP - PPM heightfield
            HTS - System specific
            HTT - Uncompressed TGA heightfield
            HTX - No histogram output
  HN<name>= histogram filename
  HSx.y   = histogram grid number of x, y divisions
)",
    R"(
Tracing options

  MBnnn   = use slabs if more than nnn objects
  Qn      = image quality (0 = rough, 9 = full, R = radiosity)
  QR      = enable radiosity calculations for ambient light

  A0.n    = perform antialiasing
  AMn     = use non-adaptive (n=1) or adaptive (n=2) supersampling
  Jn.n    = set antialiasing-jitter amount
  Rn      = set antialiasing-depth (use n X n rays/pixel)

  UL      = use light buffer
  UV      = use vista buffer
)",
    R"(
Animation options

  Kn.n      = set frame clock to n.n
  KFInnn    = Initial frame number
  KFFnnn    = Final frame number
  KInnn.nn  = Initial clock value
  KFnnn.nn  = Final clock value
  SFnn      = Start subset at frame nn
  SF0.nn    = Start subset nn percent into sequence
  EFnn      = End subset at frame nn
  EF0.n     = End subset nn percent into sequence
  KC        = Calculate clock value for cyclic animation

  UF        = use field rendering
  UO        = use odd lines in odd frames
)",
    R"(
Redirecting options

  GI<name>= write all .INI parameters to file name
  Gx<name>= write stream x to console and/or file name
            GA - All streams (except status)
            GD - Debug stream
            GF - Fatal stream
            GR - Render stream
            GS - Statistics stream
            GW - Warning stream
)",
};

// "LIBTIFF, Version 4.5.0\nCopyright..." gives "4.5.0".
std::string version_number_in(std::string_view text) {
    // Also the limit when nothing after the number ends it, since the search below then finds no
    // position and returns a huge value.
    constexpr std::size_t longest = 10;
    // Without a digit the search returns npos, and removing more than the text holds is undefined.
    // The minimum removes the whole text instead, and the result is empty.
    text.remove_prefix(std::min(text.find_first_of("0123456789"), text.size()));
    // In the example above the digit is at 17, so 17 characters go; the line break is then at 5,
    // and the first 5 characters are kept. Small letters count as part of the number, so that a
    // version such as "6b" stays whole.
    return std::string(
        text.substr(0, std::min(text.find_first_not_of("0123456789.abcdefghijklmnopqrstuvwxyz"), longest)));
}

// libjpeg keeps its version among its messages.
std::string jpeg_version() {
    jpeg_error_mgr errors{};
    // jpeg_std_error fills in the structure and returns its address, so the message table can be
    // read without setting up a compressor or decompressor. The result is a copy and does not
    // depend on `errors`.
    return version_number_in(jpeg_std_error(&errors)->jpeg_message_table[JMSG_VERSION]);
}

void print_credits() {
    Banner_Printf("\nCorvel is a ray tracer; its Binovue edition adds stereoscopic rendering.\n");
    Banner_Printf("\nOther contributors listed in the documentation.\n");
    Banner_Printf("\nSupport libraries used by Corvel:\n");
    Banner_Printf("  zlib %s, for compression\n", zlibVersion());
    // libpng makes no use of the argument here, so no PNG structure has to be created first.
    Banner_Printf("  libpng %s, for PNG files\n", png_get_libpng_ver(nullptr));
    Banner_Printf("  libjpeg %s, for JPEG files\n", jpeg_version().c_str());
    // The temporary string lives until the end of the whole statement, so its characters are still
    // there while Banner_Printf reads them.
    Banner_Printf("  libtiff %s, for TIFF files\n", version_number_in(TIFFGetVersion()).c_str());
}

}  // namespace

void Print_Banner() {
    Banner_Printf("Quillvane(tm) Ray Tracer Version %s %s (%s)\n", version, Platform_Name(), build_tag);
    for (const char* line : edition_notice) Banner_Printf("  %s\n", line);
    Banner_Printf("Corvel comes with no warranty of any kind.\n");
}

void Print_Usage(int screen) {
    // The number is checked before the cast, which would turn -1 into a huge index. So -1 and 8
    // both print the credits, while 0 prints the list of parts.
    if (screen >= 0 && screen <= last_usage_screen) {
        // Passed as an argument and not as the format, so that a percent sign in a help text would
        // print as it stands.
        Banner_Printf("%s", usage_screens[static_cast<std::size_t>(screen)]);
    } else {
        print_credits();
    }
}

const char* Platform_Name() {
    return on_windows ? "win64" : "linux";
}

std::string Engine_Title() {
    // Unlike the first line of the banner, this leaves out the platform's name and the brackets
    // round the build tag.
    return String_Printf("Quillvane(tm) Ray Tracer Version %s %s", version, build_tag);
}

std::string Edition_Notice() {
    // The lines are joined by line breaks with none after the last, and without the indent that
    // Print_Banner gives them.
    return String_Printf("%s\n%s\n%s", edition_notice[0], edition_notice[1], edition_notice[2]);
}

}  // namespace corvel
