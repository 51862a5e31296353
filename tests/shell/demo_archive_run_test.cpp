// The demo data set keeps "data/" only as data.DXA: a headless run of the
// game on it reads its area names and the balance table out of the archive.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "formats/data_streams.h"
#include "state/difficulty.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"

namespace {

struct SeenAtStart {
    bool recorded = false;
    std::string areaNames[6][3];
    int balance[4][6] = {};
    bool dataArchiveOpen = false;
};
SeenAtStart Seen;

void RecordStart(int frame) {
    if (frame != 3) {
        return;
    }
    Seen.recorded = true;
    for (int area = 0; area < 6; ++area) {
        for (int line = 0; line < 3; ++line) {
            Seen.areaNames[area][line] = AreaNames[area][line];
        }
    }
    std::memcpy(Seen.balance, BalanceTable, sizeof Seen.balance);
    for (const ArchiveSlot& slot : ArchiveSlots) {
        const std::size_t length = std::strlen(slot.path);
        if (slot.archive != nullptr && length >= 9 && std::strcmp(slot.path + length - 9, "/DATA.DXA") == 0) {
            Seen.dataArchiveOpen = true;
        }
    }
}

// The demo table holds the game's built-in factors; a table of its own shows
// that the run reads the archive's file rather than keeping the defaults.
constexpr int ArchiveFactor(int row, int column) {
    return 1100 + 100 * row + column;
}

void WriteOwnBalanceTable(DemoFiles* files) {
    for (DemoFile& file : *files) {
        if (file.path != "data/balance.txt") {
            continue;
        }
        std::vector<std::string> lines;
        for (int column = 0; column < 6; ++column) {
            lines.push_back("[" + std::to_string(column) + "]");
            for (int row = 0; row < 4; ++row) {
                lines.push_back(std::to_string(ArchiveFactor(row, column)));
            }
            lines.push_back("--------");
        }
        const std::string text = Lines(lines);
        file.bytes.assign(text.begin(), text.end());
    }
}

TEST(DemoArchiveRunTest, AreaNamesAndBalanceComeFromTheDataArchive) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path(), WriteOwnBalanceTable), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(dir.Path() + "/data.DXA"));
    ASSERT_FALSE(std::filesystem::exists(dir.Path() + "/data"));
    Seen = SeenAtStart{};
    HeadlessRun run;
    run.frames = 6;
    run.onFrame = RecordStart;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);

    ASSERT_TRUE(Seen.recorded);
    EXPECT_TRUE(Seen.dataArchiveOpen);
    EXPECT_EQ(Seen.areaNames[0][0], "AREA 1");
    EXPECT_EQ(Seen.areaNames[0][1], "CRASH SITE");
    EXPECT_EQ(Seen.areaNames[5][0], "AREA 6");
    EXPECT_EQ(Seen.areaNames[5][1], "HEART OF QUELVARIS");
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(Seen.balance[row][column], ArchiveFactor(row, column)) << "row " << row << " column " << column;
        }
    }
}

}  // namespace
