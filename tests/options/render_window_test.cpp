/*
 * Checks how start and end switches become a half-open window of columns and rows, and how preview
 * and histogram sizes are adjusted to fit the picture.
 */
#include "options/render_window.h"

#include "options/options_fixture.h"

namespace corvel::test {
namespace {

using testing::FieldsAre;
using testing::HasSubstr;

struct RenderWindowTest : OptionsTest {
    static void fix(const std::string& switches) {
        // Options outlast a call of give, so each set of switches must start from the defaults.
        // The usual size comes first so that the switches can override it.
        Set_Option_Defaults();
        give({"+W640 +H480 " + switches});
        Fix_Preview_Sizes();
    }
};

TEST_F(RenderWindowTest, NumbersCountFromOneAndFractionsFromTheSize) {
    // A quarter of 640 is column 160 counted from one, hence 159. As an end, 1 means the whole
    // height; as a start, it means the first row.
    fix("+SC0.25 +EC0.5 +SR1 +ER1");
    EXPECT_THAT(options.window, FieldsAre(159, 320, 0, 480));
    fix("+SC10 +EC1e30 +SR-4 +ER20");
    EXPECT_THAT(options.window, FieldsAre(9, 640, 0, 20));
}

TEST_F(RenderWindowTest, AnEmptyPictureIsFatal) {
    // The last pair gives a start of 29 and an end of 29, which is empty.
    for (const char* switches : {"+W0", "+H-3", "+W2000000000", "+SR481", "+SC30 +EC29"}) {
        EXPECT_NE(Fatal_Error_Of([&] { fix(switches); }), "") << switches;
    }
}

TEST_F(RenderWindowTest, PreviewSizesAndHistogramCellsAreFitted) {
    // 12 is rounded down to a power of two, and the end size may not exceed the start.
    fix("+SP12 +EP16 +HTC +HS100.-3");
    EXPECT_EQ(std::tie(options.mosaic_preview, options.preview_start_size, options.preview_end_size),
              std::tuple(true, 8, 8));
    EXPECT_THAT(recorded.warning, HasSubstr("Preview_Start_Size must be a power of 2. Changing to 8."));
    EXPECT_EQ(std::tie(options.histogram_columns, options.histogram_rows), std::tuple(91, 480));
    fix("+SP4");
    EXPECT_EQ(options.preview_end_size, 2);
    fix("+SP0 +EP4");
    EXPECT_FALSE(options.mosaic_preview);
}

}  // namespace
}  // namespace corvel::test
