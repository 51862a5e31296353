/*
 * Generates the demo data into a fresh folder and reads it back through the data streams, checking
 * the folder layout, the balance table and the area texts. The working folder is moved into the
 * output so that "data/..." paths resolve to the packed archive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "archive_test_support.h"
#include "demo_data/demo_files.h"

namespace {

// Drops each carriage return and ends a line at each line feed, so "[0]\r\n" gives "[0]". Text
// after the last line feed is not returned but fails the expectation.
std::vector<std::string> SplitLines(const std::vector<unsigned char>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += static_cast<char>(c);
        }
    }
    EXPECT_TRUE(line.empty()) << "the last line ends with a line break";
    return lines;
}

}  // namespace

TEST(DemoData, WritesTheDataFolderAsItsArchiveAndTheEmptyFolders) {
    TemporaryWorkFolder folder;
    ASSERT_EQ(WriteDemoData("out"), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file("out/data.DXA"));
    EXPECT_FALSE(std::filesystem::exists("out/data"));   // packed, not also loose
    for (const char* empty : {"out/data_noenc", "out/Option", "out/Option/sav", "out/ScreenShots"}) {
        EXPECT_TRUE(std::filesystem::is_directory(empty)) << empty;
    }
    std::filesystem::current_path("out");

    // Balance: six blocks of title, four factors and a separator. The factors
    // are the game's own: the easier rows wait longer (columns 0-2) and fire
    // slower bullets (3-5); INSANE is 1000 throughout.
    static const int Factors[4][6] = {
        {2500, 2050, 1600, 550, 700, 850},
        {2000, 1700, 1400, 700, 800, 900},
        {1500, 1350, 1200, 850, 900, 950},
        {1000, 1000, 1000, 1000, 1000, 1000},
    };
    const std::vector<std::string> balance = SplitLines(ReadStream("data/balance.txt"));
    ASSERT_EQ(balance.size(), 36u);
    for (std::size_t k = 0; k < balance.size(); ++k) {
        if (k % 6 != 0 && k % 6 != 5) {
            EXPECT_EQ(std::atoi(balance[k].c_str()), Factors[k % 6 - 1][k / 6]) << "line " << k;
        } else {
            // atoi returns 0 for text that does not begin with a number, which titles and
            // separators must satisfy.
            EXPECT_EQ(std::atoi(balance[k].c_str()), 0) << "line " << k << " holds no number";
        }
    }
    for (int area = 1; area <= 6; ++area) {
        char path[64];
        std::snprintf(path, sizeof path, "data/txt/area%02d.txt", area);
        const std::vector<std::string> lines = SplitLines(ReadStream(path));
        ASSERT_EQ(lines.size(), 3u) << path;
        // The file name pads the number to two digits but the title does not: area01.txt starts
        // with "AREA 1".
        EXPECT_EQ(lines[0], "AREA " + std::to_string(area));
        for (const std::string& line : lines) {
            EXPECT_FALSE(line.empty());
            EXPECT_LE(line.size(), 63u);
        }
    }
    std::filesystem::current_path("..");
}
