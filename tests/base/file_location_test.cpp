/*
 * These tests pin down which existing file a name stands for. They put files in a scratch folder,
 * set the library paths and compare the path found: the name is tried where it stands before the
 * library folders, with the extensions of the file's kind.
 */
#include "base/file_location.h"

#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using FileLocationTest = EngineTest;

TEST_F(FileLocationTest, TriesExtensionsThenTheNameInEachFolderInTurn) {
    library_paths = {"first", "second/"};
    // The list runs from the last choice to the first, so each new file must displace the one
    // found before it: once `first/a` exists, `second/a.kyt` no longer counts.
    for (const char* path : {"second/a.kyt", "first/a", "first/a.KYT", "first/a.kyt", "a", "a.KYT", "a.kyt"}) {
        folder.write(path, "");
        EXPECT_EQ(Locate_File("a", FileKind::Scene), path);
    }
}

TEST_F(FileLocationTest, CopesWithAwkwardNames) {
    for (const char* path : {"a.kyt", "my.d/b.kyt", "photo.jpeg", "c/inside", "lib/c"}) folder.write(path, "");
    library_paths = {"lib"};
    EXPECT_EQ(Locate_File("./a", FileKind::Scene), "./a.kyt");
    EXPECT_EQ(Locate_File("my.d\\b", FileKind::Scene), "my.d/b.kyt");
    EXPECT_EQ(Locate_File("photo.jpeg", FileKind::JPEG), "photo.jpeg");
    EXPECT_EQ(Locate_File("c", FileKind::Scene), "lib/c") << "a folder is no match";
    EXPECT_EQ(Locate_File("A.kyt", FileKind::Scene, IfMissing::Silent), std::nullopt);
    EXPECT_EQ(recorded.warning, "");
}

TEST_F(FileLocationTest, AMissNamesTheFirstCandidate) {
    // A name without an extension is reported with the first one tried, `wood.inc`; `wood.x` has
    // its own and is reported unchanged.
    EXPECT_EQ(Locate_Open_Input_File("wood", FileKind::Include), nullptr);
    EXPECT_EQ(Locate_Open_Input_File("wood.x", FileKind::Include), nullptr);
    EXPECT_THAT(recorded.warning, HasSubstr("Could not find file 'wood.inc'\n"));
    EXPECT_THAT(recorded.warning, HasSubstr("Could not find file 'wood.x'\n"));
}

}  // namespace
}  // namespace corvel::test
