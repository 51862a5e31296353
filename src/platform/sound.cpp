// Sound effects: whole WAV files read through the data streams, checked, and
// decoded by SDL_mixer into chunks. A sound handle owns a few playback buffers (mixer
// channels), so that several copies of one effect can sound at once.
#include "formats/data_streams.h"
#include "platform/byte_order.h"
#include "platform/music.h"
#include "platform/platform.h"
#include "platform/sdl_platform.h"

#include <cstdint>
#include <cstring>

bool AudioOpen = false;

namespace {

constexpr int MixerChannels = 64;
// The most memory one sound effect may take once decoded for the device (about
// 25 minutes of 44.1 kHz stereo).
constexpr std::uint64_t MaxDecodedSoundBytes = std::uint64_t{256} << 20;

// A sound effect goes to the decoder only as a RIFF WAVE file whose chunks up
// to the sample data lie inside the bytes and whose samples, converted for the
// device, stay within MaxDecodedSoundBytes. A sample data chunk that claims more
// than the file holds is cut to what it holds (the decoder plays the whole frames
// there are, but would first allocate the claimed length).
bool CheckWavBytes(unsigned char* bytes, std::size_t size) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return false;
    }
    std::uint64_t channels = 0;
    std::uint64_t rate = 0;
    std::uint64_t bits = 0;
    std::size_t offset = 12;
    while (size - offset >= 8) {
        unsigned char* header = bytes + offset;
        std::uint32_t length = ReadLittleEndian32(header + 4);
        const std::size_t room = size - offset - 8;
        if (std::memcmp(header, "data", 4) == 0) {
            if (length > room) {
                length = static_cast<std::uint32_t>(room);
                header[4] = length & 0xFF;
                header[5] = (length >> 8) & 0xFF;
                header[6] = (length >> 16) & 0xFF;
                header[7] = (length >> 24) & 0xFF;
            }
            if (channels == 0 || rate == 0) {
                return false;   // no format before the samples
            }
            int deviceRate = 0;
            Uint16 deviceFormat = 0;
            int deviceChannels = 0;
            if (Mix_QuerySpec(&deviceRate, &deviceFormat, &deviceChannels) == 0) {
                return false;
            }
            // Compressed formats declare their bits per coded sample, so this bounds them too.
            const std::uint64_t frames = std::uint64_t{length} * 8 / (bits == 0 ? 1 : bits) / channels;
            const std::uint64_t deviceFrames = frames * static_cast<std::uint64_t>(deviceRate) / rate + 1;
            const std::uint64_t frameBytes = static_cast<std::uint64_t>(deviceChannels) * SDL_AUDIO_BITSIZE(deviceFormat) / 8;
            return deviceFrames * frameBytes <= MaxDecodedSoundBytes;
        }
        if (length > room) {
            return false;
        }
        if (std::memcmp(header, "fmt ", 4) == 0 && length >= 16) {
            channels = ReadLittleEndian16(header + 10);
            rate = ReadLittleEndian32(header + 12);
            bits = ReadLittleEndian16(header + 22);
        }
        offset += 8 + static_cast<std::size_t>(length) + (length & 1);   // chunks are padded to even lengths
        if (offset > size) {
            return false;
        }
    }
    return false;
}

bool OwnsChannel(const HandleRecord& record, int channel) {
    return channel >= 0 && Mix_GetChunk(channel) == record.chunk;
}

bool IsBufferPlaying(const HandleRecord& record, int buffer) {
    const int channel = record.channels[buffer];
    return OwnsChannel(record, channel) && Mix_Playing(channel) != 0;
}

int MixerVolume(int volume) {
    return volume * MIX_MAX_VOLUME / 255;
}

}  // namespace

int StartSoundSystem() {
    AudioOpen = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return -1;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    Mix_AllocateChannels(MixerChannels);
    StartMusicMixing();   // without it Ogg music fails to load; effects still play
    AudioOpen = true;
    return 0;
}

void StopSoundSystem() {
    if (AudioOpen) {
        StopMusicMixing();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioOpen = false;
}

void ReleaseSoundRecord(HandleRecord* record) {
    if (record->musicSlot > 0) {
        CloseMusicStream(record->musicSlot - 1);
        record->musicSlot = 0;
    }
    if (record->chunk == nullptr) {
        return;
    }
    for (int buffer = 0; buffer < record->buffers; ++buffer) {
        if (OwnsChannel(*record, record->channels[buffer])) {
            Mix_HaltChannel(record->channels[buffer]);
        }
    }
    Mix_FreeChunk(record->chunk);
    record->chunk = nullptr;
}

int LoadSoundFile(const char* path, int buffers) {
    if (!AudioOpen || path == nullptr) {
        return -1;
    }
    // Ogg files are music: streamed, never decoded whole.
    const int musicSlot = OpenMusicStream(path);
    if (musicSlot != NotOggData) {
        const int handle = musicSlot < 0 ? -1 : AllocateHandle(HandleKind::Sound);
        if (handle < 0) {
            CloseMusicStream(musicSlot);
            return -1;
        }
        HandleRecord* record = FindHandle(handle, HandleKind::Sound);
        record->musicSlot = musicSlot + 1;
        record->buffers = 1;
        record->volume = 255;
        return handle;
    }
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    if (ReadWholeDataFile(path, &bytes, &size) != 0) {
        return -1;
    }
    Mix_Chunk* chunk = nullptr;
    if (size <= 0x7FFFFFFF && CheckWavBytes(bytes, size)) {
        SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
        if (stream != nullptr) {
            chunk = Mix_LoadWAV_RW(stream, 1);   // decodes the whole sound, so the bytes can go
        }
    }
    FreeMemory(bytes);
    if (chunk == nullptr) {
        return -1;
    }
    const int handle = AllocateHandle(HandleKind::Sound);
    if (handle < 0) {
        Mix_FreeChunk(chunk);
        return -1;
    }
    HandleRecord* record = FindHandle(handle, HandleKind::Sound);
    record->chunk = chunk;
    record->buffers = buffers < 1 ? 1 : (buffers > MaxSoundBuffers ? MaxSoundBuffers : buffers);
    record->volume = 255;
    return handle;
}

int StartSound(int handle, int playType, int fromStart) {
    HandleRecord* record = FindHandle(handle, HandleKind::Sound);
    if (record == nullptr || !AudioOpen) {
        return -1;
    }
    if (record->musicSlot > 0) {
        SetMusicStreamVolume(record->musicSlot - 1, record->volume);
        return StartMusicStream(record->musicSlot - 1, playType);
    }
    // A free buffer if there is one, else the one used longest ago starts over.
    int buffer = -1;
    for (int i = 0; i < record->buffers; ++i) {
        const int candidate = (record->nextBuffer + i) % record->buffers;
        if (!IsBufferPlaying(*record, candidate)) {
            buffer = candidate;
            break;
        }
    }
    if (buffer < 0) {
        buffer = record->nextBuffer;
        Mix_HaltChannel(record->channels[buffer]);
    }
    record->nextBuffer = (buffer + 1) % record->buffers;
    const int channel = Mix_PlayChannel(-1, record->chunk, playType == PlayLooping ? -1 : 0);
    record->channels[buffer] = channel;
    if (channel < 0) {
        return -1;
    }
    Mix_Volume(channel, MixerVolume(record->volume));
    return 0;
}

int StopSoundHandle(int handle) {
    HandleRecord* record = FindHandle(handle, HandleKind::Sound);
    if (record == nullptr) {
        return -1;
    }
    if (record->musicSlot > 0) {
        return StopMusicStream(record->musicSlot - 1);
    }
    for (int buffer = 0; buffer < record->buffers; ++buffer) {
        if (OwnsChannel(*record, record->channels[buffer])) {
            Mix_HaltChannel(record->channels[buffer]);
        }
        record->channels[buffer] = -1;
    }
    return 0;
}

int IsSoundPlaying(int handle) {
    const HandleRecord* record = FindHandle(handle, HandleKind::Sound);
    if (record == nullptr) {
        return -1;
    }
    if (record->musicSlot > 0) {
        return IsMusicStreamPlaying(record->musicSlot - 1);
    }
    for (int buffer = 0; buffer < record->buffers; ++buffer) {
        if (IsBufferPlaying(*record, buffer)) {
            return 1;
        }
    }
    return 0;
}

int SetSoundVolume(int handle, int volume) {
    HandleRecord* record = FindHandle(handle, HandleKind::Sound);
    if (record == nullptr) {
        return -1;
    }
    record->volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    if (record->musicSlot > 0) {
        return SetMusicStreamVolume(record->musicSlot - 1, record->volume);
    }
    for (int buffer = 0; buffer < record->buffers; ++buffer) {
        if (IsBufferPlaying(*record, buffer)) {
            Mix_Volume(record->channels[buffer], MixerVolume(record->volume));
        }
    }
    return 0;
}

int GetSoundVolume(int handle) {
    const HandleRecord* record = FindHandle(handle, HandleKind::Sound);
    return record == nullptr ? -1 : record->volume;
}

int ReleaseAllSoundHandles() {
    for (int index = 0; index < HandleCapacity; ++index) {
        if (HandleRecords[index].kind == HandleKind::Sound) {
            ReleaseHandle(index + 1);
        }
    }
    return 0;
}
