// Replays every kept input of the picture, sound and music fuzz targets (seeds
// and former crashes) through the targets' own entry functions, under the
// sanitizers, on a started platform.
#include "platform_fixture.h"

#include "../support/fuzz_replay.h"
#include "fuzz/media_entries.h"

namespace {

using platform_test::PlatformTest;

class MediaFuzzReplay : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SetTransparentColor(255, 0, 255);   // as the fuzz targets have it
    }
};

TEST_F(MediaFuzzReplay, PictureInputs) {
    EXPECT_GT(ReplayFuzzFolder("picture", FuzzPictureFile), 0);   // the seeds are there
    ReplayFuzzFolder("picture-crashes", FuzzPictureFile);
}

TEST_F(MediaFuzzReplay, SoundInputs) {
    EXPECT_GT(ReplayFuzzFolder("sound", FuzzSoundFile), 0);
    ReplayFuzzFolder("sound-crashes", FuzzSoundFile);
}

TEST_F(MediaFuzzReplay, MusicInputs) {
    EXPECT_GT(ReplayFuzzFolder("music", FuzzMusicFile), 0);
    ReplayFuzzFolder("music-crashes", FuzzMusicFile);
}

}  // namespace
