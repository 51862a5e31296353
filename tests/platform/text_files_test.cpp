// Text files read line by line through the data streams.
#include "platform_fixture.h"

#include <string>

namespace {

using platform_test::PlatformTest;

// Writes small text files and reads them back through the line reader, comparing both the returned
// length and the text of each line. OpenTextFile gives a handle, or 0 on failure; ReadTextLine
// then fills a caller's buffer of a stated size, terminator included, and returns the length or -1
// at the end. ReadAll runs that sequence to the end and closes the file, so the table tests need
// only a text, a buffer size and the expected lines.
class TextFilesTest : public PlatformTest {
protected:
    void Write(const char* name, const std::string& text) {
        platform_test::WriteBytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // Every line, with its returned length, read with the buffer size.
    std::vector<std::pair<int, std::string>> ReadAll(const char* name, int size) {
        std::vector<std::pair<int, std::string>> lines;
        const int file = OpenTextFile(name);
        EXPECT_NE(file, 0) << name;
        // The buffer is 8 bytes larger than the size passed on and filled with '#', so a
        // terminator is there only once ReadTextLine has written one.
        std::vector<char> buffer(static_cast<std::size_t>(size) + 8, '#');
        // Stops after 1000 lines, so a reader that never reports the end fails the comparison
        // instead of hanging the test.
        for (int guard = 0; guard < 1000; ++guard) {
            const int length = ReadTextLine(file, buffer.data(), size);
            if (length < 0) {
                EXPECT_EQ(ReadTextLine(file, buffer.data(), size), -1) << "the end stays the end";
                break;
            }
            // The length has to leave out the terminator and match the text in the buffer.
            EXPECT_EQ(static_cast<int>(std::strlen(buffer.data())), length);
            lines.emplace_back(length, std::string(buffer.data()));
        }
        EXPECT_EQ(CloseTextFile(file), 0);
        return lines;
    }
};

using Lines = std::vector<std::pair<int, std::string>>;

TEST_F(TextFilesTest, LinesComeWithoutTheirBreaks) {
    struct Case {
        const char* what;
        std::string text;
        int size;
        Lines lines;
    };
    // A size of 5 leaves room for 4 characters and the terminator: "abcdefghij" comes back as
    // "abcd", and the next call starts at the following line, not at "efghij".
    const Case cases[] = {
        {"CR LF", "first\r\nsecond\r\n", 64, {{5, "first"}, {6, "second"}}},
        {"LF", "one\ntwo\n", 64, {{3, "one"}, {3, "two"}}},
        {"last line without a break", "a\r\nlast", 64, {{1, "a"}, {4, "last"}}},
        {"empty lines", "\r\n\r\nx", 64, {{0, ""}, {0, ""}, {1, "x"}}},
        {"empty file", "", 64, {}},
        {"long line cut, rest skipped", "abcdefghij\r\nnext\r\n", 5, {{4, "abcd"}, {4, "next"}}},
        {"cut just before the CR", "abcd\r\nz", 5, {{4, "abcd"}, {1, "z"}}},
        {"a CR inside a cut line stays", "ab\rcdef\n", 4, {{3, "ab\r"}}},
        {"Shift-JIS bytes pass through", "\x83\x65\x83\x58\r\n", 64, {{4, "\x83\x65\x83\x58"}}},
    };
    for (const Case& c : cases) {
        Write("t.txt", c.text);
        EXPECT_EQ(ReadAll("t.txt", c.size), c.lines) << c.what;
    }
}

TEST_F(TextFilesTest, LinesLongerThanTheReadBuffer) {
    // Both long lines are far over the 64-byte buffer, and 10000 characters have to be skipped
    // correctly to find "after" behind them.
    std::string text(10000, 'x');
    text += "\r\nafter\r\n";
    text += std::string(5000, 'y');
    Write("long.txt", text);
    const Lines lines = ReadAll("long.txt", 64);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (std::pair<int, std::string>{63, std::string(63, 'x')}));
    EXPECT_EQ(lines[1], (std::pair<int, std::string>{5, "after"}));
    // The last line has no break, so skipping its rest has to stop at the end of the file.
    EXPECT_EQ(lines[2].first, 63);
}

TEST_F(TextFilesTest, MissingFilesAndBadHandles) {
    EXPECT_EQ(OpenTextFile("missing.txt"), 0);
    EXPECT_EQ(OpenTextFile(nullptr), 0);
    char buffer[8];
    EXPECT_EQ(ReadTextLine(0, buffer, 8), -1);
    EXPECT_EQ(ReadTextLine(77, buffer, 8), -1);
    EXPECT_EQ(CloseTextFile(0), -1);
    Write("t.txt", "x\n");
    const int file = OpenTextFile("t.txt");
    ASSERT_NE(file, 0);
    // This failing call must leave the line unread. The file has just one line, so had it been
    // used up, the next call would return -1 and not 0.
    EXPECT_EQ(ReadTextLine(file, buffer, 0), -1) << "no room even for the terminator";
    EXPECT_EQ(ReadTextLine(file, buffer, 1), 0) << "room for the terminator only";
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(CloseTextFile(file), 0);
    // A closed handle is no longer valid, neither for a second close nor for reading.
    EXPECT_EQ(CloseTextFile(file), -1);
    EXPECT_EQ(ReadTextLine(file, buffer, 8), -1);
}

TEST_F(TextFilesTest, ManyFilesOpenAtOnce) {
    Write("t.txt", "line\n");
    std::vector<int> files;
    for (int i = 0; i < 64; ++i) {
        files.push_back(OpenTextFile("t.txt"));
        // All 64 stay open together, so running out of handles shows here with the number reached.
        ASSERT_NE(files.back(), 0) << i;
    }
    char buffer[16];
    for (int file : files) {
        // Each handle reads the line from the beginning, though all have the same file open:
        // positions are not shared.
        EXPECT_EQ(ReadTextLine(file, buffer, 16), 4);
        CloseTextFile(file);
    }
}

}  // namespace
