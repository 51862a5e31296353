/*
 * Checks the option files written for a first start: read back through ReadOptions they must give
 * the same settings and input mappings as ResetConfig, and a file that already exists must keep
 * its content.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "demo_data/demo_screens_menus.h"
#include "state/input.h"
#include "state/options.h"
#include "state/stage_flow.h"
#include "support/work_dir.h"

namespace {

TEST(DemoOptionsTest, FirstOptionFilesHoldTheConfigResetValues) {
    ScopedWorkDir dir;
    dir.MakeFolder("Option");
    ASSERT_EQ(WriteFirstOptionFiles(dir.Path()), 0);

    ResetOptionsState();
    ResetInputMappingState();
    // Cleared so that a mapping left by an earlier test cannot pass for one read from the files.
    std::memset(KeyCodeOfAction, 0, sizeof KeyCodeOfAction);
    std::memset(PadSlotOfAction, 0, sizeof PadSlotOfAction);
    ReadOptions();
    // Both sides of the comparison live in the same globals, so the values read are copied out
    // before ResetConfig runs.
    const short se = SoundVolume;
    const short music = MusicVolume;
    const short mode = ScreenMode;
    const unsigned char windowed = WindowedFlag;
    const unsigned char japanese = JapaneseText;
    std::uint32_t keys[KeyActionCount];
    std::uint32_t pads[PadActionCount];
    std::memcpy(keys, KeyCodeOfAction, sizeof keys);
    std::memcpy(pads, PadSlotOfAction, sizeof pads);

    ResetConfig();
    EXPECT_EQ(se, SoundVolume);
    EXPECT_EQ(music, MusicVolume);
    EXPECT_EQ(mode, ScreenMode);
    EXPECT_EQ(windowed, WindowedFlag);
    EXPECT_EQ(japanese, JapaneseText);
    EXPECT_EQ(0, std::memcmp(keys, KeyCodeOfAction, sizeof keys));
    EXPECT_EQ(0, std::memcmp(pads, PadSlotOfAction, sizeof pads));
    ResetOptionsState();
    ResetInputMappingState();
    ResetStageFlowState();
}

TEST(DemoOptionsTest, ThePlayersOwnSettingsStay) {
    ScopedWorkDir dir;
    // With just this file present, the call must leave its 0 alone and still create the absent
    // volumemusic.dat with 50.
    dir.WriteFile("Option/volumese.dat", "0\r\n");
    ASSERT_EQ(WriteFirstOptionFiles(dir.Path()), 0);
    EXPECT_EQ(dir.ReadFile("Option/volumese.dat"), "0\r\n");
    EXPECT_EQ(dir.ReadFile("Option/volumemusic.dat"), "50\r\n");
}

}  // namespace
