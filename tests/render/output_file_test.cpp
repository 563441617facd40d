/*
 * Checks how picture files are named, written, and taken up again after a stopped render. The
 * tests pass the files of one render into the next, then compare the result with an uninterrupted
 * render through Decoded. That function has ImageMagick turn pictures into plain pixel bytes, and
 * falls back to Png_Rows for PNG files that ImageMagick refuses.
 */
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::Contains;
using testing::Key;

// The rows of a PNG file as stored, before they are unfiltered. Other programs refuse a file that a render beginning
// below the top row wrote, since it lacks rows.
std::string Png_Rows(const std::string& file) {
    std::string compressed;
    // After the 8-byte signature a chunk has 4 bytes of length, 4 of type, the data and 4 of
    // checksum, so at least 12 bytes must remain.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::uint32_t length = 0;
        // The length is stored with its highest byte first. The cast keeps bytes above 127 from
        // turning negative and filling the upper bits.
        for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<std::uint8_t>(file[at + i]);
        // The IDAT chunks are pieces of one compressed stream, so they must be joined before
        // inflating.
        if (file.compare(at + 4, 4, "IDAT") == 0) compressed += file.substr(at + 8, length);
        at += 12 + std::size_t{length};
    }
    z_stream inflater{};
    inflateInit(&inflater);
    inflater.next_in = reinterpret_cast<Bytef*>(compressed.data());
    inflater.avail_in = static_cast<uInt>(compressed.size());
    std::string rows;
    std::array<char, 4096> buffer{};
    int result = Z_OK;
    // A complete stream ends the loop with Z_STREAM_END, and one cut short with Z_BUF_ERROR once
    // no input is left, so a partial file yields the rows it has.
    while (result == Z_OK) {
        inflater.next_out = reinterpret_cast<Bytef*>(buffer.data());
        inflater.avail_out = buffer.size();
        result = inflate(&inflater, Z_SYNC_FLUSH);
        rows.append(buffer.data(), buffer.size() - inflater.avail_out);
    }
    inflateEnd(&inflater);
    return rows;
}

// The pictures among the files, as ImageMagick decodes them: two PNG files may hold the same rows in different
// compressed streams.
Files Decoded(const Files& files) {
    const ScratchFolder folder;
    Files pictures;
    for (const auto& [name, contents] : files) {
        if (name.ends_with(".kyt")) continue;
        folder.write(name, contents);
        const std::string command = "convert " + name + " -depth 16 rgba:decoded 2>/dev/null";
        if (std::system(command.c_str()) == 0) {
            pictures[name] = folder.read("decoded");
        } else if (name.ends_with(".png")) {
            pictures[name] = Png_Rows(contents);
        } else {
            ADD_FAILURE() << "ImageMagick cannot read " << name;
        }
    }
    return pictures;
}

const std::string scene = R"(
    camera { location -3 * z }
    light_source { <3, 4, -5>, 1 }
    sphere { 0, 1 pigment { rgb <1, 0.6, 0.2> } })";

TEST(OutputFile, NameFollowsSceneFormatAndFrame) {
    // The frame number is padded to the three digits of the final frame, 100.
    const std::pair<const char*, const char*> cases[] = {
        {"+FN", "scene.png"},
        {"+FS", "scene.bmp"},
        {"+FJ90", "scene.jpg"},
        {"+FT +Oout", "out.tga"},
        {"+FC +Oout.img", "out.img"},
        {"+FT +Oout.image", "out.image.tga"},
        {"+FN +Oanim.png +KFF100 +SF7 +EF7", "anim007.png"},
    };
    for (const auto& [options, name] : cases) EXPECT_THAT(Render(scene, options).files, Contains(Key(name))) << options;
    EXPECT_THAT(Render(scene, "+FD"), Fails_With("Dump format no longer supported."));
    EXPECT_THAT(Render(scene, "+Omissing/out"), Fails_With("Cannot open output file."));
    EXPECT_THAT(Render(scene, "+FS +O-"), Fails_With("BMP files cannot be written to stdout (cannot seek)."));
}

TEST(OutputFile, StoppedAndContinuedRenderEqualsAnUninterruptedOne) {
    for (const std::string options :
         {"+FP", "+FS", "+FT +UA", "+FC", "+FN", "+FN12 +UA", "+FS +SR4", "+FN +SR4", "+FP +A +AM2 -J"}) {
        const Files whole = Render(scene, options).files;
        // With rows of 16 pixels, 3 stops inside the first row and 150 inside the tenth, after 9 *
        // 16 = 144.
        for (const long stop : {0, 3, 150}) {
            const RunResult stopped =
                Render({.scene = scene, .options = options, .front_end = {.abort_at_pixel = stop}});
            ASSERT_EQ(stopped.status, 2);
            EXPECT_EQ(Decoded(Render(scene, options + " +C", stopped.files).files), Decoded(whole))
                << options << " stopped at " << stop;
        }
        // A finished picture has nothing left to do, so no pixel may be traced again.
        const RunResult again = Render(scene, options + " +C", whole);
        EXPECT_EQ(Decoded(again.files), Decoded(whole)) << options;
        EXPECT_EQ(again.pixels_finished, 0) << options;
    }
}

TEST(OutputFile, RowsReadBackAreShown) {
    const RunResult run = Render(scene, "+FN +C +D", Render(scene, "+FN").files);
    EXPECT_THAT(run, Succeeds());
    EXPECT_EQ(run.plotted.size(), 16U * 16U);
}

TEST(OutputFile, ContinuingNeedsAFileWithWholeRows) {
    // Without a file to continue, the render warns and starts afresh.
    const RunResult fresh = Render(scene, "+C");
    EXPECT_THAT(fresh, Warns("Cannot open continue trace output file."));
    EXPECT_EQ(fresh.files, Render(scene).files);

    Files cut = fresh.files;
    // The cut falls within a row, not at the end of one.
    cut["scene.ppm"].resize(100);
    EXPECT_THAT(Render(scene, "+C", cut), Fails_With("Error reading aborted data file."));
}

}  // namespace
}  // namespace corvel::test
