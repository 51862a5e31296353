// Sound effects on the dummy audio driver: load, start, stop, playing test,
// volume, buffers, release, and broken files.
#include "platform_fixture.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "ogg_encoder.h"

namespace {

using platform_test::EncodeWav;
using platform_test::PlatformTest;
using platform_test::WriteBytes;

// Takes sound effects through their whole life in real time: encoded bytes are written to the
// working folder, LoadSoundFile turns the name into a handle, and starting, stopping, volume and
// release act on that handle. IsSoundPlaying answers 1 while a copy plays, 0 for a silent sound
// and -1 for anything that is no sound handle. A failed load returns -1 and must take no handle,
// which the tests check by comparing CountLiveHandles with startHandles_. Damaged and misleading
// WAV headers are made by changing bytes at known offsets of EncodeWav's output.
class SoundTest : public PlatformTest {
protected:
    static void Wait(int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

TEST_F(SoundTest, StartStopAndPlayingTest) {
    WriteBytes("long.wav", EncodeWav(2000));
    const int sound = LoadSoundFile("long.wav", 3);
    ASSERT_GT(sound, 0);
    EXPECT_EQ(CountLiveHandles(), startHandles_ + 1);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
    ASSERT_EQ(StartSound(sound, PlayOnce, 1), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    EXPECT_EQ(StopSoundHandle(sound), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 0);

    // Three buffers: three copies at once, one stop ends them all.
    for (int i = 0; i < 4; ++i) {
        // The fourth start finds all three buffers in use and must still succeed.
        ASSERT_EQ(StartSound(sound, PlayOnce, 1), 0);
    }
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    StopSoundHandle(sound);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
}

TEST_F(SoundTest, OnceEndsAndLoopingKeepsPlaying) {
    WriteBytes("short.wav", EncodeWav(40));
    const int once = LoadSoundFile("short.wav", 3);
    const int loop = LoadSoundFile("short.wav", 3);
    ASSERT_GT(once, 0);
    ASSERT_GT(loop, 0);
    ASSERT_EQ(StartSound(once, PlayOnce, 1), 0);
    ASSERT_EQ(StartSound(loop, PlayLooping, 1), 0);
    bool onceEnded = false;
    // Looks every 20 ms for up to 2 seconds, far more than the 40 ms sound needs, and stops as
    // soon as it has ended.
    for (int i = 0; i < 100 && !onceEnded; ++i) {
        Wait(20);
        onceEnded = IsSoundPlaying(once) == 0;
    }
    EXPECT_TRUE(onceEnded);
    // Another 200 ms is five lengths of the sound, so only a loop can still be playing.
    Wait(200);
    EXPECT_EQ(IsSoundPlaying(loop), 1);
    StopSoundHandle(loop);
    EXPECT_EQ(IsSoundPlaying(loop), 0);
}

TEST_F(SoundTest, VolumeIsKeptPerHandleAndClamped) {
    WriteBytes("a.wav", EncodeWav(100));
    const int first = LoadSoundFile("a.wav", 1);
    const int second = LoadSoundFile("a.wav", 1);
    EXPECT_EQ(GetSoundVolume(first), 255);
    EXPECT_EQ(SetSoundVolume(first, 127), 0);
    EXPECT_EQ(GetSoundVolume(first), 127);
    EXPECT_EQ(GetSoundVolume(second), 255);
    // 999 is kept as 255 and, below, -4 as 0.
    SetSoundVolume(second, 999);
    EXPECT_EQ(GetSoundVolume(second), 255);
    SetSoundVolume(second, -4);
    EXPECT_EQ(GetSoundVolume(second), 0);
    EXPECT_EQ(StartSound(first, PlayOnce, 1), 0);
    // The volume is set again after the start, so the call has to work on a started sound too.
    EXPECT_EQ(SetSoundVolume(first, 10), 0);
    EXPECT_EQ(SetSoundVolume(12345, 10), -1);
}

// A mono Ogg Vorbis tone of the length.
std::vector<std::uint8_t> EncodeOgg(int milliseconds) {
    constexpr int Rate = 22050;
    // 1500 ms at 22050 Hz is 33075 frames. Rate is constexpr, which lets the lambda use it without
    // a capture.
    return EncodeOggVorbis(1, Rate, 0.1f, 1, Rate * milliseconds / 1000, [](int, int n) {
        return 0.3f * static_cast<float>(std::sin(n * 2.0 * 3.14159265 * 440.0 / Rate));
    });
}

TEST_F(SoundTest, OggVorbisLoadsAndPlays) {
    const std::vector<std::uint8_t> ogg = EncodeOgg(1500);
    ASSERT_GT(ogg.size(), 100u);
    WriteBytes("tone.ogg", ogg);
    const int sound = LoadSoundFile("tone.ogg", 3);
    ASSERT_GT(sound, 0);
    ASSERT_EQ(StartSound(sound, PlayOnce, 1), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    StopSoundHandle(sound);

    WriteBytes("cut.ogg", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 60));
    EXPECT_EQ(LoadSoundFile("cut.ogg", 3), -1);
    // The one extra handle is the tone's; the cut file has taken none.
    EXPECT_EQ(CountLiveHandles(), startHandles_ + 1);
}

TEST_F(SoundTest, BadHandlesAndBrokenFilesFail) {
    EXPECT_EQ(IsSoundPlaying(0), -1);
    EXPECT_EQ(IsSoundPlaying(4242), -1);
    EXPECT_EQ(StartSound(0, PlayOnce, 1), -1);
    EXPECT_EQ(StopSoundHandle(-1), -1);
    // A live handle of another kind: the sound calls have to check what a handle refers to, not
    // just that it exists.
    const int target = CreateRenderTarget(4, 4, 0);
    EXPECT_EQ(IsSoundPlaying(target), -1) << "a picture handle is no sound";

    const std::vector<std::uint8_t> wav = EncodeWav(100);
    std::vector<std::uint8_t> badFormat = wav;
    // The format tag is at offset 20, after the 12-byte RIFF header and the 8-byte head of the
    // format chunk. EncodeWav writes 1 there, for PCM.
    badFormat[20] = 0x77;   // an unknown encoding
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty.wav", {}},
        {"garbage.wav", {'R', 'I', 'F', 'X', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"header-only.wav", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 20)},
        {"bad-format.wav", badFormat},
    };
    for (const Case& c : cases) {
        WriteBytes(c.name, c.bytes);
        EXPECT_EQ(LoadSoundFile(c.name, 3), -1) << c.name;
    }
    EXPECT_EQ(LoadSoundFile("missing.wav", 3), -1);
    EXPECT_EQ(CountLiveHandles(), startHandles_ + 1);
}

// The 32-bit little-endian field at the offset set to the value.
void SetField(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    // Writes the low byte first, so 0xE9000258 becomes 58 02 00 E9. The four bytes from the offset
    // on must already exist.
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

TEST_F(SoundTest, SizesClaimedBeyondTheFileTakeNoMemory) {
    // EncodeWav's layout: the rate at 24, the byte rate at 28, the data length at 40.
    const std::vector<std::uint8_t> wav = EncodeWav(50, 8000);
    std::vector<std::uint8_t> hugeData = wav;
    // The header now claims about 3.9 GB of samples where the file has 800 bytes: 400 samples of 2
    // bytes.
    SetField(hugeData, 40, 0xE9000258u);
    std::vector<std::uint8_t> cutData = wav;
    // 700 of the 800 declared bytes are left.
    cutData.resize(cutData.size() - 100);
    // 8,000 samples a second declared as one: played at the device's rate, 44,100 times as long.
    std::vector<std::uint8_t> slowRate = EncodeWav(1000, 8000);
    SetField(slowRate, 24, 1);
    // The byte rate is changed along with the rate, 1 sample of 2 bytes a second, so the two
    // fields still agree. Stretched to 44,100 samples a second, the 8,000 samples would become
    // 352.8 million, which is why this load must be refused.
    SetField(slowRate, 28, 2);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loads;
    };
    const Case cases[] = {
        {"huge-data.wav", hugeData, true},   // the samples there are play
        {"cut-data.wav", cutData, true},
        {"slow-rate.wav", slowRate, false},
    };
    WatchSdlAllocations(std::size_t{512} << 20);
    for (const Case& c : cases) {
        WriteBytes(c.name, c.bytes);
        const int handle = LoadSoundFile(c.name, 3);
        EXPECT_EQ(handle > 0, c.loads) << c.name;
        // No single SDL allocation may reach 16 MiB, whatever size the header claims.
        EXPECT_LT(TakeLargestSdlAllocation(), std::size_t{16} << 20) << c.name;
        if (handle > 0) {
            EXPECT_EQ(StartSound(handle, PlayOnce, 1), 0) << c.name;
            ReleaseHandle(handle);
        }
    }
    WatchSdlAllocations(0);
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

TEST_F(SoundTest, ReleaseAllSoundHandlesKeepsPictures) {
    WriteBytes("a.wav", EncodeWav(500));
    const int target = CreateRenderTarget(4, 4, 0);
    int sounds[5];
    for (int& s : sounds) {
        s = LoadSoundFile("a.wav", 3);
        ASSERT_GT(s, 0);
    }
    StartSound(sounds[0], PlayLooping, 1);
    // Five sounds and one picture.
    EXPECT_EQ(CountLiveHandles(), startHandles_ + 6);
    EXPECT_EQ(ReleaseAllSoundHandles(), 0);
    EXPECT_EQ(CountLiveHandles(), startHandles_ + 1);
    // This sound was looping when everything was released, so its handle has to be gone as well as
    // silent.
    EXPECT_EQ(IsSoundPlaying(sounds[0]), -1);
    EXPECT_EQ(ReleaseHandle(target), 0);

    const int single = LoadSoundFile("a.wav", 3);
    StartSound(single, PlayOnce, 1);
    EXPECT_EQ(ReleaseHandle(single), 0) << "a playing sound can be released";
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

}  // namespace
