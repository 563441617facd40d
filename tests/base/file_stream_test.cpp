/*
 * Files of known content are written to a scratch folder, then read, sought in, appended to or
 * refused through the stream functions. What comes back is compared with arithmetic on the
 * position or with the folder's contents. The error flag runs through several tests: meeting the
 * end leaves it clear, a short read sets it, and a write may report its failure only on closing.
 */
#include "base/file_stream.h"

#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::ElementsAre;
using FileStreamTest = EngineTest;

TEST_F(FileStreamTest, EveryKindOfLineEndEndsOneLine) {
    const std::string long_line(100'000, 'x');
    // Two different end characters in a row count as one line end, two equal ones as two, so
    // `d\n\n` gives `d` and an empty line. The last line counts although nothing ends it.
    folder.write("lines", "a\r\nb\n\rc\rd\n\n" + long_line + "\nlast");
    const InputStreamPtr file = New_Input_Stream("lines", FileKind::Text);
    std::vector<std::string> lines;
    while (const auto line = FileStream_Getline(*file)) lines.push_back(*line);
    EXPECT_THAT(lines, ElementsAre("a", "b", "c", "d", "", long_line, "last"));
}

TEST_F(FileStreamTest, SeeksLandOnTheRightByteInsideAndOutsideTheWindow) {
    std::string bytes;
    // The period 251 has no factor in common with a power of two, so landing a whole buffer away
    // shows: byte 0 is 0, byte 32,768 is 138. Values above 127 also show that a byte is not read
    // as negative.
    for (int i = 0; i < 200'000; ++i) bytes += static_cast<char>(i % 251);
    folder.write("data", bytes);
    const InputStreamPtr file = New_Input_Stream("data", FileKind::Unknown);
    EXPECT_EQ(FileStream_Size(*file), 200'000);

    for (const int position : {0, 32'767, 32'768, 5, 150'000, 149'999, 199'999, 70'000}) {
        ASSERT_TRUE(FileStream_Seek(*file, position));
        EXPECT_EQ(FileStream_Read_Byte(*file), position % 251);
        FileStream_Ungetc(*file, position % 251);
        EXPECT_EQ(FileStream_Position(*file), position);
    }
    std::string block(100'000, 0);
    ASSERT_TRUE(FileStream_Seek(*file, -100'000, SeekFrom::End) && FileStream_Read(*file, block.data(), block.size()));
    EXPECT_TRUE(block == bytes.substr(100'000));
}

TEST_F(FileStreamTest, MeetingTheEndIsNoFailureButAShortReadIs) {
    folder.write("data", "\x01\x02\x03\x04\xF5");
    const InputStreamPtr file = New_Input_Stream("data", FileKind::Unknown);
    FileStream_Seek(*file, 0, SeekFrom::End);
    // The value pushed back here is the end marker and not a byte. It must neither turn into data
    // nor spoil the seek that follows.
    FileStream_Ungetc(*file, FileStream_Read_Byte(*file));
    EXPECT_EQ(FileStream_Read_Byte(*file), end_of_file);

    ASSERT_TRUE(FileStream_Seek(*file, 1));
    // Bytes 1 to 4 are 02 03 04 F5, and the lowest comes first.
    EXPECT_EQ(FileStream_Read_Word32(*file), 0xF5040302U);
    // The position was 5, the end; one step back leaves one byte for a read of two. After that the
    // failure sticks, and even byte 0 cannot be reached.
    FileStream_Seek(*file, -1, SeekFrom::Current);
    FileStream_Read_Word16(*file);
    EXPECT_TRUE(file->fail);
    EXPECT_FALSE(FileStream_Seek(*file, 0));
    EXPECT_EQ(FileStream_Read_Byte(*file), end_of_file);
}

TEST_F(FileStreamTest, AppendingCreatesTheFileAndCanGoBack) {
    // The stream is a temporary that ends with this statement, so `one` is in the file before it
    // is opened again.
    FileStream_Write(*New_Output_Stream("log", FileKind::Text, true), "one");
    const OutputStreamPtr file = New_Output_Stream("log", FileKind::Text, true);
    FileStream_Printf(*file, " %s", "two");
    // In the C library's append mode the `O` would land at the end; here it must replace the first
    // letter.
    FileStream_Seek(*file, 0);
    FileStream_Write(*file, "O");
    EXPECT_TRUE(FileStream_Close(*file));
    EXPECT_EQ(folder.read("log"), "One two");
}

TEST_F(FileStreamTest, CloseReportsDataThatNeverArrived) {
    // This device can be opened but refuses data as if the disk were full. The short text fits in
    // the buffer, so the write succeeds and only closing meets the error.
    const OutputStreamPtr file = New_Output_Stream("/dev/full", FileKind::PPM);
    EXPECT_TRUE(FileStream_Write(*file, "still in the buffer"));
    EXPECT_FALSE(FileStream_Close(*file));
}

TEST_F(FileStreamTest, RefusedFilesAreLeftAlone) {
    folder.write("kept", "text");
    // With both permissions refused, opening for output must fail before it empties `kept`, and
    // the deletion must do nothing.
    front_end.allow_read = front_end.allow_write = [](const std::string&, FileKind) { return false; };
    EXPECT_EQ(New_Input_Stream("kept", FileKind::Text), nullptr);
    EXPECT_EQ(New_Output_Stream("kept", FileKind::Text), nullptr);
    EXPECT_EQ(New_Output_Stream("stderr", FileKind::Text), nullptr);
    Delete_File("kept", FileKind::Cache);
    EXPECT_EQ(folder.files(), (Files{{"kept", "text"}}));
}

}  // namespace
}  // namespace corvel::test
