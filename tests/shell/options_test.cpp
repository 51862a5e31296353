/*
 * Checks how settings kept in global variables travel to and from small text files, one decimal
 * number per file, in an Option folder. Tests put values into the globals or text into the files,
 * call ReadOptions or WriteOptions, and compare the other side. File names are relative, so a
 * ScopedWorkDir has to be alive before a read or write. The globals outlive a test, which is why
 * the main fixture resets them before and after. The fixture for unreadable files runs the option
 * code in a child process and learns the outcome from its exit code and the files it leaves.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "state/input.h"
#include "state/options.h"
#include "state/stage_flow.h"
#include "support/golden_files.h"
#include "support/work_dir.h"

namespace {

// Gives a test a fresh Option folder and settings in their reset state. The globals are shared by
// the whole test process, so they are reset on both sides of a test: it neither inherits values
// nor hands them on.
class OptionFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetOptionsState();
        ResetInputMappingState();
        // ResetConfig raises this flag, so it is cleared as well; a leftover 1 would let the check
        // in ResetsRestoreTheirGroups pass without proof.
        RestartFlag = 0;
        dir.MakeFolder("Option");
    }
    void TearDown() override {
        ResetOptionsState();
        ResetInputMappingState();
        RestartFlag = 0;
    }
    // A member, not a local of SetUp, so the folder exists until the fixture object is destroyed,
    // which is after TearDown.
    ScopedWorkDir dir;
};

// A text and what ReadOptionFile must make of it. The value counts only when parsed is true, since
// a failed read has to leave the caller's variable alone.
struct ParseCase {
    const char* text;
    bool parsed;
    int value;
};

TEST_F(OptionFilesTest, DecodesOneDecimalNumberPerFile) {
    // Leading whitespace and a sign are accepted, and reading stops at the first character that is
    // not a digit, so "57abc" gives 57. "- 5" fails because a digit must follow the sign directly.
    // Numbers beyond an int end at its nearest limit and still count as parsed, which leaves
    // narrower range checks to the caller.
    const ParseCase cases[] = {
        {"57\r\n", true, 57},
        {"57abc", true, 57},
        {"  \t\r\n 42", true, 42},
        {"-12\r\n", true, -12},
        {"+8", true, 8},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", true, 2147483647},          // saturated: a key code that names no key
        {"-99999999999999999999", true, -2147483647 - 1},
        {"", false, 0},
        {"abc", false, 0},
        {"- 5", false, 0},
        {"+", false, 0},
        {"\r\n", false, 0},
    };
    for (const ParseCase& c : cases) {
        dir.WriteFile("Option/case.dat", c.text);
        // No case expects -777, so finding it afterwards proves that a failed read wrote nothing
        // to the output.
        int value = -777;
        EXPECT_EQ(ReadOptionFile("Option/case.dat", &value), c.parsed) << '"' << c.text << '"';
        EXPECT_EQ(value, c.parsed ? c.value : -777) << '"' << c.text << '"';
    }
    int value = -777;
    EXPECT_FALSE(ReadOptionFile("Option/missing.dat", &value));
    EXPECT_EQ(value, -777);
}

TEST_F(OptionFilesTest, WithoutAnyFileTheDefaultsHold) {
    // The screen mode and window flag start nonzero, so a read that merely did nothing would fail
    // below. Spoiling one entry of each mapping table is enough, because the loops compare the
    // whole tables.
    SoundVolume = 33;
    MusicVolume = 44;
    JapaneseText = 1;
    ScreenMode = 2;
    WindowedFlag = 1;
    KeyCodeOfAction[4] = 99;
    PadSlotOfAction[4] = 12;
    ReadOptions();
    // The volumes and the language keep what they held; the rest returns to its defaults.
    EXPECT_EQ(SoundVolume, 33);
    EXPECT_EQ(MusicVolume, 44);
    EXPECT_EQ(JapaneseText, 1);
    EXPECT_EQ(ScreenMode, 0);
    EXPECT_EQ(WindowedFlag, 0);
    for (int i = 0; i < KeyActionCount; ++i) {
        EXPECT_EQ(KeyCodeOfAction[i], DefaultKeyCodeOfAction[i]) << i;
    }
    for (int i = 0; i < PadActionCount; ++i) {
        EXPECT_EQ(PadSlotOfAction[i], DefaultPadSlotOfAction[i]) << i;
    }
}

// Writes, checks the exact text of the files, clears the globals and reads back. Without the reset
// in the middle the second half would pass on values still in memory.
TEST_F(OptionFilesTest, EveryFileRoundTrips) {
    SoundVolume = 70;
    MusicVolume = 20;
    ScreenMode = 2;
    WindowedFlag = 1;
    JapaneseText = 1;
    for (int i = 0; i < KeyActionCount; ++i) {
        // Different numbers let a file's content tell which entry it came from: 112 can only be
        // entry 12.
        KeyCodeOfAction[i] = 100 + i;
    }
    for (int i = 0; i < PadActionCount; ++i) {
        // Entry 4 gets 11 and entry 11 gets 4, the texts expected in confPad0.dat and
        // confPad7.dat.
        PadSlotOfAction[i] = 15 - i;
    }
    WriteOptions();

    EXPECT_EQ(dir.ReadFile("Option/volumese.dat"), "70\r\n");
    EXPECT_EQ(dir.ReadFile("Option/volumemusic.dat"), "20\r\n");
    // Screen mode and window flag share one file as mode * 10 + flag, so 2 and 1 become 21.
    EXPECT_EQ(dir.ReadFile("Option/screen.dat"), "21\r\n");
    EXPECT_EQ(dir.ReadFile("Option/jap.dat"), "1\r\n");
    // The key files run left, right, up, down: file 1 holds right (entry 2), file 2 up (entry 1).
    EXPECT_EQ(dir.ReadFile("Option/confKey0.dat"), "100\r\n");
    EXPECT_EQ(dir.ReadFile("Option/confKey1.dat"), "102\r\n");
    EXPECT_EQ(dir.ReadFile("Option/confKey2.dat"), "101\r\n");
    EXPECT_EQ(dir.ReadFile("Option/confKey12.dat"), "112\r\n");
    // The pad files hold the eight pad actions, entries 4-11.
    EXPECT_EQ(dir.ReadFile("Option/confPad0.dat"), "11\r\n");
    EXPECT_EQ(dir.ReadFile("Option/confPad7.dat"), "4\r\n");
    // One past the end of each series: the pad files stop at 7 and the key files at 12.
    EXPECT_FALSE(dir.Exists("Option/confPad8.dat"));
    EXPECT_FALSE(dir.Exists("Option/confKey13.dat"));

    ResetOptionsState();
    ResetInputMappingState();
    ReadOptions();
    EXPECT_EQ(SoundVolume, 70);
    EXPECT_EQ(MusicVolume, 20);
    EXPECT_EQ(ScreenMode, 2);
    EXPECT_EQ(WindowedFlag, 1);
    EXPECT_EQ(JapaneseText, 1);
    for (int i = 0; i < KeyActionCount; ++i) {
        EXPECT_EQ(KeyCodeOfAction[i], 100u + i) << i;
    }
    // The direction slots are fixed and never read from a file.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PadSlotOfAction[i], DefaultPadSlotOfAction[i]) << i;
    }
    for (int i = 4; i < PadActionCount; ++i) {
        EXPECT_EQ(PadSlotOfAction[i], 15u - i) << i;
    }
}

// The golden option files, one value each, all off their defaults.
TEST_F(OptionFilesTest, GoldenFilesReadFieldByFieldAndWriteBackByteForByte) {
    // The same list serves to place the files, to blank them and to compare them at the end, so a
    // path added here is covered in all three steps.
    std::vector<std::string> paths = {"Option/volumese.dat", "Option/volumemusic.dat", "Option/screen.dat",
                                      "Option/jap.dat"};
    for (int i = 0; i < KeyActionCount; ++i) {
        paths.push_back("Option/confKey" + std::to_string(i) + ".dat");
    }
    for (int i = 0; i < 8; ++i) {
        paths.push_back("Option/confPad" + std::to_string(i) + ".dat");
    }
    for (const std::string& path : paths) {
        dir.WriteFile(path, GoldenFile(path));
    }

    ReadOptions();
    EXPECT_EQ(SoundVolume, 37);
    EXPECT_EQ(MusicVolume, 64);
    EXPECT_EQ(ScreenMode, 2);   // 21: 1280 x 800, windowed
    EXPECT_EQ(WindowedFlag, 1);
    EXPECT_EQ(JapaneseText, 1);
    // The key files run left, right, up, down, then in the order of the actions.
    EXPECT_EQ(KeyCodeOfAction[KeyActionLeft], 203u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionRight], 205u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionUp], 200u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionDown], 208u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionShoot], 44u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionJump], 45u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionJet], 46u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionPreviousWeapon], 47u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionNextWeapon], 48u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionStatus], 15u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionScreenshot], 88u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionReset], 14u);
    EXPECT_EQ(KeyCodeOfAction[KeyActionPause], 197u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PadSlotOfAction[i], DefaultPadSlotOfAction[i]) << "direction " << i;
    }
    EXPECT_EQ(PadSlotOfAction[PadActionShoot], 12u);
    EXPECT_EQ(PadSlotOfAction[PadActionJump], 13u);
    EXPECT_EQ(PadSlotOfAction[PadActionJet], 14u);
    EXPECT_EQ(PadSlotOfAction[PadActionPreviousWeapon], 15u);
    EXPECT_EQ(PadSlotOfAction[PadActionNextWeapon], 5u);
    EXPECT_EQ(PadSlotOfAction[PadActionStatus], 4u);
    EXPECT_EQ(PadSlotOfAction[PadActionScreenshot], 6u);
    EXPECT_EQ(PadSlotOfAction[PadActionPause], 9u);

    for (const std::string& path : paths) {
        // Blanked first, so that a match below can come only from WriteOptions and not from the
        // text placed at the start.
        dir.WriteFile(path, "");
    }
    ASSERT_TRUE(WriteOptions());
    for (const std::string& path : paths) {
        EXPECT_TRUE(dir.ReadFile(path) == GoldenFile(path)) << path << " holds " << dir.ReadFile(path);
    }
}

// The tens and above are the mode and the last digit is the window flag: 31 gives mode 3 and flag
// 1. A lone 7 gives mode 0, and its nonzero last digit is stored as 1, not as 7.
TEST_F(OptionFilesTest, ScreenFileCarriesModeAndWindowFlag) {
    struct Case {
        const char* text;
        short mode;
        unsigned char windowed;
    };
    const Case cases[] = {
        {"21\r\n", 2, 1}, {"20\r\n", 2, 0}, {"7\r\n", 0, 1}, {"31\r\n", 3, 1}, {"0\r\n", 0, 0},
        {"10", 1, 0},
    };
    for (const Case& c : cases) {
        dir.WriteFile("Option/screen.dat", c.text);
        ReadOptions();
        EXPECT_EQ(ScreenMode, c.mode) << c.text;
        EXPECT_EQ(WindowedFlag, c.windowed) << c.text;
    }
}

// Text that is no number, or a number too large for its setting, must count as no file at all. A
// round has one bad file but checks settings from the other files too, so damage to a neighbour
// shows.
TEST_F(OptionFilesTest, BadFilesLeaveTheirSettingUnchanged) {
    struct Case {
        const char* file;
        const char* text;
    };
    // Several numbers are picked to expose a plain cast or a late check: 65536 cut to 16 bits
    // would be 0, which differs from the preset language 1. 99999 must be refused as a whole,
    // although its mode part, 9999, would fit a short.
    const Case cases[] = {
        {"Option/volumese.dat", "garbage"},
        {"Option/volumese.dat", ""},
        {"Option/volumese.dat", "40000\r\n"},     // outside a short
        {"Option/volumese.dat", "-32769\r\n"},
        {"Option/volumemusic.dat", "x12"},
        {"Option/jap.dat", "yes"},
        {"Option/jap.dat", "65536"},
        {"Option/screen.dat", "abc"},
        {"Option/screen.dat", "99999"},
        {"Option/confKey4.dat", "numpad"},
        {"Option/confPad0.dat", "\r\n"},
    };
    for (const Case& c : cases) {
        ResetOptionsState();
        // ReadOptions keeps what these three hold when their file gives nothing, so they need
        // values that differ from a reset. The screen settings need none, as they fall back to 0.
        SoundVolume = 25;
        MusicVolume = 35;
        JapaneseText = 1;
        dir.WriteFile(c.file, c.text);
        ReadOptions();
        EXPECT_EQ(SoundVolume, 25) << c.file << " " << c.text;
        EXPECT_EQ(MusicVolume, 35) << c.file << " " << c.text;
        EXPECT_EQ(JapaneseText, 1) << c.file << " " << c.text;
        EXPECT_EQ(ScreenMode, 0) << c.file << " " << c.text;
        EXPECT_EQ(WindowedFlag, 0) << c.file << " " << c.text;
        EXPECT_EQ(KeyCodeOfAction[KeyActionShoot], DefaultKeyCodeOfAction[KeyActionShoot]) << c.file;
        EXPECT_EQ(PadSlotOfAction[PadActionShoot], DefaultPadSlotOfAction[PadActionShoot]) << c.file;
        // Removed so that the next round meets its own bad file alone.
        std::remove((dir.Path() + "/" + c.file).c_str());
    }
}

// Past the limits of the storage type there is no range check: a volume of -5 or 250 and a pad
// slot of 40 are kept as read.
TEST_F(OptionFilesTest, ValuesAreTakenAsTheyCome) {
    dir.WriteFile("Option/confKey9.dat", "57abc");
    dir.WriteFile("Option/volumese.dat", "  -5\r\n");
    dir.WriteFile("Option/volumemusic.dat", "250\r\n");
    dir.WriteFile("Option/confPad6.dat", "40\r\n");
    // Compared as unsigned, -1 is a very large number, which is why the checks below ask for more
    // than 255 and not for an exact code.
    dir.WriteFile("Option/confKey0.dat", "-1\r\n");
    ReadOptions();
    EXPECT_EQ(KeyCodeOfAction[KeyActionStatus], 57u);
    EXPECT_EQ(SoundVolume, -5);
    EXPECT_EQ(MusicVolume, 250);
    // Out-of-range codes and slots are kept; the input layer treats them as no key / no button.
    EXPECT_EQ(PadSlotOfAction[PadActionScreenshot], 40u);
    EXPECT_GT(KeyCodeOfAction[KeyActionLeft], 255u);
    // And they survive a write and a read unchanged.
    WriteOptions();
    EXPECT_EQ(dir.ReadFile("Option/confKey0.dat"), "-1\r\n");
    // Clears the mapping in memory, so the second read has to fetch the -1 from the file again.
    ResetInputMappingState();
    ReadOptions();
    EXPECT_GT(KeyCodeOfAction[KeyActionLeft], 255u);
}

// Reading the screen file must not disturb the language: 30 sets mode 3 and the language stays 1.
// As soon as jap.dat exists, its 0 replaces the value in memory.
TEST_F(OptionFilesTest, MissingLanguageFileKeepsTheLanguageAfterTheScreenFile) {
    JapaneseText = 1;
    dir.WriteFile("Option/screen.dat", "30\r\n");
    ReadOptions();
    EXPECT_EQ(ScreenMode, 3);
    EXPECT_EQ(JapaneseText, 1);
    dir.WriteFile("Option/jap.dat", "0\r\n");
    ReadOptions();
    EXPECT_EQ(JapaneseText, 0);
}

// A plain TEST, because the fixture would create the Option folder; the resets are therefore done
// by hand. The writers must not create the folder themselves, and WriteOptionFile reports the
// failure as false.
TEST(OptionFilesNoFolderTest, MissingOptionFolderWritesNothing) {
    ScopedWorkDir dir;
    ResetOptionsState();
    ResetInputMappingState();
    ScreenMode = 2;
    WindowedFlag = 1;
    WriteOptions();
    WriteScreenOption();
    EXPECT_FALSE(dir.Exists("Option"));
    EXPECT_FALSE(WriteOptionFile("Option/volumese.dat", 1));
    // So a chosen mode does not survive: the next read starts at 640 x 480 full screen.
    ReadOptions();
    EXPECT_EQ(ScreenMode, 0);
    EXPECT_EQ(WindowedFlag, 0);
    ResetOptionsState();
}

// The order of the resets matters. The pad reset runs while both tables are spoiled, so the key
// code still at 1 afterwards shows that it left the keys alone; only then are the keys reset.
TEST_F(OptionFilesTest, ResetsRestoreTheirGroups) {
    for (int i = 0; i < KeyActionCount; ++i) {
        KeyCodeOfAction[i] = 1;
    }
    for (int i = 0; i < PadActionCount; ++i) {
        PadSlotOfAction[i] = 13;
    }
    ResetPadConfig();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PadSlotOfAction[i], 13u) << "direction slots are not part of the pad reset";
    }
    for (int i = 4; i < PadActionCount; ++i) {
        EXPECT_EQ(PadSlotOfAction[i], DefaultPadSlotOfAction[i]) << i;
    }
    EXPECT_EQ(KeyCodeOfAction[KeyActionReset], 1u);
    ResetKeyConfig();
    for (int i = 0; i < KeyActionCount; ++i) {
        EXPECT_EQ(KeyCodeOfAction[i], DefaultKeyCodeOfAction[i]) << i;
    }

    // These are not the values a read without files gives: ResetConfig picks mode 3 in a window,
    // where ReadOptions falls back to mode 0 full screen. It also raises RestartFlag and
    // ConfigResetPending.
    ResetConfig();
    EXPECT_EQ(SoundVolume, 50);
    EXPECT_EQ(MusicVolume, 50);
    EXPECT_EQ(ScreenMode, 3);
    EXPECT_EQ(WindowedFlag, 1);
    EXPECT_EQ(JapaneseText, 1);
    EXPECT_EQ(RestartFlag, 1);
    EXPECT_EQ(ConfigResetPending, 1);
}

// A file in Option/ that the game's user cannot read (another user's, say) is
// neither taken nor overwritten at exit, and is named on stderr once. Run as
// root, the check takes another user's rights in a child process, for root
// reads every file.
class OptionFilesUnreadableTest : public ::testing::Test {
protected:
    // Option/volumese.dat holds 77 and nobody but root can read it; the folders
    // are open to the user the child process becomes.
    void SetUp() override {
        dir.MakeFolder("Option");
        dir.WriteFile("Option/volumese.dat", "77\r\n");
        ASSERT_EQ(chmod(Unreadable().c_str(), 0), 0);
        // The child creates said.txt in the working folder and jap.dat in Option. After giving up
        // root it is neither folder's owner, so both need write permission for others.
        ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
        ASSERT_EQ(chmod((dir.Path() + "/Option").c_str(), 0777), 0);
    }
    std::string Unreadable() const { return dir.Path() + "/Option/volumese.dat"; }
    // In the child process: the rights of a user who is not root.
    static void BecomeAnotherUser() {
        // The group goes first, because setgid needs the root rights that setuid gives away.
        // Without root to begin with, nothing has to change. Exit code 10 marks a failed switch.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(10);
        // Puts SoundVolume at 0, the value the child expects to find unchanged after a read that
        // could not open the file.
        ResetOptionsState();
    }
    ScopedWorkDir dir;
};

// SoundVolume stays 0 because its file cannot be read, and WriteOptions must not put that 0 over
// the 77. The music file beside it is read as 40 and later rewritten as 60, so one unreadable file
// does not stop the others.
TEST_F(OptionFilesUnreadableTest, AnUnreadableFileKeepsItsContent) {
    dir.WriteFile("Option/volumemusic.dat", "40\r\n");
    // The block runs in a child process, so the dropped rights and changed globals end with it.
    // Failed expectations in there would not reach the parent, hence exit codes 10 to 15, one for
    // each step that can fail. Code 12 covers a message that is absent as well as one that appears
    // twice in the two passes.
    EXPECT_EXIT(
        {
            BecomeAnotherUser();
            // What the two passes say goes to a file of the working folder.
            const int saved = dup(2);
            const int file = open("said.txt", O_CREAT | O_TRUNC | O_WRONLY, 0644);
            if (saved < 0 || file < 0 || dup2(file, 2) < 0) std::_Exit(14);
            ReadOptions();
            ReadOptions();   // a second pass, as after a display restart
            std::fflush(stderr);
            dup2(saved, 2);
            std::FILE* in = std::fopen("said.txt", "rb");
            if (in == nullptr) std::_Exit(15);
            std::string said;
            for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) said += static_cast<char>(c);
            std::fclose(in);
            if (SoundVolume != 0 || MusicVolume != 40) std::_Exit(11);
            const std::string line = "quelvaris: cannot read Option/volumese.dat";
            const std::size_t first = said.find(line);
            if (first == std::string::npos || said.find(line, first + 1) != std::string::npos) std::_Exit(12);
            WriteOptions();
            MusicVolume = 60;
            std::_Exit(WriteOptionFile("Option/volumemusic.dat", MusicVolume) ? 0 : 13);
        },
        ::testing::ExitedWithCode(0), "");
    // Without root the parent could not read the file either, so its permission is restored before
    // the content is checked.
    ASSERT_EQ(chmod(Unreadable().c_str(), 0644), 0);
    EXPECT_EQ(dir.ReadFile("Option/volumese.dat"), "77\r\n") << "the unreadable file keeps its content";
    EXPECT_EQ(dir.ReadFile("Option/volumemusic.dat"), "60\r\n") << "the readable ones are written as usual";
    // This file did not exist before, so its 0 shows that WriteOptions went on past the file it
    // left alone.
    EXPECT_EQ(dir.ReadFile("Option/jap.dat"), "0\r\n");
}

// A value the player chose is written even over a file that could not be read.
TEST_F(OptionFilesUnreadableTest, AChangedValueIsWrittenOverAnUnreadableFile) {
    // The volume moves from 0 to 30 after the failed read, and this difference is what separates a
    // chosen value from one that was never loaded. The file itself has mode 0; replacing it takes
    // write permission on the folder, which SetUp grants.
    EXPECT_EXIT(
        {
            BecomeAnotherUser();
            ReadOptions();
            SoundVolume = 30;
            WriteOptions();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(chmod(Unreadable().c_str(), 0644), 0);
    EXPECT_EQ(dir.ReadFile("Option/volumese.dat"), "30\r\n");
}

}  // namespace
