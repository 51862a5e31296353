#include "saves/result_files.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "state/decimal_text.h"
#include "state/difficulty.h"
#include "state/presentation.h"

int BestResults[4][9];

namespace {

constexpr int DefaultBalance[4][6] = {
    {2500, 2050, 1600, 550, 700, 850},
    {2000, 1700, 1400, 700, 800, 900},
    {1500, 1350, 1200, 850, 900, 950},
    {1000, 1000, 1000, 1000, 1000, 1000},
};

void ResultFileName(int difficulty, char (&name)[32]) {
    FormatText(name, sizeof name, "Option/results%d.dat", difficulty);
}

void WriteResultRow(int difficulty) {
    char name[32];
    ResultFileName(difficulty, name);
    WriteDecimalLine(name, BestResults[difficulty], 9);
}

bool ResultFileExists(int difficulty) {
    char name[32];
    ResultFileName(difficulty, name);
    DecimalFileReader file;
    if (!OpenDecimalFile(&file, name)) {
        return false;
    }
    CloseDecimalFile(&file);
    return true;
}

}  // namespace

void ReadResults() {
    std::memset(BestResults, 0, sizeof BestResults);
    for (int d = 0; d < 4; ++d) {
        char name[32];
        ResultFileName(d, name);
        DecimalFileReader file;
        if (!OpenDecimalFile(&file, name)) {
            // The rows of the higher difficulties are not read either.
            return;
        }
        for (int i = 0; i < 9; ++i) {
            if (!ReadNextDecimal(&file, &BestResults[d][i])) {
                break;
            }
        }
        CloseDecimalFile(&file);
    }
}

void WriteResult(short difficulty, short ending, int time, short itemsPercent, short mapPercent) {
    if (difficulty < 0 || difficulty > 3 || ending < 0 || ending > 2) {
        return;
    }
    int* triple = &BestResults[difficulty][ending * 3];
    triple[0] = time;
    triple[1] = itemsPercent;
    triple[2] = mapPercent;
    WriteResultRow(difficulty);
    // The reading stops at the first missing file, so a result of a higher
    // difficulty would be lost at the next start unless every lower row has a
    // file too.
    for (int d = 0; d < difficulty; ++d) {
        if (!ResultFileExists(d)) {
            WriteResultRow(d);
        }
    }
}

void EraseResults() {
    std::memset(BestResults, 0, sizeof BestResults);
    for (int d = 0; d < 4; ++d) {
        WriteResultRow(d);
    }
}

void SetDefaultBalance() {
    std::memcpy(BalanceTable, DefaultBalance, sizeof BalanceTable);
}

void LoadBalance() {
    SetDefaultBalance();
    const int file = OpenTextFile("data/balance.txt");
    if (file == 0) {
        return;
    }
    char line[80];
    for (int k = 0; k < 36; ++k) {
        if (ReadTextLine(file, line, sizeof line) < 0) {
            // A short file keeps the built-in factors for the lines it lacks.
            break;
        }
        const int inBlock = k % 6;
        if (inBlock == 0 || inBlock == 5) {
            continue;  // title and separator lines
        }
        int value = 0;
        if (ParseDecimal(line, &value)) {
            BalanceTable[inBlock - 1][k / 6] = value;
        }
    }
    CloseTextFile(file);
}

void ReadScreenshotCounter() {
    constexpr const char* Counter = "Option/savess.dat";
    DecimalFileReader file;
    const bool opened = OpenDecimalFile(&file, Counter);
    int value = 0;
    const bool read = opened && ReadNextDecimal(&file, &value) == 1;
    CloseDecimalFile(&file);
    if (read) {
        ScreenshotNumber = value;
    } else if (opened || PlainPathExists(Counter)) {
        // There but of no use: the number keeps its value and the file is
        // written anew at the end; the player hears of it, and no screenshot
        // is lost, for a screenshot never takes a number whose file exists.
        std::fprintf(stderr, "quelvaris: cannot read %s; screenshots go on at the first free number\n", Counter);
    }
}

bool WriteScreenshotCounter() {
    return WriteSettingsLine("Option/savess.dat", &ScreenshotNumber, 1) != SettingsWrite::Failed;
}

void DeletePlainFiles(const char* folder) {
    char pattern[300];
    if (folder == nullptr || FormatText(pattern, sizeof pattern, "%s/*", folder) < 0) {
        return;
    }
    FileInformation entry;
    const PlainFindHandle find = FindFirstPlainFile(pattern, &entry);
    if (find == -1) {
        return;  // a missing folder does nothing
    }
    char path[600];
    do {
        // Folders (and their contents) stay.
        if (entry.isFolder == 0 && FormatText(path, sizeof path, "%s/%s", folder, entry.name) >= 0) {
            DeletePlainFile(path);
        }
    } while (FindNextPlainFile(find, &entry) == 0);
    ClosePlainFind(find);
}

void EraseAllSaveData() {
    EraseResults();
    DeletePlainFiles("Option/sav");
    DeletePlainFiles("ScreenShots");
    ScreenshotNumber = 1;
    WriteScreenshotCounter();
}

void ResetResultFiles() {
    std::memset(BestResults, 0, sizeof BestResults);
}
