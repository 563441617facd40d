/*
 * A file is replaced through a symbolic link, once with a failing writer and once with a good one,
 * and then a named pipe takes the file's place. What stands on the disk afterwards is the measure.
 */
#include "base/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/harness.h"

namespace corvel::test {
namespace {

using ReplaceFileTest = EngineTest;

void write_new(OutputFileStream& stream) {
    FileStream_Write(stream, "new");
}

TEST_F(ReplaceFileTest, TheOldFileOutlivesAFailedWriteAndALinkOutlivesBoth) {
    folder.write("samples", "old");
    std::filesystem::create_symlink("samples", "link");
    // The writer fails by setting the flag itself, so no full disk is needed.
    EXPECT_FALSE(Replace_File("link", FileKind::Cache, [](OutputFileStream& stream) { stream.fail = true; }));
    EXPECT_EQ(folder.read("samples"), "old");
    EXPECT_FALSE(std::filesystem::exists("samples~"));

    EXPECT_TRUE(Replace_File("link", FileKind::Cache, write_new));
    EXPECT_EQ(folder.read("samples"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink("link"));
}

TEST_F(ReplaceFileTest, APipeIsWrittenToAndNotReplaced) {
    ASSERT_EQ(mkfifo("pipe", S_IRUSR | S_IWUSR), 0);
    // The reader must come first, since opening a pipe for writing waits for one. Without
    // `O_NONBLOCK` this call would itself wait for a writer.
    const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
    EXPECT_TRUE(Replace_File("pipe", FileKind::Cache, write_new));
    EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
    close(reader);
}

}  // namespace
}  // namespace corvel::test
