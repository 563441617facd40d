/*
 * Feeds raw program output through the ring of message lines and the collector of statistics, then
 * checks the lines that come out. Most tests go through one helper that makes a fresh ring, adds
 * the texts in order and reads back the finished lines. The clipboard test builds its lines by
 * hand.
 */
#include "logic/message_lines.h"

#include <gmock/gmock.h>

namespace corvel::gui {
namespace {

using testing::ElementsAre;

std::vector<std::string> lines_after(std::initializer_list<std::string_view> texts) {
    MessageLineRing ring;
    for (const std::string_view text : texts) ring.add(MessageLineKind::Debug, text);
    std::vector<std::string> lines;
    for (const MessageLine& line : ring.lines()) lines.push_back(line.text);
    return lines;
}

TEST(MessageLines, ControlCharactersEditTheLine) {
    // The backspace removes x, the tab vanishes and the form feed ends the line; text with no line
    // end yet is not listed.
    EXPECT_THAT(lines_after({"a", "bx\b\tc\fd\r\n", "unfinished"}), ElementsAre("abc", "d"));
    // A lone \r goes back to the start without erasing, so xy overwrites only ab of abcd.
    EXPECT_THAT(lines_after({"one\ntwo\n", "abcd\rxy\r"}), ElementsAre("one", "xycd"));
    EXPECT_THAT(lines_after({"\bfirst\r"}), ElementsAre("first"));
}

TEST(MessageLines, KeepsTheNewestLinesAndCutsLongOnes) {
    std::string text;
    for (int i = 0; i < 1024; ++i) text += std::to_string(i) + '\n';
    const std::vector<std::string> lines = lines_after({text, std::string(2000, 'x') + '\n'});
    EXPECT_EQ(lines.size(), 1024U);
    // 1,024 numbers and the long line make 1,025 lines, so the oldest, "0", falls out.
    EXPECT_EQ(lines.front(), "1");
    EXPECT_EQ(lines.back().size(), 1023U);
}

TEST(MessageLines, SeventyDashesMakeARuleAndNoRuleHidesText) {
    MessageLineRing ring;
    ring.add(MessageLineKind::Render, std::string(70, '-') + '\n' + std::string(69, '-') + "\nopen");
    // The change of kind closes "open" as a line of its own; otherwise the rule would swallow it.
    ring.add(MessageLineKind::Rule, "\n");
    std::vector<bool> rules;
    for (const MessageLine& line : ring.lines()) rules.push_back(line.is_rule());
    EXPECT_THAT(rules, ElementsAre(true, false, false, true));
}

TEST(MessageLines, TheClipboardTakesWholeLinesUpToItsLimit) {
    const MessageLine short_line{MessageLineKind::Render, "ab"};
    EXPECT_EQ(ClipboardText({short_line, {MessageLineKind::Rule, ""}, short_line}), "ab\r\n\r\nab\r\n");
    // 32 lines of 1,021 characters take 32,736 bytes; then 27 characters fit, but after them not even one more.
    std::vector<MessageLine> lines(32, {MessageLineKind::Render, std::string(1021, 'x')});
    lines.push_back({MessageLineKind::Render, std::string(27, 'y')});
    lines.push_back({MessageLineKind::Render, "z"});
    const std::string text = ClipboardText(lines);
    // That is 32,765 bytes; z with its line end would make 32,768, so the whole line is left out.
    EXPECT_EQ(text.size(), 32U * 1023 + 29);
    EXPECT_TRUE(text.ends_with("y\r\n"));
}

TEST(StatisticsLines, EndWithTheTotalTime) {
    StatisticsLines statistics;
    // A line may arrive in pieces and empty ones are dropped; after the total time, even the rest
    // of the same text is ignored.
    for (const char* text : {"\nRays: ", "7\n\n", "    Total Time: 1\nlater\n", "later\n"}) statistics.add(text);
    EXPECT_THAT(statistics.lines(), ElementsAre("Rays: 7", "    Total Time: 1"));
}

}  // namespace
}  // namespace corvel::gui
