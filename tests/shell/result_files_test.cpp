/*
 * Checks the small text files kept beside the save slots: one row of best results per difficulty,
 * the screenshot counter and the balance table. Each fixture test works in its own temporary
 * folder, since the code under test uses paths relative to the working directory. The usual path
 * is to write a file, call the reader and look at the globals, or to set the globals, call the
 * writer and compare the text exactly, line ends included. Missing, short and unreadable files are
 * covered as well, with the values that must survive them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "saves/result_files.h"
#include "state/decimal_text.h"
#include "state/difficulty.h"
#include "state/presentation.h"
#include "support/golden_files.h"

namespace {

// Runs each test in a fresh temporary working directory.
class ResultFilesTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in the array itself, so the pattern must be writable and dir_ is
    // copied only after the call. The old directory is stored before the change, because TearDown
    // needs it to get back.
    void SetUp() override {
        char pattern[] = "/tmp/quelvaris-results-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_NE(getcwd(oldDir_, sizeof oldDir_), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        ResetResultFiles();
    }
    void TearDown() override {
        // Leave the folder before deleting it; otherwise the process would stay in a directory
        // that no longer exists and the next getcwd would fail.
        ASSERT_EQ(chdir(oldDir_), 0);
        std::string command = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next call reads it. No folder is created here, which is why tests call mkdir first.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool Exists(const std::string& path) {
        struct stat info {};
        // True for folders as well as files; the deletion tests use this to see that subfolders
        // stay.
        return stat(path.c_str(), &info) == 0;
    }
    std::string dir_;
    char oldDir_[4096] = {};
};

TEST(DecimalText, ParsesLikeTheFilesNeed) {
    // Leading blanks and a sign are accepted, and parsing stops at the first character that is no
    // digit. A number too large for an int is held at the nearest limit and still counts as read,
    // while a lone sign does not.
    struct Case {
        const char* text;
        int read;
        int value;
    } cases[] = {
        {"57", 1, 57},          {"  -12\r\n", 1, -12}, {"+8", 1, 8},
        {"57abc", 1, 57},       {"abc", 0, 0},         {"", 0, 0},
        {"-", 0, 0},            {"99999999999", 1, INT_MAX},
        {"-99999999999", 1, INT_MIN},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseDecimal(c.text, &value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(ResultFilesTest, MissingLowerRowStopsTheRead) {
    mkdir("Option", 0755);
    Write("Option/results1.dat", "1 2 3 4 5 6 7 8 9\r\n");
    // A stale value from before the read. It must turn to 0, as must the row in results1.dat,
    // which is not reached because results0.dat is missing.
    BestResults[1][0] = 77;
    ReadResults();
    for (const auto& row : BestResults) {
        for (int v : row) {
            EXPECT_EQ(v, 0);
        }
    }
}

TEST_F(ResultFilesTest, ShortRowKeepsZerosAndWriteReplacesOneTriple) {
    mkdir("Option", 0755);
    Write("Option/results0.dat", "5 5 5\r\n");
    // A row is three triples, one per ending, so the fourth value is the first of ending 1. The
    // line has no line end and stops early; the five values it lacks read as 0.
    Write("Option/results1.dat", "0 0 0 3600");
    ReadResults();
    EXPECT_EQ(BestResults[1][3], 3600);
    EXPECT_EQ(BestResults[1][4], 0);
    EXPECT_EQ(BestResults[1][8], 0);
    EXPECT_EQ(BestResults[2][0], 0);  // results2 missing

    // Ending 2 fills values 6 to 8. The rest of the row is written from what was read, so 3600
    // stays at index 3 and the gaps become zeros.
    WriteResult(1, 2, 3600, 100, 100);
    EXPECT_EQ(Read("Option/results1.dat"), "0 0 0 3600 0 0 3600 100 100\r\n");
    EXPECT_EQ(Read("Option/results0.dat"), "5 5 5\r\n");

    WriteResult(4, 0, 1, 1, 1);  // no such difficulty: nothing changes
    WriteResult(0, 3, 1, 1, 1);  // no such ending
    EXPECT_FALSE(Exists("Option/results4.dat"));
    EXPECT_EQ(BestResults[0][0], 5);
}

// A first result on a higher difficulty gives every lower difficulty that has
// no file yet a file of its row, so the read at the next start, which stops at
// the first missing file, still reaches it; a lower file that is there is left.
TEST_F(ResultFilesTest, AResultOfAHigherDifficultySurvivesTheNextStart) {
    mkdir("Option", 0755);
    WriteResult(2, 0, 5000, 50, 40);
    EXPECT_EQ(Read("Option/results0.dat"), "0 0 0 0 0 0 0 0 0\r\n");
    EXPECT_EQ(Read("Option/results1.dat"), "0 0 0 0 0 0 0 0 0\r\n");
    EXPECT_EQ(Read("Option/results2.dat"), "5000 50 40 0 0 0 0 0 0\r\n");
    EXPECT_FALSE(Exists("Option/results3.dat"));
    // Stands for a new start: with the table cleared, the 5000 can come back only from the files.
    std::memset(BestResults, 0, sizeof BestResults);
    ReadResults();
    EXPECT_EQ(BestResults[2][0], 5000);
    EXPECT_EQ(BestResults[2][1], 50);
    EXPECT_EQ(BestResults[2][2], 40);

    // The short row serves as a marker. A rewrite from memory would add six zeros and a line end,
    // so the unchanged text proves the file was left alone.
    Write("Option/results0.dat", "5 5 5\r\n");
    ReadResults();
    WriteResult(3, 1, 7000, 60, 70);
    EXPECT_EQ(Read("Option/results0.dat"), "5 5 5\r\n") << "a file that is there is not rewritten";
    ReadResults();
    EXPECT_EQ(BestResults[3][3], 7000);
    EXPECT_EQ(BestResults[2][0], 5000);
}

// The golden results files: every value of the four rows a different one.
TEST_F(ResultFilesTest, GoldenResultsReadFieldByFieldAndWriteBackByteForByte) {
    mkdir("Option", 0755);
    for (int d = 0; d < 4; ++d) {
        const std::string path = "Option/results" + std::to_string(d) + ".dat";
        // The golden file has the same relative path as the working copy, so one string serves for
        // both.
        Write(path, GoldenFile(path));
    }
    ReadResults();
    // Per difficulty: NORMAL END, GOOD END, PERFECT END, each time, items, map.
    const int expected[4][9] = {
        {341217, 58, 47, 298761, 83, 71, 402983, 100, 96},
        {287654, 62, 53, 254321, 88, 76, 365432, 99, 94},
        {312345, 45, 39, 276543, 79, 68, 388888, 97, 91},
        {401010, 33, 29, 356565, 74, 61, 420042, 95, 89},
    };
    for (int d = 0; d < 4; ++d) {
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(BestResults[d][i], expected[d][i]) << "difficulty " << d << ", value " << i;
        }
    }

    // Each ending written again with what was read rewrites its row as it was.
    for (int d = 0; d < 4; ++d) {
        const std::string path = "Option/results" + std::to_string(d) + ".dat";
        for (short ending = 0; ending < 3; ++ending) {
            // Emptied before every ending, so the match must come from WriteResult. Each call
            // passes one triple and must write the other two from the table.
            Write(path, "");
            const int* triple = &expected[d][ending * 3];
            WriteResult(static_cast<short>(d), ending, triple[0], static_cast<short>(triple[1]),
                        static_cast<short>(triple[2]));
            EXPECT_TRUE(Read(path) == GoldenFile(path)) << path << " holds " << Read(path);
        }
    }
}

// The golden screenshot counter: the number of the next screenshot.
TEST_F(ResultFilesTest, GoldenScreenshotCounterReadsAndWritesBackByteForByte) {
    mkdir("Option", 0755);
    Write("Option/savess.dat", GoldenFile("Option/savess.dat"));
    ScreenshotNumber = 0;
    ReadScreenshotCounter();
    EXPECT_EQ(ScreenshotNumber, 4711);
    Write("Option/savess.dat", "");
    ASSERT_TRUE(WriteScreenshotCounter());
    EXPECT_TRUE(Read("Option/savess.dat") == GoldenFile("Option/savess.dat")) << Read("Option/savess.dat");
}

TEST_F(ResultFilesTest, EraseAllEmptiesResultsSlotsAndScreenshots) {
    mkdir("Option", 0755);
    mkdir("Option/sav", 0755);
    mkdir("Option/sav/keep", 0755);
    mkdir("ScreenShots", 0755);
    Write("Option/sav/save00.dat", "1");
    Write("Option/sav/save59.dat", "1");
    Write("ScreenShots/SS0003.bmp", "BM");
    ScreenshotNumber = 4;
    BestResults[2][0] = 9;

    // Erasing does not leave the files missing: the counter is written again as 1 and each
    // difficulty gets a row of nine zeros. Folders inside the slot folder stay.
    EraseAllSaveData();

    EXPECT_FALSE(Exists("Option/sav/save00.dat"));
    EXPECT_FALSE(Exists("Option/sav/save59.dat"));
    EXPECT_TRUE(Exists("Option/sav/keep"));
    EXPECT_FALSE(Exists("ScreenShots/SS0003.bmp"));
    EXPECT_EQ(ScreenshotNumber, 1);
    EXPECT_EQ(Read("Option/savess.dat"), "1\r\n");
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(Read("Option/results" + std::to_string(d) + ".dat"), "0 0 0 0 0 0 0 0 0\r\n");
    }
}

TEST_F(ResultFilesTest, ScreenshotCounterRoundTripAndMissingFolder) {
    ScreenshotNumber = 12;
    WriteScreenshotCounter();  // no Option folder: nothing written, no crash
    EXPECT_FALSE(Exists("Option/savess.dat"));
    // No file was written, so this read finds none and must keep the 12 in memory and not fall
    // back to 0.
    ReadScreenshotCounter();
    EXPECT_EQ(ScreenshotNumber, 12);

    mkdir("Option", 0755);
    WriteScreenshotCounter();
    ScreenshotNumber = 0;
    ReadScreenshotCounter();
    EXPECT_EQ(ScreenshotNumber, 12);

    Write("Option/savess.dat", "garbage");
    ReadScreenshotCounter();
    EXPECT_EQ(ScreenshotNumber, 12);
}

// A counter file that is there but gives no number is named, and the number
// keeps its value; a missing one is no news.
TEST_F(ResultFilesTest, AnUnreadableScreenshotCounterIsNamed) {
    mkdir("Option", 0755);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they can call
        // Write since it is static.
        void (*make)();
        bool named;
    };
    const Case cases[] = {
        {"missing", [] {}, false},
        {"a number", [] { Write("Option/savess.dat", "5\r\n"); }, false},
        {"no number", [] { Write("Option/savess.dat", "garbage"); }, true},
        {"empty", [] { Write("Option/savess.dat", ""); }, true},
        {"a folder", [] { mkdir("Option/savess.dat", 0755); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, so "missing" is truly missing and each case meets
        // only its own file.
        std::remove("Option/savess.dat");
        c.make();
        ScreenshotNumber = 12;
        // Capturing starts after the file is made, so the text holds only what the read itself
        // reports.
        testing::internal::CaptureStderr();
        ReadScreenshotCounter();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("quelvaris: cannot read Option/savess.dat") != std::string::npos, c.named) << said;
        EXPECT_EQ(ScreenshotNumber, std::string(c.what) == "a number" ? 5 : 12);
    }
    std::remove("Option/savess.dat");
}

TEST_F(ResultFilesTest, BalanceFileOverridesDefaults) {
    // Missing file: the built-in table.
    LoadBalance();
    EXPECT_EQ(BalanceTable[0][0], 2500);
    EXPECT_EQ(BalanceTable[1][1], 1700);
    EXPECT_EQ(BalanceTable[3][5], 1000);

    mkdir("data", 0755);
    std::string text;
    for (int k = 0; k < 36; ++k) {
        const int inBlock = k % 6;
        if (inBlock == 0) {
            text += "title 42\r\n";
        } else if (inBlock == 5) {
            text += "1234\r\n";  // separators are ignored even when numeric
        } else {
            text += std::to_string(100 * (k / 6) + inBlock) + " ; comment\r\n";
        }
    }
    Write("data/balance.txt", text);
    LoadBalance();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(BalanceTable[row][column], 100 * column + row + 1);
        }
    }
}

TEST_F(ResultFilesTest, ShortOrNonNumericBalanceLinesKeepDefaults) {
    mkdir("data", 0755);
    // Column 0 block, then column 1 with line 8 = 1900 and a non-numeric line 9.
    Write("data/balance.txt", "col0\n1\n2\nx\n4\n--\ncol1\n5\n1900\nnone\n");
    LoadBalance();
    EXPECT_EQ(BalanceTable[0][0], 1);
    EXPECT_EQ(BalanceTable[2][0], 1500);  // "x" keeps the default
    EXPECT_EQ(BalanceTable[1][1], 1900);
    EXPECT_EQ(BalanceTable[2][1], 1350);  // "none"
    EXPECT_EQ(BalanceTable[3][1], 1000);  // past the end of the file
    EXPECT_EQ(BalanceTable[0][2], 1600);
}

TEST_F(ResultFilesTest, EachDifficultyAndEndingKeepsItsOwnTriple) {
    mkdir("Option", 0755);
    for (short d = 0; d < 4; ++d) {
        for (short e = 0; e < 3; ++e) {
            // The numbers encode their place, so a swapped difficulty or ending shows at once:
            // difficulty 2 with ending 1 stores 2101, 21 and 51.
            WriteResult(d, e, 1000 * d + 100 * e + 1, static_cast<short>(10 * d + e), static_cast<short>(50 + e));
        }
    }
    ResetResultFiles();
    ReadResults();
    for (int d = 0; d < 4; ++d) {
        // Builds the expected row with single blanks between values and none at the ends; for
        // difficulty 2 it is "2001 20 50 2101 21 51 2201 22 52".
        std::string line;
        for (int e = 0; e < 3; ++e) {
            EXPECT_EQ(BestResults[d][3 * e], 1000 * d + 100 * e + 1);
            EXPECT_EQ(BestResults[d][3 * e + 1], 10 * d + e);
            EXPECT_EQ(BestResults[d][3 * e + 2], 50 + e);
            line += (e == 0 ? "" : " ") + std::to_string(1000 * d + 100 * e + 1) + " " + std::to_string(10 * d + e) +
                    " " + std::to_string(50 + e);
        }
        EXPECT_EQ(Read("Option/results" + std::to_string(d) + ".dat"), line + "\r\n");
    }
}

TEST_F(ResultFilesTest, ResultsAreFoundWhateverTheCaseOfTheirNames) {
    // Both the folder and the file names differ in case from the Option/results0.dat used
    // elsewhere, so each part of the path has to be matched without regard to case.
    mkdir("option", 0755);
    Write("option/RESULTS0.DAT", "1 2 3 4 5 6 7 8 9\r\n");
    Write("option/Savess.dat", "41\r\n");
    ReadResults();
    EXPECT_EQ(BestResults[0][8], 9);
    ReadScreenshotCounter();
    EXPECT_EQ(ScreenshotNumber, 41);
}

TEST_F(ResultFilesTest, BalanceFileWithMissingBlocksKeepsTheirDefaults) {
    mkdir("data", 0755);
    // Only the blocks of columns 0 and 1; the file ends inside column 2's title.
    std::string text;
    for (int k = 0; k < 12; ++k) {
        text += (k % 6 == 0 || k % 6 == 5) ? "--\r\n" : std::to_string(3000 + k) + "\r\n";
    }
    Write("data/balance.txt", text + "column 2");
    LoadBalance();
    EXPECT_EQ(BalanceTable[0][0], 3001);
    EXPECT_EQ(BalanceTable[3][1], 3010);
    // Holds only columns 2 to 5, so the lookup below takes 2 off the column.
    const int defaults[4][4] = {{1600, 550, 700, 850}, {1400, 700, 800, 900}, {1200, 850, 900, 950},
                                {1000, 1000, 1000, 1000}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 2; column < 6; ++column) {
            EXPECT_EQ(BalanceTable[row][column], defaults[row][column - 2]) << row << "," << column;
        }
    }
}

TEST_F(ResultFilesTest, DeletingAFolderTakesEveryFileWhateverItsName) {
    mkdir("ScreenShots", 0755);
    mkdir("ScreenShots/sub", 0755);
    // Names with no extension, a leading dot or several dots would slip past a pattern such as
    // *.bmp or a skip of dot files.
    for (const char* name : {"SS0001.bmp", "noextension", ".hidden", "two.dots.bmp"}) {
        Write(std::string("ScreenShots/") + name, "x");
    }
    Write("ScreenShots/sub/inner.bmp", "x");
    DeletePlainFiles("ScreenShots");
    for (const char* name : {"SS0001.bmp", "noextension", ".hidden", "two.dots.bmp"}) {
        EXPECT_FALSE(Exists(std::string("ScreenShots/") + name)) << name;
    }
    // The deletion does not go down into subfolders: both the folder and the file in it remain.
    EXPECT_TRUE(Exists("ScreenShots/sub/inner.bmp"));
    DeletePlainFiles("NoSuchFolder");   // nothing to do, and no folder made
    EXPECT_FALSE(Exists("NoSuchFolder"));
}

}  // namespace
