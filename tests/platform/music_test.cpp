// Ogg music streamed from its file: the file stays open while the handle
// lives, pieces play once or loop, volume per handle, broken files fail
// without leaking, and repeated loads leave nothing behind.
#include "platform_fixture.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "formats/data_streams.h"
#include "platform/music.h"

#include "ogg_encoder.h"

#include <vorbis/vorbisfile.h>

namespace {

using platform_test::EncodeWav;
using platform_test::PlatformTest;
using platform_test::WriteBytes;

// An Ogg Vorbis tone: channels 1 or 2, at the rate, of the length.
std::vector<std::uint8_t> EncodeTone(int milliseconds, int channels, int rate) {
    // Multiplies before dividing, all in int: 22050 Hz for 250 ms is 5512500 / 1000 = 5512 frames.
    // At 44100 Hz the product leaves the int range at about 48 seconds, so tones must stay shorter
    // than that.
    return EncodeOggVorbis(channels, rate, 0.1f, 7, rate * milliseconds / 1000, [rate](int, int n) {
        // The first argument is ignored, so a sample depends on the frame number alone. The wave
        // is 330 Hz with a peak of 0.3, well inside full scale.
        return 0.3f * static_cast<float>(std::sin(n * 2.0 * 3.14159265 * 330.0 / rate));
    });
}

// Adds real-time waiting to the started platform. Playback has to move on while the test thread
// sleeps, so these tests take as long as the pieces they listen to.
class MusicTest : public PlatformTest {
protected:
    static void Wait(int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    // Waits up to the time for the handle to stop playing; true when it did.
    static bool EndsWithin(int handle, int milliseconds) {
        // Only the sleeps are counted, so the real wait can be longer than asked: 3000 ms means at
        // most 150 sleeps of 20 ms. A handle that answers -1 does not count as stopped and ends in
        // false after the full time.
        for (int waited = 0; waited < milliseconds; waited += 20) {
            if (IsSoundPlaying(handle) == 0) {
                return true;
            }
            Wait(20);
        }
        // One more look after the last sleep, so a piece that ends during the final 20 ms still
        // counts.
        return IsSoundPlaying(handle) == 0;
    }
};

TEST_F(MusicTest, OggIsStreamedFromItsOpenFile) {
    WriteBytes("piece.ogg", EncodeTone(3000, 2, 44100));
    WriteBytes("effect.wav", EncodeWav(200));
    // Streams are compared with this count, not with zero, so whatever is already open does not
    // matter.
    const int streamsBefore = OpenDataStreamCount;

    const int effect = LoadSoundFile("effect.wav", 3);
    ASSERT_GT(effect, 0);
    EXPECT_EQ(OpenDataStreamCount, streamsBefore) << "an effect is decoded whole and its file closed";
    EXPECT_EQ(CountMusicStreams(), 0);

    const int music = LoadSoundFile("piece.ogg", 1);
    ASSERT_GT(music, 0);
    EXPECT_EQ(OpenDataStreamCount, streamsBefore + 1) << "music keeps its file open and decodes as it plays";
    EXPECT_EQ(CountMusicStreams(), 1);
    // One handle for the effect and one for the music, although only the music holds a stream.
    EXPECT_EQ(CountLiveHandles(), startHandles_ + 2);

    EXPECT_EQ(IsSoundPlaying(music), 0);
    ASSERT_EQ(StartSound(music, PlayLooping, 1), 0);
    Wait(100);
    EXPECT_EQ(IsSoundPlaying(music), 1);
    EXPECT_EQ(StopSoundHandle(music), 0);
    EXPECT_EQ(IsSoundPlaying(music), 0);

    // Releasing the handle has to give back both the stream and its open file. Afterwards the
    // handle answers -1, no sound at all, where a stopped one answered 0.
    EXPECT_EQ(ReleaseHandle(music), 0);
    EXPECT_EQ(CountMusicStreams(), 0);
    EXPECT_EQ(OpenDataStreamCount, streamsBefore);
    EXPECT_EQ(IsSoundPlaying(music), -1);
}

TEST_F(MusicTest, OncePieceEndsAndLoopingPieceStartsOver) {
    // 22050 Hz mono is mixed into the device's rate and channels.
    WriteBytes("short.ogg", EncodeTone(250, 1, 22050));
    // The same file is loaded twice, so each handle needs a reading position of its own: one runs
    // out while the other wraps round.
    const int once = LoadSoundFile("short.ogg", 1);
    const int loop = LoadSoundFile("short.ogg", 1);
    ASSERT_GT(once, 0);
    ASSERT_GT(loop, 0);
    ASSERT_EQ(StartSound(once, PlayOnce, 1), 0);
    ASSERT_EQ(StartSound(loop, PlayLooping, 1), 0);
    EXPECT_TRUE(EndsWithin(once, 3000)) << "a piece played once ends after its length";
    // By now the looping piece has had at least 600 ms, more than twice its 250 ms length, so it
    // must have wrapped to be playing still.
    Wait(600);
    EXPECT_EQ(IsSoundPlaying(loop), 1) << "a looping piece is still playing after several lengths";

    // A stopped piece starts again from its beginning.
    StopSoundHandle(loop);
    // This handle ran out by itself and was never stopped, so the start has to rewind it. It must
    // then play and end a second time.
    ASSERT_EQ(StartSound(once, PlayOnce, 1), 0);
    EXPECT_EQ(IsSoundPlaying(once), 1);
    EXPECT_TRUE(EndsWithin(once, 3000));
}

TEST_F(MusicTest, VolumeIsKeptPerHandle) {
    WriteBytes("piece.ogg", EncodeTone(500, 2, 44100));
    const int a = LoadSoundFile("piece.ogg", 1);
    const int b = LoadSoundFile("piece.ogg", 1);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(GetSoundVolume(a), 255);
    // Only the first handle is changed. The second one, loaded from the same file, must still
    // report 255.
    EXPECT_EQ(SetSoundVolume(a, 64), 0);
    EXPECT_EQ(GetSoundVolume(a), 64);
    EXPECT_EQ(GetSoundVolume(b), 255);
    // Volumes outside 0 to 255 are clamped: 300 is kept as 255 and -3 as 0.
    SetSoundVolume(b, 300);
    EXPECT_EQ(GetSoundVolume(b), 255);
    SetSoundVolume(b, -3);
    EXPECT_EQ(GetSoundVolume(b), 0);
    // Silent and quiet pieces mix without trouble.
    ASSERT_EQ(StartSound(a, PlayLooping, 1), 0);
    // This handle is at volume 0 and the other at 64. Silence still counts as playing.
    ASSERT_EQ(StartSound(b, PlayLooping, 1), 0);
    Wait(150);
    EXPECT_EQ(IsSoundPlaying(a), 1);
    EXPECT_EQ(IsSoundPlaying(b), 1);
}

TEST_F(MusicTest, BrokenOggFilesFailWithoutLeaking) {
    const std::vector<std::uint8_t> ogg = EncodeTone(400, 2, 44100);
    // The header-cut case below takes the first 50 bytes, so the encoded piece must be longer than
    // that.
    ASSERT_GT(ogg.size(), 200u);
    std::vector<std::uint8_t> scrambled = ogg;
    // The first 40 bytes stay, so the file still begins as an Ogg page. After them each byte x
    // becomes 31x + 7 modulo 256, for example 0 becomes 7 and 10 becomes 61. No byte maps to
    // itself, so the whole rest differs.
    for (std::size_t i = 40; i < scrambled.size(); ++i) {
        scrambled[i] = static_cast<std::uint8_t>(scrambled[i] * 31 + 7);
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"magic-only.ogg", {'O', 'g', 'g', 'S'}},
        {"header-cut.ogg", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 50)},
        {"scrambled.ogg", scrambled},
    };
    const int streamsBefore = OpenDataStreamCount;
    for (const Case& c : cases) {
        WriteBytes(c.name, c.bytes);
        EXPECT_EQ(LoadSoundFile(c.name, 1), -1) << c.name;
        // Checked after each file, so that a stream left open is reported with the name of the
        // file that caused it.
        EXPECT_EQ(OpenDataStreamCount, streamsBefore) << c.name;
    }
    EXPECT_EQ(LoadSoundFile("missing.ogg", 1), -1);
    EXPECT_EQ(CountMusicStreams(), 0);
    EXPECT_EQ(CountLiveHandles(), startHandles_);

    // A piece cut short in its audio loads, plays what it has and ends.
    WriteBytes("tail-cut.ogg", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() / 2)));
    const int cut = LoadSoundFile("tail-cut.ogg", 1);
    // The load may also be refused, and then only the stream count below is checked. If it gives a
    // handle, playing must come to an end at the cut instead of waiting for more data.
    if (cut > 0) {
        ASSERT_EQ(StartSound(cut, PlayOnce, 1), 0);
        EXPECT_TRUE(EndsWithin(cut, 3000));
        ReleaseHandle(cut);
    }
    EXPECT_EQ(CountMusicStreams(), 0);
}

// The frames the decoder gives for a file, read straight from it.
long long DecodedFrames(const char* path) {
    OggVorbis_File vorbis;
    if (ov_fopen(path, &vorbis) != 0) {
        return -1;
    }
    long long frames = 0;
    char bytes[65536];
    for (;;) {
        int section = 0;
        // Asks for little-endian, 2-byte, signed samples. A call may return fewer bytes than the
        // buffer holds, so the loop adds up what it gets.
        const long got = ov_read(&vorbis, bytes, sizeof bytes, 0, 2, 1, &section);
        // Zero is the end of the file and a negative value an error. Both stop the count, so a
        // damaged file gives the frames before the damage.
        if (got <= 0) {
            break;
        }
        // Bytes become frames by dividing by 2 bytes times the channels: 4096 bytes of stereo are
        // 1024 frames. The channel count is asked for the section just read.
        frames += got / (2 * ov_info(&vorbis, section)->channels);
    }
    // Also closes the file that ov_fopen opened.
    ov_clear(&vorbis);
    return frames;
}

TEST_F(MusicTest, LargeBlocksOfAnyChannelCountDecodeWhole) {
    struct Case {
        int channels;
        bool largeBlocks;
    };
    const Case cases[] = {{1, false}, {1, true}, {2, true}, {3, true}};
    WriteBytes("filler.ogg", EncodeTone(100, 2, 22050));
    const long long fillerFrames = DecodedFrames("filler.ogg");
    ASSERT_GT(fillerFrames, 0);
    // The piece under test takes the last stream, so that an overrun of its buffer
    // runs past the stream table, where the sanitizer sees it.
    int filler[MusicStreamCapacity - 1];
    for (int& slot : filler) {
        slot = OpenMusicStream("filler.ogg");
        // Stream slots count from 0, unlike sound handles, where a good one is above 0.
        ASSERT_GE(slot, 0);
    }
    for (const Case& c : cases) {
        std::vector<std::uint8_t> ogg = EncodeTone(250, c.channels, 22050);
        if (c.largeBlocks) {
            ogg = WithLongBlocksOf8192(ogg);
        }
        WriteBytes("piece.ogg", ogg);
        // Measured on the very bytes the stream will read, after any change of block size, so the
        // two decoders are compared without working out a length from the 250 ms.
        const long long expected = DecodedFrames("piece.ogg");
        ASSERT_GT(expected, 0) << c.channels;
        const int slot = OpenMusicStream("piece.ogg");
        // The fillers hold all the other slots, so the last is the only one free. Closing it at
        // the end of each case makes it free for the next.
        ASSERT_EQ(slot, MusicStreamCapacity - 1) << c.channels;
        EXPECT_EQ(DecodeMusicStreamToEnd(slot), expected) << c.channels << " channels, large blocks " << c.largeBlocks;
        CloseMusicStream(slot);
    }
    // The neighbouring streams are whole.
    for (int slot : filler) {
        // These streams were opened before the pieces under test were decoded. A full frame count
        // shows that their state was not overwritten.
        EXPECT_EQ(DecodeMusicStreamToEnd(slot), fillerFrames) << slot;
        CloseMusicStream(slot);
    }
    EXPECT_EQ(CountMusicStreams(), 0);
}

TEST_F(MusicTest, RepeatedLoadsLeaveNothingBehind) {
    WriteBytes("piece.ogg", EncodeTone(300, 2, 44100));
    const int streamsBefore = OpenDataStreamCount;
    for (int pass = 0; pass < 40; ++pass) {
        const int music = LoadSoundFile("piece.ogg", 1);
        ASSERT_GT(music, 0) << pass;
        StartSound(music, PlayLooping, 1);
        // Both ways of releasing are used in turn, each on a piece that has just been started
        // looping.
        if (pass % 2 == 0) {
            ReleaseHandle(music);
        } else {
            ReleaseAllSoundHandles();
        }
    }
    EXPECT_EQ(CountMusicStreams(), 0);
    EXPECT_EQ(OpenDataStreamCount, streamsBefore);
    EXPECT_EQ(CountLiveHandles(), startHandles_);

    // More pieces than streams: the extra loads fail, the others keep working.
    int handles[MusicStreamCapacity + 2];
    int loaded = 0;
    for (int& h : handles) {
        h = LoadSoundFile("piece.ogg", 1);
        loaded += h > 0 ? 1 : 0;
    }
    EXPECT_EQ(loaded, MusicStreamCapacity);
    // Loads fill the streams in order, so the first one past the capacity is the first to be
    // refused.
    EXPECT_EQ(handles[MusicStreamCapacity], -1);
    // The refused loads must not have disturbed the first piece.
    EXPECT_EQ(StartSound(handles[0], PlayOnce, 1), 0);
    ReleaseAllSoundHandles();
    EXPECT_EQ(CountMusicStreams(), 0);
}

}  // namespace
