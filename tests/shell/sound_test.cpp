// Sound effects and music on the demo set: the request rule and its
// cooldown, the end-of-frame flush, volumes, the area and stage groups,
// music sets, channel switching, fades, releasing, and broken files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "demo_maps.h"
#include "demo_media_fixture.h"
#include "platform/music.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sound_lists.h"
#include "state/stage_flow.h"
#include "system/files.h"
#include "world/map_layers.h"

namespace {

using demo_media_test::DemoMediaTest;

// The tests drive the global sound and music state directly: each loads a group of effects or a
// music set, asks for something, then reads handles, flags, volumes and channel numbers back. An
// effect goes from a request flag to a flush, which starts it and clears the flag, while music is
// switched at once and at most one channel is current. The counter here is shared by the two tests
// that measure fades in presented frames; they zero it and install the hook below before they
// count.
int PresentedFrames = 0;
void CountPresentedFrame() {
    ++PresentedFrames;
}

// Tests that repack, cut or add data files call UsePrivateCopy before touching them.
class SoundAndMusicTest : public DemoMediaTest {
protected:
    // Runs after a failed ASSERT too, so the frame hook cannot stay installed and keep counting
    // during later tests.
    void TearDown() override {
        PresentFrameHookFunction = nullptr;
        DemoMediaTest::TearDown();
    }

    // Counts the nonzero handles from first to last, both ends included, so LoadedEffects(0, 43)
    // gives 44 when every common effect loaded.
    static int LoadedEffects(int first, int last) {
        int count = 0;
        for (int i = first; i <= last; ++i) {
            count += SoundEffectHandles[i] != 0 ? 1 : 0;
        }
        return count;
    }
};

// Each row changes one condition from the first, accepted row. A refused request must leave the
// cooldown alone: the row that starts at 1 still holds 1 afterwards, while an accepted one is set
// to SoundRequestCooldown.
TEST_F(SoundAndMusicTest, RequestNeedsSoundOnALoadedEffectAndNoCooldown) {
    LoadCommonSounds();
    struct Case {
        const char* what;
        short volume;
        bool loaded;
        short cooldown;
        bool requested;
    };
    const Case cases[] = {
        {"all conditions met", 100, true, 0, true},
        {"sound off", 0, true, 0, false},
        {"not loaded", 100, false, 0, false},
        {"cooling down", 100, true, 1, false},
        {"quiet but on", 1, true, 0, true},
    };
    for (const Case& c : cases) {
        SoundVolume = c.volume;
        const int saved = SoundEffectHandles[7];
        // Only the table entry is cleared; the effect itself stays loaded, and its saved handle
        // goes back at the end of the pass. Without that the handle would be lost to the rows
        // after it.
        if (!c.loaded) SoundEffectHandles[7] = 0;
        // Cooldown and flag are set again for each row, because an accepted request leaves both
        // raised and would spoil the next row.
        SoundCooldowns[7] = c.cooldown;
        SoundRequestFlags[7] = 0;
        RequestSoundEffect(7);
        EXPECT_EQ(SoundRequestFlags[7], c.requested ? 1 : 0) << c.what;
        EXPECT_EQ(SoundCooldowns[7], c.requested ? SoundRequestCooldown : c.cooldown) << c.what;
        SoundEffectHandles[7] = saved;
    }
    // Out-of-range indices are ignored.
    RequestSoundEffect(-1);
    // The count is the first index past the end, so together with -1 it tests both edges of the
    // range.
    RequestSoundEffect(SoundEffectCount);
}

// A request at frame 0 sets the cooldown to 8 and the flush of that same frame takes it to 7. The
// flush of frame 7 brings it to 0, so frame 8 is the next one accepted, then frame 16.
TEST_F(SoundAndMusicTest, CooldownAllowsOneRequestEveryEightFlushedFrames) {
    LoadCommonSounds();
    std::vector<int> framesRequested;
    for (int frame = 0; frame < 20; ++frame) {
        RequestSoundEffect(21);   // asked for every frame
        // Must be read before the flush, which clears the flag.
        if (SoundRequestFlags[21] == 1) framesRequested.push_back(frame);
        FlushSoundRequests();
    }
    EXPECT_EQ(framesRequested, (std::vector<int>{0, 8, 16}));
}

TEST_F(SoundAndMusicTest, FlushPlaysEachRequestedEffectOnceAndClearsTheFlags) {
    LoadCommonSounds();
    for (int i = 0; i < 3; ++i) RequestSoundEffect(3);   // three requests in a frame: one flag
    RequestSoundEffect(25);
    // A request alone starts nothing; playback begins in the flush.
    EXPECT_EQ(IsSoundEffectPlaying(3), 0);
    FlushSoundRequests();
    EXPECT_EQ(IsSoundEffectPlaying(3), 1);
    EXPECT_EQ(IsSoundEffectPlaying(25), 1);
    EXPECT_EQ(IsSoundEffectPlaying(4), 0);
    for (int i = 0; i < SoundEffectCount; ++i) EXPECT_EQ(SoundRequestFlags[i], 0) << i;
    // The flush that plays the effect also counts as the first frame of its cooldown.
    EXPECT_EQ(SoundCooldowns[3], SoundRequestCooldown - 1);

    StopAllSoundEffects();
    EXPECT_EQ(IsSoundEffectPlaying(3), 0);
    EXPECT_EQ(IsSoundEffectPlaying(25), 0);

    // A flag raised by hand while sound is off plays nothing, and is cleared.
    SoundVolume = 0;
    SoundRequestFlags[5] = 1;
    FlushSoundRequests();
    EXPECT_EQ(IsSoundEffectPlaying(5), 0);
    EXPECT_EQ(SoundRequestFlags[5], 0);
    EXPECT_EQ(IsSoundEffectPlaying(-3), 0);
    EXPECT_EQ(IsSoundEffectPlaying(50), 0) << "not loaded";
}

TEST_F(SoundAndMusicTest, SoundOffStillLoadsEffectsButNeverRequestsThem) {
    // Set before loading, so the effects take volume 0 as they load and the handles below report
    // 0.
    SoundVolume = 0;
    LoadCommonSounds();
    EXPECT_EQ(LoadedEffects(0, 43), 44);
    for (int i = 0; i < 44; ++i) RequestSoundEffect(i);
    FlushSoundRequests();
    for (int i = 0; i < 44; ++i) {
        EXPECT_EQ(IsSoundEffectPlaying(i), 0) << i;
        EXPECT_EQ(GetSoundVolume(SoundEffectHandles[i]), 0) << i;
    }
}

TEST_F(SoundAndMusicTest, VolumesScaleBySoundVolume) {
    SoundVolume = 50;
    LoadCommonSounds();
    EXPECT_EQ(SoundEffectVolumes[0], 50);
    EXPECT_EQ(SoundEffectVolumes[43], 50);
    // Handle volumes run to 255 while settings run to 100: 50 * 255 / 100 is 127 after truncation.
    EXPECT_EQ(GetSoundVolume(SoundEffectHandles[0]), 127);
    // Without a reset the stored volume is scaled again; with it, from 100.
    ApplySoundEffectVolumes(40, 0);
    // 50 percent of the stored 50 gives 25. Index 39 lies below the given start of 40 and keeps
    // its 50.
    EXPECT_EQ(SoundEffectVolumes[41], 25);
    EXPECT_EQ(SoundEffectVolumes[39], 50);
    // 25 * 255 / 100, truncated to 63.
    EXPECT_EQ(GetSoundVolume(SoundEffectHandles[41]), 63);
    ApplySoundEffectVolumes(0, 1);
    // The reset puts the stored volume back to 100 before scaling, giving 50; without it the 25
    // would have shrunk to 12.
    EXPECT_EQ(SoundEffectVolumes[41], 50);
    ApplySoundEffectVolumes(53, 1);   // nothing to do
    EXPECT_EQ(SoundEffectVolumes[41], 50);

    // A stage's effects start from full and are scaled once.
    LoadStageSounds(1);
    // A second scaling would show here as 25.
    for (int i = 46; i <= 50; ++i) EXPECT_EQ(SoundEffectVolumes[i], 50) << i;
}

TEST_F(SoundAndMusicTest, AreaAndStageGroupsLoadTheirOwnEffects) {
    LoadCommonSounds();
    struct AreaCase {
        short area;
        bool first;
        bool second;
    };
    // The order matters: area 6 follows area 5, so the two effects loaded for area 5 must be gone
    // again for the last row to hold.
    const AreaCase areas[] = {{1, false, false}, {3, true, false}, {5, true, true}, {6, false, false}};
    for (const AreaCase& c : areas) {
        LoadAreaSprites(c.area);   // the area's sheets bring its sounds
        EXPECT_EQ(SoundEffectHandles[44] != 0, c.first) << "area " << c.area;
        EXPECT_EQ(SoundEffectHandles[45] != 0, c.second) << "area " << c.area;
    }
    FreeAreaSprites();
    EXPECT_EQ(LoadedEffects(44, 45), 0);

    struct StageCase {
        short stageId;
        std::vector<int> effects;
    };
    // Stage 2 follows stage 1 so that an empty group has to clear five loaded effects. Keep 526 as
    // the last row: the handle count after the loop relies on its single effect being the one
    // still loaded.
    const StageCase stages[] = {
        {1, {46, 47, 48, 49, 50}}, {2, {}},       {3, {46}},     {111, {46}},     {115, {46}},
        {119, {46, 47}},           {120, {47}},   {307, {46, 47}}, {320, {46}},   {504, {47, 48, 49}},
        {520, {46}},               {524, {46}},   {527, {}},     {526, {46}},
    };
    for (const StageCase& c : stages) {
        LoadStageSounds(c.stageId);
        // Covers every stage slot, not just the listed ones, so an effect left over from the
        // previous stage fails too.
        for (int i = 46; i < SoundEffectCount; ++i) {
            const bool expected = std::find(c.effects.begin(), c.effects.end(), i) != c.effects.end();
            EXPECT_EQ(SoundEffectHandles[i] != 0, expected) << "stage " << c.stageId << " effect " << i;
        }
    }
    const int live = CountLiveHandles();
    FreeStageSounds();
    EXPECT_EQ(LoadedEffects(46, 52), 0);
    EXPECT_EQ(CountLiveHandles(), live - 1) << "stage 526 has one effect";
    EXPECT_EQ(LoadedEffects(0, 43), 44);
}

TEST_F(SoundAndMusicTest, MusicSetsLoadTheirChannelsWithPlayTypes) {
    for (short set = 0; set < MusicSetCount; ++set) {
        LoadMusicSet(set);
        EXPECT_EQ(CurrentMusicSet, set);
        EXPECT_EQ(CurrentMusicChannel, -1);
        for (int channel = 0; channel < MusicChannelCount; ++channel) {
            const MusicChannelFile& file = MusicSets[set][channel];
            EXPECT_EQ(MusicHandles[channel] != 0, file.file != nullptr) << set << "/" << channel;
            EXPECT_EQ(MusicPlayTypes[channel], file.playType) << set << "/" << channel;
            EXPECT_EQ(MusicFadeLevels[channel], 255);
            if (MusicHandles[channel] != 0) {
                EXPECT_EQ(IsSoundPlaying(MusicHandles[channel]), 0) << "nothing starts on load";
            }
        }
    }
    // Reads what the last pass of the loop left loaded, which is the highest set number.
    EXPECT_EQ(MusicPlayTypes[0], MusicOnce) << "the ending plays once";
    LoadMusicSet(1);
    EXPECT_EQ(MusicPlayTypes[0], MusicLooping);
    EXPECT_EQ(MusicPlayTypes[2], MusicLooping) << "area 1's rain";

    // The same set again keeps its handles; a set past 9 is ignored.
    const int kept = MusicHandles[0];
    LoadMusicSet(1);
    EXPECT_EQ(MusicHandles[0], kept);
    LoadMusicSet(10);
    LoadMusicSet(-1);
    EXPECT_EQ(CurrentMusicSet, 1);
    EXPECT_EQ(MusicHandles[0], kept);
    // Only the three channels of one set are alive.
    EXPECT_EQ(CountMusicStreams(), 2);
}

TEST_F(SoundAndMusicTest, MusicOffLoadsAndPlaysNothing) {
    LoadMusicSet(2);
    MusicVolume = 0;
    LoadMusicSet(4);
    // The refused load also leaves the handles of set 2 in place, so the play request that follows
    // has a loaded channel and is turned down by the volume alone.
    EXPECT_EQ(CurrentMusicSet, 2) << "the set stays as it was";
    PlayMusicChannel(0);
    EXPECT_EQ(CurrentMusicChannel, -1);
    EXPECT_EQ(IsSoundPlaying(MusicHandles[0]), 0);
    StopMusic();

    ReleaseAllSounds();
    // Releasing keeps the set number, so it is put to -1 by hand. The check after the load then
    // shows that a refused load does not store its own number.
    CurrentMusicSet = -1;
    LoadMusicSet(1);
    EXPECT_EQ(CurrentMusicSet, -1);
    for (int handle : MusicHandles) EXPECT_EQ(handle, 0);
    EXPECT_EQ(CountMusicStreams(), 0);
}

TEST_F(SoundAndMusicTest, SwitchingChannelsStopsTheOldOneAndNeverRestarts) {
    LoadMusicSet(2);
    PlayMusicChannel(0);
    EXPECT_EQ(CurrentMusicChannel, 0);
    EXPECT_EQ(IsSoundPlaying(MusicHandles[0]), 1);

    PlayMusicChannel(1);   // the boss music
    EXPECT_EQ(CurrentMusicChannel, 1);
    EXPECT_EQ(IsSoundPlaying(MusicHandles[0]), 0);
    EXPECT_EQ(IsSoundPlaying(MusicHandles[1]), 1);

    // Asking for the playing channel again does not start it over: stopped
    // behind the music code's back, it stays stopped.
    StopSoundHandle(MusicHandles[1]);
    PlayMusicChannel(1);
    EXPECT_EQ(IsSoundPlaying(MusicHandles[1]), 0);

    // Valid channels are 0 to 2. A number on either side is ignored and the boss channel stays
    // current.
    PlayMusicChannel(3);
    PlayMusicChannel(-1);
    EXPECT_EQ(CurrentMusicChannel, 1);

    PlayMusicChannel(2);
    EXPECT_EQ(IsSoundPlaying(MusicHandles[2]), 1);
    StopMusic();
    EXPECT_EQ(CurrentMusicChannel, -1);
    EXPECT_EQ(IsSoundPlaying(MusicHandles[2]), 0);

    // An empty channel becomes current without playing anything.
    LoadMusicSet(3);
    PlayMusicChannel(2);
    EXPECT_EQ(CurrentMusicChannel, 2);
    EXPECT_EQ(MusicHandles[2], 0);
}

TEST_F(SoundAndMusicTest, FadeMovesTheFadingChannelStepByStep) {
    MusicVolume = 80;   // full volume 204
    LoadMusicSet(1);
    EXPECT_EQ(GetSoundVolume(MusicHandles[1]), 204);
    PlayMusicChannel(1);

    // Not the fading channel: the level stays, the volume is still set.
    FadeMusicChannel(1, 0, 100);
    EXPECT_EQ(MusicFadeLevels[1], 255);
    EXPECT_EQ(GetSoundVolume(MusicHandles[1]), 204);

    // Only the channel named here has its level moved by FadeMusicChannel; the same kind of call
    // just above left the level at 255.
    FadingMusicChannel = 1;
    struct Step {
        short target;
        short step;
        short level;
        int volume;
    };
    // The level carries over from row to row: 255, 195, 135, then 75 is held at the target 100.
    // Rising by 200 from 100 would give 300 and is held at 255. The volume is the full 204 scaled
    // by level / 255, so level 195 gives 156 and level 100 gives 80.
    const Step steps[] = {
        {100, -60, 195, 204 * 195 / 255},   // |step| toward the target
        {100, 60, 135, 204 * 135 / 255},
        {100, 60, 100, 204 * 100 / 255},    // never past it
        {100, 60, 100, 204 * 100 / 255},
        {255, 200, 255, 204},
        {0, 255, 0, 0},
    };
    for (const Step& s : steps) {
        FadeMusicChannel(1, s.target, s.step);
        EXPECT_EQ(MusicFadeLevels[1], s.level);
        EXPECT_EQ(GetSoundVolume(MusicHandles[1]), s.volume) << s.level;
    }
    FadeMusicChannel(7, 0, 1);   // no such channel

    ResetMusicFades();
    EXPECT_EQ(MusicFadeLevels[1], 255);
    EXPECT_EQ(FadingMusicChannel, -1);
    EXPECT_EQ(GetSoundVolume(MusicHandles[1]), 204);
}

TEST_F(SoundAndMusicTest, FadeOutTakesSixtyFourFramesAndLeavesTheMusicPlaying) {
    UseTestClock(0);
    PresentedFrames = 0;
    PresentFrameHookFunction = CountPresentedFrame;
    FadeOutMusic();   // nothing plays: nothing happens
    EXPECT_EQ(PresentedFrames, 0);

    LoadMusicSet(3);
    PlayMusicChannel(0);
    LoadCommonSounds();
    // Left pending on purpose, so the fade has a request to flush in its own frames.
    RequestSoundEffect(1);
    FadeOutMusic();
    EXPECT_EQ(PresentedFrames, 64);
    EXPECT_EQ(FadingMusicChannel, 0);
    EXPECT_EQ(MusicFadeLevels[0], 0);
    EXPECT_EQ(GetSoundVolume(MusicHandles[0]), 0);
    EXPECT_EQ(IsSoundPlaying(MusicHandles[0]), 1) << "stopping is left to the caller";
    EXPECT_EQ(SoundRequestFlags[1], 0) << "the fade's frames flush requests";

    FadeOutMusic();   // already silent
    // The channel is still current, but its level is already 0, so the count stays at 64 instead
    // of reaching 128.
    EXPECT_EQ(PresentedFrames, 64);
}

TEST_F(SoundAndMusicTest, StageLoadsSwitchToTheirSetAfterFadingTheOldOneOut) {
    UsePrivateCopy();
    const short stages[] = {1, 2, 101, 523, 526};
    // Only the stages entered below get a map; a stage added to the walk has to be added to this
    // list as well.
    ASSERT_EQ(WritePlainStageMaps(".", stages, static_cast<int>(std::size(stages))), 0);
    UseTestClock(0);
    ResetStageLoadingState();
    ResetAreaMapState();
    ResetStageSceneryState();
    ResetProgressState();
    PreviousStageId = 0;
    KeepStageAssets = 0;
    KeepCheckpointFlag = 0;
    Difficulty = 1;
    PresentedFrames = 0;
    PresentFrameHookFunction = CountPresentedFrame;
    // Enters a stage and returns how many frames its load presented. Taking the difference lets
    // the counter run on through the whole walk.
    auto enter = [](short stageId) {
        CurrentStageId = stageId;
        const int before = PresentedFrames;
        EXPECT_EQ(LoadStage(), 1) << stageId;
        return PresentedFrames - before;
    };

    EXPECT_EQ(enter(1), 1) << "the black loading frame only";
    EXPECT_EQ(CurrentMusicSet, 1);
    PlayMusicChannel(0);
    const int areaMusic = MusicHandles[0];

    EXPECT_EQ(enter(2), 1) << "same area: no fade";
    // An unchanged handle shows that the set was kept and not loaded again.
    EXPECT_EQ(MusicHandles[0], areaMusic);
    EXPECT_EQ(CurrentMusicChannel, 0);
    EXPECT_EQ(IsSoundPlaying(areaMusic), 1) << "the area's music plays on";

    // One black loading frame plus the 64 frames of the fade. This needs the channel started after
    // stage 1 to be still current.
    EXPECT_EQ(enter(101), 1 + 64) << "another set: the playing channel fades out first";
    EXPECT_EQ(CurrentMusicSet, 2);
    EXPECT_EQ(CurrentMusicChannel, -1);
    // The fade had brought this level down to 0, so without a reset the new set's first channel
    // would be silent.
    EXPECT_EQ(MusicFadeLevels[0], 255) << "the new set starts at the full level";
    EXPECT_EQ(IsSoundPlaying(MusicHandles[0]), 0) << "nothing starts by itself";

    // The switch to set 2 left no current channel and none was started since, so this change of
    // set costs only the loading frame.
    EXPECT_EQ(enter(523), 1) << "nothing plays, so nothing fades";
    EXPECT_EQ(CurrentMusicSet, 8);
    EXPECT_EQ(enter(526), 1);
    EXPECT_EQ(CurrentMusicSet, 9);
    EXPECT_EQ(MusicPlayTypes[0], MusicOnce);

    // The stage, map and progress state is global, so it is cleared again for the tests that run
    // later in the same process.
    ResetStageLoadingState();

    ResetAreaMapState();

    ResetStageSceneryState();
    ResetMapLayers();
    ResetProgressState();
    CurrentStageId = 0;
}

TEST_F(SoundAndMusicTest, ReleaseAllSoundsLeavesNothingAndKeepsTheSetNumber) {
    LoadCommonSounds();
    LoadAreaSounds(5);
    LoadStageSounds(1);
    LoadMusicSet(1);
    PlayMusicChannel(0);
    RequestSoundEffect(0);
    FlushSoundRequests();
    ReleaseAllSounds();
    EXPECT_EQ(LoadedEffects(0, 52), 0);
    for (int channel = 0; channel < MusicChannelCount; ++channel) {
        EXPECT_EQ(MusicHandles[channel], 0);
        EXPECT_EQ(MusicPlayTypes[channel], MusicEmpty);
    }
    EXPECT_EQ(CurrentMusicChannel, -1);
    EXPECT_EQ(CurrentMusicSet, 1);
    EXPECT_EQ(CountLiveHandles(), baseHandles_);
    EXPECT_EQ(CountMusicStreams(), 0);
}

// The remainders vary the mix: areas and stages alternate, while sets 0 to 2 come round a second
// time with another channel playing, such as set 0 with channel 0 in pass 0 and channel 1 in pass
// 7. A handle left by one pass stops the test there, with its number.
TEST_F(SoundAndMusicTest, RepeatedPassesLeaveNoSoundHandlesBehind) {
    for (int pass = 0; pass < 10; ++pass) {
        LoadCommonSounds();
        LoadAreaSounds(pass % 2 == 0 ? 3 : 5);
        LoadStageSounds(pass % 2 == 0 ? 1 : 504);
        LoadMusicSet(static_cast<short>(pass % 7));
        PlayMusicChannel(static_cast<short>(pass % 3));
        CurrentMusicSet = -1;   // as a new graphics-mode pass starts
        ReleaseAllSounds();
        ASSERT_EQ(CountLiveHandles(), baseHandles_) << pass;
        ASSERT_EQ(CountMusicStreams(), 0) << pass;
    }
}

TEST_F(SoundAndMusicTest, EffectsAndMusicLoadFromDataArchives) {
    UsePrivateCopy();
    // Packed effects are decoded at open; stored music is read from the archive file as it plays.
    ASSERT_TRUE(demo_media_test::PackFolderIntoArchive("data/se", true));
    ASSERT_TRUE(demo_media_test::PackFolderIntoArchive("data/music", false));
    // With the loose file gone, the loads below can only be served from the archives.
    ASSERT_FALSE(std::filesystem::exists("data/music/bgm1.ogg"));

    LoadCommonSounds();
    EXPECT_EQ(LoadedEffects(0, 43), 44);
    LoadStageSounds(1);
    EXPECT_EQ(LoadedEffects(46, 50), 5);
    RequestSoundEffect(47);
    FlushSoundRequests();
    EXPECT_EQ(IsSoundEffectPlaying(47), 1);

    LoadMusicSet(1);
    for (int channel = 0; channel < MusicChannelCount; ++channel) {
        EXPECT_NE(MusicHandles[channel], 0) << channel;
    }
    EXPECT_EQ(CountMusicStreams(), 2) << "the two Ogg channels stream; the rain is a decoded effect";
    PlayMusicChannel(1);
    // A piece that fails to decode stops at its first buffer; this one keeps playing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(IsSoundPlaying(MusicHandles[1]), 1);
    ReleaseAllSounds();
    EXPECT_EQ(CountLiveHandles(), baseHandles_);
    EXPECT_EQ(CountMusicStreams(), 0);
}

TEST_F(SoundAndMusicTest, BrokenSoundAndMusicFilesLoadNothingAndPlayNothing) {
    UsePrivateCopy();
    // An ASSERT inside a lambda leaves only the lambda, so after a failed open the test records
    // the failure and carries on. The check for empty bytes allows a file of length zero to be
    // made.
    auto write = [](const char* path, const std::vector<unsigned char>& bytes) {
        std::FILE* file = std::fopen(path, "wb");
        ASSERT_NE(file, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    };
    auto cut = [](const char* path, std::size_t keep) {
        std::filesystem::resize_file(path, keep);
    };
    cut("data/se/menu/cursor.wav", 30);            // inside the header
    // A RIFF header that claims the largest possible size and then ends, with no format or data
    // chunk behind it.
    write("data/se/menu/ok.wav", {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'});
    write("data/se/menu/cancel.wav", {});
    std::filesystem::remove("data/se/jiki/jump.wav");
    cut("data/music/bgm1.ogg", 40);                // a cut first page
    // Begins with the Ogg page mark but ends long before a full page header.
    write("data/music/boss.ogg", {'O', 'g', 'g', 'S', 0, 2, 9, 9, 9, 9});

    LoadCommonSounds();
    // The first four effects are the cut, chunkless, empty and missing files. Each must give
    // handle 0, which in turn makes its request be refused.
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(SoundEffectHandles[i], 0) << i;
        RequestSoundEffect(i);
        EXPECT_EQ(SoundRequestFlags[i], 0) << i;
    }
    // One bad file must not stop the effects after it from loading.
    EXPECT_NE(SoundEffectHandles[4], 0);
    FlushSoundRequests();

    LoadMusicSet(1);
    EXPECT_EQ(MusicHandles[0], 0);
    EXPECT_EQ(MusicHandles[1], 0);
    EXPECT_NE(MusicHandles[2], 0) << "the rain still loads";
    PlayMusicChannel(0);
    // A channel whose file failed behaves like an empty one: it becomes current with nothing to
    // play, and switching on to the rain still works.
    EXPECT_EQ(CurrentMusicChannel, 0);
    PlayMusicChannel(2);
    EXPECT_EQ(IsSoundPlaying(MusicHandles[2]), 1);
    ReleaseAllSounds();
    EXPECT_EQ(CountLiveHandles(), baseHandles_);
}

}  // namespace
