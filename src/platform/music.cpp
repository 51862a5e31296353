// Music streams mixed by SDL_mixer's music hook. Every stream state change
// takes one lock, which the mixer's thread holds while it decodes and mixes,
// so a stream is never closed under the decoder's feet. Only reads and seeks
// of already open data streams happen on the mixer's thread; opening and
// closing stay on the main thread.
#include "platform/music.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>

#include "formats/data_streams.h"
#include "platform/platform.h"
#include "platform/sdl_platform.h"

namespace {

// Plays Ogg Vorbis pieces by decoding them in small blocks and adding them to the mixer's output.
// OpenMusicStream checks a file and places its decoder in a free slot of Streams, and
// StartMusicStream rewinds it and marks it playing. From then on MixMusic resamples it into each
// output buffer, calling Refill whenever the decoded frames run out. StartMusicMixing has to
// succeed before a stream can be opened, as it creates the lock, learns the device's format and
// clears the slots; StopMusicMixing closes the streams still open.
constexpr int DecodeFrames = 2048;

// All bytes zero is a free, silent slot. file must stay open as long as vorbis is in use, since
// the decoder reads through it.
struct MusicStream {
    bool used;
    bool playing;
    bool looping;
    int volume;                    // 0-255
    DataStreamHandle file;
    OggVorbis_File vorbis;
    long rate;
    std::int16_t pcm[DecodeFrames * 2];   // decoded stereo frames
    int pcmFrames;
    // Next frame to play; at pcmFrames or beyond, the buffer is used up.
    int pcmPosition;
    std::uint32_t phase;           // 16.16 fraction toward the next source frame
};

MusicStream Streams[MusicStreamCapacity];
SDL_mutex* StreamLock = nullptr;
bool Mixing = false;
int DeviceRate = 44100;
int DeviceChannels = 2;

// Holds the lock for a scope, so each return path releases it. A copy would unlock twice, hence no
// copying.
class Locked {
public:
    Locked() { SDL_LockMutex(StreamLock); }
    ~Locked() { SDL_UnlockMutex(StreamLock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// The pointer carries the handle's number and is never dereferenced.
DataStreamHandle HandleOf(void* source) {
    return static_cast<DataStreamHandle>(reinterpret_cast<std::uintptr_t>(source));
}

std::size_t ReadSource(void* buffer, std::size_t size, std::size_t count, void* source) {
    const long long got = ReadDataStream(buffer, size, count, HandleOf(source));
    // An error is reported as 0 items, since the unsigned result cannot carry a negative value.
    return got < 0 ? 0 : static_cast<std::size_t>(got);
}

int SeekSource(void* source, ogg_int64_t offset, int whence) {
    const int origin = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
    return SeekDataStream(HandleOf(source), offset, origin) == 0 ? 0 : -1;
}

long TellSource(void* source) {
    return static_cast<long>(TellDataStream(HandleOf(source)));
}

// The null close callback makes ov_clear leave the data stream open, so each owner must also call
// CloseDataStream.
const ov_callbacks SourceCallbacks = {ReadSource, SeekSource, nullptr, TellSource};

MusicStream* StreamOf(int slot) {
    if (slot < 0 || slot >= MusicStreamCapacity || !Streams[slot].used) {
        return nullptr;
    }
    return &Streams[slot];
}

// Decodes the next buffer; false at the end of a piece that does not loop, or on a broken file.
bool Refill(MusicStream& stream) {
    // At most DecodeFrames frames of one channel: a frame takes a sample of each
    // channel, so whatever the channel count of the section read, its frames fit.
    char bytes[DecodeFrames * sizeof(std::int16_t)];
    bool rewound = false;
    // Gaps, the rewind and empty blocks each use up an attempt, so a damaged file cannot keep the
    // mixer's thread here.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int section = 0;
        const long got = ov_read(&stream.vorbis, bytes, sizeof bytes, 0, 2, 1, &section);
        if (got == OV_HOLE) {
            continue;   // a gap in the data: decoding goes on after it
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            // A looping piece starts over; one that yields nothing after a rewind is empty.
            if (!stream.looping || rewound || ov_pcm_seek(&stream.vorbis, 0) != 0) {
                return false;
            }
            rewound = true;
            continue;
        }
        const vorbis_info* info = ov_info(&stream.vorbis, section);
        const int channels = info != nullptr && info->channels > 0 ? info->channels : 1;
        // got counts bytes over all channels: a full 4096-byte block is 2048 mono frames or 1024
        // stereo ones.
        const int frames = static_cast<int>(got / (2 * channels));
        const std::int16_t* samples = reinterpret_cast<const std::int16_t*>(bytes);
        for (int f = 0; f < frames; ++f) {
            const std::int16_t left = samples[f * channels];
            // Mono is copied to both sides; channels after the second are dropped.
            const std::int16_t right = channels > 1 ? samples[f * channels + 1] : left;
            stream.pcm[f * 2] = left;
            stream.pcm[f * 2 + 1] = right;
        }
        // Chained sections of one file may differ in rate.
        if (info != nullptr && info->rate > 0) {
            stream.rate = info->rate;
        }
        stream.pcmFrames = frames;
        stream.pcmPosition = 0;
        if (frames > 0) {
            return true;
        }
    }
    return false;
}

// Saturates instead of wrapping: 30000 + 10000 becomes 32767, not a negative sample.
std::int16_t Clip(int value) {
    return static_cast<std::int16_t>(value > 32767 ? 32767 : (value < -32768 ? -32768 : value));
}

void MixStream(MusicStream& stream, std::int16_t* out, int frames) {
    // Nearest-frame resampling from the piece's rate to the device's.
    const std::uint32_t step = static_cast<std::uint32_t>((static_cast<std::uint64_t>(stream.rate) << 16) /
                                                          static_cast<std::uint64_t>(DeviceRate));
    // A 22050 Hz piece on a 44100 Hz device has a step of 32768, half a frame, so each source
    // frame is used twice.
    for (int f = 0; f < frames && stream.playing; ++f) {
        if (stream.pcmPosition >= stream.pcmFrames && !Refill(stream)) {
            stream.playing = false;
            break;
        }
        const int left = stream.pcm[stream.pcmPosition * 2] * stream.volume / 255;
        const int right = stream.pcm[stream.pcmPosition * 2 + 1] * stream.volume / 255;
        std::int16_t* frame = out + f * DeviceChannels;
        // A mono device gets the average of both sides; with more than two channels only the first
        // two are added to.
        if (DeviceChannels == 1) {
            frame[0] = Clip(frame[0] + (left + right) / 2);
        } else {
            frame[0] = Clip(frame[0] + left);
            frame[1] = Clip(frame[1] + right);
        }
        stream.phase += step;
        // The whole part moves the position and the fraction is carried on: a step of 1.5 frames
        // advances by 1, then 2.
        stream.pcmPosition += static_cast<int>(stream.phase >> 16);
        stream.phase &= 0xFFFFu;
    }
}

void MixMusic(void*, Uint8* bytes, int length) {
    std::int16_t* out = reinterpret_cast<std::int16_t*>(bytes);
    const int frames = length / (2 * DeviceChannels);
    Locked lock;
    for (MusicStream& stream : Streams) {
        if (stream.used && stream.playing) {
            MixStream(stream, out, frames);
        }
    }
}

// Call with the lock held or the hook removed. The decoder goes before its file, and the zeroing
// frees the slot.
void CloseLocked(MusicStream& stream) {
    ov_clear(&stream.vorbis);
    CloseDataStream(stream.file);
    std::memset(&stream, 0, sizeof stream);
}

}  // namespace

int StartMusicMixing() {
    Mixing = false;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // MixStream writes native signed 16-bit samples straight into the buffer, so other output
    // formats are refused.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate <= 0 || channels < 1) {
        return -1;
    }
    if (StreamLock == nullptr) {
        StreamLock = SDL_CreateMutex();
        if (StreamLock == nullptr) {
            return -1;
        }
    }
    DeviceRate = rate;
    DeviceChannels = channels;
    // Cleared before the hook is installed, so the mixer's thread first sees only free slots.
    std::memset(Streams, 0, sizeof Streams);
    Mix_HookMusic(MixMusic, nullptr);
    Mixing = true;
    return 0;
}

void StopMusicMixing() {
    if (!Mixing) {
        return;
    }
    Mix_HookMusic(nullptr, nullptr);   // waits for the mixer to leave the hook
    // With the hook gone no mixing can overlap, so the lock is not taken.
    for (MusicStream& stream : Streams) {
        if (stream.used) {
            CloseLocked(stream);
        }
    }
    Mixing = false;
}

int OpenMusicStream(const char* path) {
    if (path == nullptr) {
        return NotOggData;
    }
    const DataStreamHandle file = OpenDataStream(path, 0, 0);
    if (file == 0) {
        return NotOggData;
    }
    char magic[4] = {};
    const bool ogg = ReadDataStream(magic, 1, 4, file) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    // The check consumed four bytes; the decoder needs the file from its start.
    if (!ogg || !Mixing || SeekDataStream(file, 0, 0) != 0) {
        CloseDataStream(file);
        return ogg ? -1 : NotOggData;
    }
    int slot = -1;
    for (int i = 0; i < MusicStreamCapacity && slot < 0; ++i) {
        if (!Streams[i].used) {
            slot = i;
        }
    }
    if (slot < 0) {
        CloseDataStream(file);
        return -1;
    }
    // Opened into a local without the lock, so parsing the headers does not hold up mixing.
    OggVorbis_File vorbis;
    void* source = reinterpret_cast<void*>(static_cast<std::uintptr_t>(file));
    if (ov_open_callbacks(source, &vorbis, nullptr, 0, SourceCallbacks) != 0) {
        CloseDataStream(file);
        return -1;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    if (info == nullptr || info->channels < 1 || info->rate <= 0) {
        ov_clear(&vorbis);
        CloseDataStream(file);
        return -1;
    }
    Locked lock;
    MusicStream& stream = Streams[slot];
    std::memset(&stream, 0, sizeof stream);
    stream.used = true;
    stream.volume = 255;
    stream.file = file;
    // The slot takes over the decoder's memory, so the local must not be cleared after this copy.
    stream.vorbis = vorbis;
    stream.rate = info->rate;
    return slot;
}

void CloseMusicStream(int slot) {
    if (StreamOf(slot) == nullptr) {
        return;
    }
    Locked lock;
    CloseLocked(Streams[slot]);
}

int StartMusicStream(int slot, int playType) {
    MusicStream* stream = StreamOf(slot);
    if (stream == nullptr) {
        return -1;
    }
    Locked lock;
    if (ov_pcm_seek(&stream->vorbis, 0) != 0) {
        stream->playing = false;
        return -1;
    }
    // Drops frames decoded before the rewind; the next mix then refills from the beginning.
    stream->pcmFrames = 0;
    stream->pcmPosition = 0;
    stream->phase = 0;
    stream->looping = playType == PlayLooping;
    stream->playing = true;
    return 0;
}

int StopMusicStream(int slot) {
    MusicStream* stream = StreamOf(slot);
    if (stream == nullptr) {
        return -1;
    }
    Locked lock;
    stream->playing = false;
    return 0;
}

// Also turns to 0 by itself when a piece that does not loop ends or decoding fails.
int IsMusicStreamPlaying(int slot) {
    MusicStream* stream = StreamOf(slot);
    if (stream == nullptr) {
        return -1;
    }
    Locked lock;
    return stream->playing ? 1 : 0;
}

int SetMusicStreamVolume(int slot, int volume) {
    MusicStream* stream = StreamOf(slot);
    if (stream == nullptr) {
        return -1;
    }
    Locked lock;
    stream->volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    return 0;
}

int CountMusicStreams() {
    int count = 0;
    for (const MusicStream& stream : Streams) {
        count += stream.used ? 1 : 0;
    }
    return count;
}

// Counts the frames from the decoder's current position to the end, at the piece's own rate.
long long DecodeMusicStreamToEnd(int slot) {
    MusicStream* stream = StreamOf(slot);
    if (stream == nullptr) {
        return -1;
    }
    Locked lock;
    if (stream->playing) {
        return -1;
    }
    // A looping stream would rewind at its end and keep this loop running.
    stream->looping = false;
    long long frames = 0;
    while (Refill(*stream)) {
        frames += stream->pcmFrames;
    }
    stream->pcmFrames = 0;
    stream->pcmPosition = 0;
    return frames;
}
